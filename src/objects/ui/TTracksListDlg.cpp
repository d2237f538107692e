/*
 * Lists the chart view's tracks in a table and runs commands on the selected one. FillGrid
 * rebuilds the table and the vector of holds together, so that row r and hold r stand for the same
 * track. Commands on one track go through SelectedTrack, which turns the row into a live track and
 * its present place in the list. Commands that can change the list or a track's details then
 * refill the table, and the owner's window is repainted to show the result on the chart.
 */
#include "objects/ui/TTracksListDlg.h"

#include "objects/Track.h"
#include "view/Trackcfg.h"
#include "objects/Trackslist.h"
#include "platform/Messages.h"
#include "view/Geocanvas.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

TTracksListDlg::TTracksListDlg(QWidget* owner, GeoCanvas* canvas) : QDialog(owner), canvas_(canvas)
{
    setWindowTitle(QStringLiteral("Lista de Rastros"));
    StringGrid1 = new QTableWidget(0, 7, this);
    StringGrid1->setHorizontalHeaderLabels(TrackListHeader());
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Button1 = new QPushButton(QStringLiteral("Visualiza"), this);
    Button2 = new QPushButton(QStringLiteral("Remove"), this);
    Button3 = new QPushButton(QStringLiteral("Carrega"), this);
    Button4 = new QPushButton(QStringLiteral("Fecha"), this);
    Button4->setDefault(true);
    Button5 = new QPushButton(QStringLiteral("Edita"), this);
    Button6 = new QPushButton(QStringLiteral("Limpa"), this);
    Button7 = new QPushButton(QStringLiteral("Gera wpts"), this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(StringGrid1, 0, 0, 1, 7);
    QPushButton* order[] = {Button1, Button5, Button7, Button2, Button6, Button3, Button4};
    // Columns follow order[], not the button numbers: Button5 lands in column 1, right after
    // Button1.
    for (int i = 0; i < 7; ++i)
        layout->addWidget(order[i], 1, i);
    resize(720, 320);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // Closing needs no handler of its own; 1 is the value of QDialog::Accepted.
    connect(Button4, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    // Comes last because it needs the table and its seven columns to exist.
    FillGrid();
}

TTracksListDlg::~TTracksListDlg() = default;

void TTracksListDlg::FillGrid()
{
    // Read before setRowCount(0), which drops the current row along with the rows.
    const int selected = StringGrid1->currentRow();
    shown_.clear();
    StringGrid1->setRowCount(0);
    if (!canvas_)
        return;
    LinkedList<Track>& tracks = canvas_->Tracks();
    StringGrid1->setRowCount(tracks.Count());
    for (int i = 0; i < tracks.Count(); ++i) {
        Track* track = tracks.GetAt(i);
        // Pushed even when the list gives null, so that positions in shown_ stay equal to row
        // numbers; such a row is just left blank.
        shown_.push_back(std::make_unique<ObjectHold<Track>>(track));
        if (!track)
            continue;
        const QStringList row = TrackListRow(*track);
        for (int c = 0; c < row.size(); ++c)
            StringGrid1->setItem(i, c, new QTableWidgetItem(row[c]));
    }
    StringGrid1->resizeColumnsToContents();
    // The row number is kept, not the track. With 5 tracks, removing row 1 selects the track that
    // moved up into row 1; removing row 4 leaves 4 tracks, 4 < 4 fails and row 0 is selected.
    if (tracks.Count() > 0)
        StringGrid1->selectRow(selected >= 0 && selected < tracks.Count() ? selected : 0);
}

// The row only picks the hold; the index is searched for in the list as it is now. If an earlier
// track went since the last fill, the track shown in row 3 is found at index 2, and that is the
// index the canvas calls need.
Track* TTracksListDlg::SelectedTrack(int& index) const
{
    index = -1;
    const int row = StringGrid1->currentRow();
    if (!canvas_ || row < 0 || row >= static_cast<int>(shown_.size()))
        return nullptr;
    Track* track = shown_[static_cast<size_t>(row)]->Get();
    index = TrackListIndexOf(canvas_->Tracks(), track);
    return index >= 0 ? track : nullptr;
}

void TTracksListDlg::RepaintMainWindow()
{
    if (QWidget* owner = parentWidget())
        owner->window()->update();
}

void TTracksListDlg::Button1Click()
{
    int index = -1;
    if (!SelectedTrack(index))
        return;
    // canvas_ needs no test here: without it SelectedTrack has already returned null.
    canvas_->CenterOnTrack(index);
    RepaintMainWindow();
}

void TTracksListDlg::Button2Click()
{
    int index = -1;
    Track* track = SelectedTrack(index);
    if (!track)
        return;
    // An active track is turned down before the question is asked.
    if (track->IsActive()) {
        ShowMessage(QStringLiteral("Rastro ativo! Não pode ser removido! Termine o rastro primeiro!"),
                    QStringLiteral("Atenção"), MB_OK, MB_ICONERROR);
        return;
    }
    // No, Cancel and closing the question all count as a refusal.
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover o rastro ?"), QStringLiteral("Atenção"),
                    MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    // the question ran the event loop: the row's track is looked up again
    if (SelectedTrack(index))
        canvas_->RemoveTrack(index);
    // Refilled even if the track went by itself during the question, so its stale row disappears.
    FillGrid();
    RepaintMainWindow();
}

void TTracksListDlg::Button3Click()
{
    if (!canvas_)
        return;
    const QString folder = TrackDataFolder(QStringLiteral("Tracks"));
    const QString path = OpenFileName ? OpenFileName(folder)
                                      : QFileDialog::getOpenFileName(this, QString(), folder,
                                                                     QStringLiteral("Rastros (*.trk)"));
    // A cancelled choice or a failed load leaves the table and its selection as they were.
    if (path.isEmpty() || !canvas_->LoadTrack(path))
        return;
    FillGrid();
    RepaintMainWindow();
}

void TTracksListDlg::Button5Click()
{
    int index = -1;
    Track* track = SelectedTrack(index);
    if (!track)
        return;
    if (EditTrack)
        EditTrack(*track);
    else
        track->EditProperties(0);
    // The track pointer is not used after the editor returns, since the track may have gone
    // meanwhile; the refill reads the list afresh.
    FillGrid();
    RepaintMainWindow();
}

void TTracksListDlg::Button6Click()
{
    // With nothing to remove, the question is not asked.
    if (!canvas_ || canvas_->Tracks().Count() == 0)
        return;
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover todos os rastros ?"), QStringLiteral("Atenção"),
                    MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    canvas_->ClearTracks();
    FillGrid();
    RepaintMainWindow();
}

void TTracksListDlg::Button7Click()
{
    int index = -1;
    Track* track = SelectedTrack(index);
    if (!track)
        return;
    // Override cursors stack in Qt, so this call must be matched by one restoreOverrideCursor. The
    // table is not refilled afterwards because it lists tracks, not waypoints.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MakeWaypointsFromTrack(*canvas_, *track);
    QApplication::restoreOverrideCursor();
    RepaintMainWindow();
}
