/*
 * Edits one track's settings and shows its points, their totals and a speed graph. The constructor
 * fills the widgets from edit_.Opened(), Typed gathers them back, and Button2Click has the result
 * checked by Refusal before Apply writes it to the track. Printing, route making and XYZ export
 * work from the records of points_. The track can vanish while the dialog shows, so the handlers
 * that need it ask track_.Get() anew and test for null. Field changes wait for Ok, while renaming
 * the file acts at once.
 */
#include "objects/ui/TTrackCfgDlg.h"
#include "config/ui/SaveFileDialog.h"

#include "objects/ListPrintForms.h"
#include "objects/Markslist.h"
#include "objects/Track.h"
#include "objects/TrackPointRows.h"
#include "objects/TrackPointsModel.h"
#include "objects/ui/ListPrinting.h"
#include "objects/ui/TrackSpeedGraphPage.h"
#include "objects/ui/HeldObjectOk.h"
#include "platform/Messages.h"
#include "platform/ShellOpen.h"
#include "view/Geocanvas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The pen lists show each choice as the line it draws: the style's line 1
// pixel wide, or a solid line of the width, framed.
class PenItemDelegate final : public QStyledItemDelegate
{
public:
    // One class serves both lists: widths true makes the row number a pen width, false makes it a
    // pen style.
    PenItemDelegate(bool widths, QObject* parent) : QStyledItemDelegate(parent), widths_(widths) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        // The view shares this painter among its items, so the pen set here must be undone by the
        // restore at the end.
        painter->save();
        painter->fillRect(r, (option.state & QStyle::State_Selected) ? option.palette.highlight()
                                                                       : option.palette.base());
        QPen pen(Qt::black);
        // Row 0 draws 1 pixel wide and row 7 draws 8, matching the numbers 1 to 8 put in the width
        // list.
        pen.setWidth(widths_ ? index.row() + 1 : 1);
        // Row 1 of the style list is DASH; the width list stays solid on every row.
        pen.setStyle(!widths_ && index.row() == 1 ? Qt::DashLine : Qt::SolidLine);
        painter->setPen(pen);
        const int middle = r.top() + r.height() / 2;
        painter->drawLine(r.left() + 1, middle, r.right() - 1, middle);
        // Back to a 1 pixel solid pen, or the frame would be drawn in the dash or width being
        // shown.
        painter->setPen(QPen(Qt::black, 1));
        painter->drawRect(r.adjusted(1, 1, -1, -1));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // At least 16 pixels high, so that the widest line of 8 pixels fits inside the frame.
        return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(60, 16));
    }

private:
    bool widths_;
};

} // namespace

// Builds all pages first, then fills them, then connects the signals. A null track is accepted:
// the fields stay blank, the points page has the records of an empty Track, and the commands that
// need a track return early. A negative pointIndex opens the configuration page; otherwise the
// points page opens at that point.
TTrackCfgDlg::TTrackCfgDlg(QWidget* owner, int pointIndex, Track* track)
    : QDialog(owner), track_(track), edit_(track)
{
    setWindowTitle(QStringLiteral("Propriedades do Rastro"));
    PageControl1 = new QTabWidget(this);

    // ---- configuration page
    TabSheet1 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Configuração"));
    Edit1 = new QLineEdit(TabSheet1);
    Edit1->setMaxLength(80);
    Memo1 = new QPlainTextEdit(TabSheet1);
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(44);
    Button4 = new QPushButton(QStringLiteral("Renomear"), TabSheet1);
    auto* GroupBox1 = new QGroupBox(QStringLiteral("Salva quando ..."), TabSheet1);
    Edit2 = new QLineEdit(GroupBox1);
    Edit3 = new QLineEdit(GroupBox1);
    Edit4 = new QLineEdit(GroupBox1);
    auto* RadioGroup1 = new QGroupBox(QStringLiteral("conector lógico entre critérios"), GroupBox1);
    RadioButton1 = new QRadioButton(QStringLiteral("OU"), RadioGroup1);
    RadioButton2 = new QRadioButton(QStringLiteral("E"), RadioGroup1);
    auto* logic = new QHBoxLayout(RadioGroup1);
    logic->addWidget(RadioButton1);
    logic->addWidget(RadioButton2);
    auto* Memo2 = new QLabel(QStringLiteral("Atenção: em modo GPS, apenas posições válidas são salvas!"), GroupBox1);
    Memo2->setWordWrap(true);
    Edit7 = new QLineEdit(GroupBox1);
    auto* rules = new QGridLayout(GroupBox1);
    const QString never = QStringLiteral("(0 significa nunca)");
    rules->addWidget(new QLabel(QStringLiteral("Intervalo maior que")), 0, 0);
    rules->addWidget(Edit2, 0, 1);
    rules->addWidget(new QLabel(never), 0, 2);
    rules->addWidget(new QLabel(QStringLiteral("Var.Rumo maior que")), 1, 0);
    rules->addWidget(Edit3, 1, 1);
    rules->addWidget(new QLabel(never), 1, 2);
    rules->addWidget(new QLabel(QStringLiteral("Var.Distância maior que")), 2, 0);
    rules->addWidget(Edit4, 2, 1);
    rules->addWidget(new QLabel(never), 2, 2);
    rules->addWidget(RadioGroup1, 3, 0, 1, 3);
    rules->addWidget(Memo2, 4, 0, 1, 3);
    rules->addWidget(new QLabel(QStringLiteral("cria novo arquivo a cada")), 5, 0);
    rules->addWidget(Edit7, 5, 1);

    auto* GroupBox3 = new QGroupBox(QStringLiteral("Aparência"), TabSheet1);
    Panel1 = new QPushButton(GroupBox3);
    Panel1->setFixedSize(48, 22);
    ListBox2 = new QListWidget(GroupBox3);
    // The order matters: row 0 is pen style 0 and row 1 is pen style 1, both here, in
    // PenItemDelegate and in Typed.
    ListBox2->addItems({QStringLiteral("SOLID"), QStringLiteral("DASH")});
    ListBox2->setItemDelegate(new PenItemDelegate(false, ListBox2));
    ListBox2->setFixedHeight(44);
    ListBox3 = new QListWidget(GroupBox3);
    // Row w - 1 holds width w, the offset used wherever this list is read or set.
    for (int w = 1; w <= 8; ++w)
        ListBox3->addItem(QString::number(w));
    ListBox3->setItemDelegate(new PenItemDelegate(true, ListBox3));
    CheckBox1 = new QCheckBox(QStringLiteral("exibir somente últimos"), GroupBox3);
    Edit6 = new QLineEdit(GroupBox3);
    auto* look = new QGridLayout(GroupBox3);
    look->addWidget(new QLabel(QStringLiteral("Cor")), 0, 0);
    look->addWidget(Panel1, 0, 1);
    look->addWidget(new QLabel(QStringLiteral("Traço")), 1, 0);
    look->addWidget(ListBox2, 1, 1);
    look->addWidget(new QLabel(QStringLiteral("Espessura")), 2, 0);
    look->addWidget(ListBox3, 2, 1);
    look->addWidget(CheckBox1, 3, 0);
    look->addWidget(Edit6, 3, 1);

    auto* config = new QGridLayout(TabSheet1);
    config->addWidget(new QLabel(QStringLiteral("Nome")), 0, 0);
    config->addWidget(Edit1, 0, 1);
    config->addWidget(new QLabel(QStringLiteral("Arquivo")), 1, 0);
    config->addWidget(Memo1, 1, 1);
    config->addWidget(Button4, 1, 2);
    config->addWidget(GroupBox1, 2, 0, 1, 2);
    config->addWidget(GroupBox3, 2, 2);

    // ---- points page
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet2, QStringLiteral("Pontos"));
    // Stands in for a null track, so that points_ exists in every case; the graph page, the totals
    // and the row selection all read it.
    const Track none;
    points_ = new TrackPointsModel(track ? *track : none, this);
    StringGrid1 = new QTableView(TabSheet2);
    StringGrid1->setModel(points_);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 4);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    const std::vector<int> widths = points_->ColumnWidths(StringGrid1->fontMetrics());
    // the cells keep margins beside their text, and the header draws its own
    // (bolder) text: neither may cut a text short
    const int margins = 2 * (StringGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StringGrid1) + 1);
    // Takes the wider of text and header: a text of 70 with margins of 6 needs 76, but a header
    // hint of 90 makes the column 90.
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        StringGrid1->setColumnWidth(c, std::max(widths[c] + margins, StringGrid1->horizontalHeader()->sectionSizeHint(c)));
    Edit5 = new QLineEdit(TabSheet2);
    Edit5->setReadOnly(true);
    Button3 = new QPushButton(QStringLiteral("Imprime"), TabSheet2);
    Button3->setToolTip(QStringLiteral("Imprime pontos do rastro"));
    Button5 = new QPushButton(QStringLiteral("Cria rota"), TabSheet2);
    Button5->setToolTip(QStringLiteral("Cria rota a partir do rastro"));
    Button6 = new QPushButton(QStringLiteral("Salva XYZ"), TabSheet2);
    Button6->setToolTip(QStringLiteral("Salva coordenadas XYZ em arquivo"));
    ProgressBar1 = new QProgressBar(TabSheet2);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    auto* pointsLayout = new QGridLayout(TabSheet2);
    pointsLayout->addWidget(StringGrid1, 0, 0, 1, 5);
    pointsLayout->addWidget(new QLabel(QStringLiteral("Totais:")), 1, 0);
    pointsLayout->addWidget(Edit5, 1, 1, 1, 4);
    pointsLayout->addWidget(Button3, 2, 0);
    pointsLayout->addWidget(Button5, 2, 1);
    pointsLayout->addWidget(Button6, 2, 2);
    pointsLayout->addWidget(ProgressBar1, 2, 3, 1, 2);

    // ---- record format page, never shown: the format goes back as it came
    TabSheet3 = new QWidget;
    auto* formats = new QGroupBox(QStringLiteral("Formatos"), TabSheet3);
    RadioGroup2 = new QButtonGroup(TabSheet3);
    auto* formatsLayout = new QVBoxLayout(formats);
    for (const QString& text : {QStringLiteral("dat,hor,lat,lon,sog,cog,txt"), QStringLiteral("dat,hor,lat,lon,sog,cog,txt,prof")}) {
        auto* item = new QRadioButton(text, formats);
        // The group's size before the button is added becomes its id, so the two formats get ids 0
        // and 1, the values that f.format is matched against.
        RadioGroup2->addButton(item, static_cast<int>(RadioGroup2->buttons().size()));
        formatsLayout->addWidget(item);
    }
    (new QVBoxLayout(TabSheet3))->addWidget(formats);
    const int formatPage = PageControl1->addTab(TabSheet3, QStringLiteral("Formato"));
    // off too, so that Ctrl+Tab passes over it
    PageControl1->setTabEnabled(formatPage, false);
    PageControl1->setTabVisible(formatPage, false);

    // ---- speed graph page
    Graph = new TrackSpeedGraphPage(points_->Records());
    TabSheet4 = Graph;
    PageControl1->addTab(Graph, QStringLiteral("Análise - Velocidade"));

    Button2 = new QPushButton(QStringLiteral("Ok"), this);
    Button2->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Cancela"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    const TrackCfgFields& f = edit_.Opened();
    openedName_ = f.name;
    // The colour has no widget that can be read back, so these three members hold it until Typed
    // collects it.
    red_ = f.red;
    green_ = f.green;
    blue_ = f.blue;
    if (track) {
        Edit1->setText(f.name);
        Memo1->setPlainText(f.fileName);
        Edit2->setText(f.interval);
        Edit3->setText(f.courseChange);
        Edit4->setText(f.distance);
        Edit7->setText(f.maxRecords);
        // Both radio buttons share a parent, so checking one clears the other and only one call is
        // needed.
        Edit6->setText(f.shownCount);
        (f.andLogic ? RadioButton2 : RadioButton1)->setChecked(true);
        CheckBox1->setChecked(f.shownOnly);
        // Style is the row number itself, while width is one more than its row: width 3 selects
        // row 2.
        ListBox2->setCurrentRow(f.penStyle);
        ListBox3->setCurrentRow(f.penWidth - 1);
        // button() gives null for a format other than 0 or 1; then nothing is checked and Typed
        // keeps the opened format.
        if (QAbstractButton* format = RadioGroup2->button(f.format))
            format->setChecked(true);
        Edit5->setText(TrackTotalsOf(points_->Records()).text);
    }
    // Set by hand, because setChecked does not emit clicked and so CheckBox1Click does not run for
    // the opened value.
    Edit6->setEnabled(CheckBox1->isChecked());
    // The XYZ export is offered only when there is a track and HasDepth() returns exactly 1.
    Button6->setEnabled(track && track->HasDepth() == 1);
    ShowColour();

    const int rows = points_->rowCount();
    if (rows > 0) {
        // With 10 rows, -1 gives row 9, 3 gives row 3, and 25 is held to row 9. The block is
        // skipped for an empty track, where rows - 1 would be no valid row.
        const int row = pointIndex < 0 ? rows - 1 : std::min(pointIndex, rows - 1);
        StringGrid1->selectRow(row);
        StringGrid1->scrollTo(points_->index(row, 0),
                              pointIndex < 0 ? QAbstractItemView::PositionAtBottom : QAbstractItemView::EnsureVisible);
    }
    PageControl1->setCurrentWidget(pointIndex < 0 ? TabSheet1 : TabSheet2);

    // textEdited comes from the user's typing and not from setText, so the correction cannot
    // trigger itself. The text is replaced only when it differs, because setText moves the cursor
    // to the end.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = TypedObjectName(text);
        if (kept != text)
            Edit1->setText(kept);
    });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(Panel1, &QPushButton::clicked, this, [this] { Panel1Click(); });
    // itemClicked is used rather than a current-row signal, so the two pen lists can set each
    // other's row without calling each other's handler.
    connect(ListBox2, &QListWidget::itemClicked, this, [this] { ListBox2Click(); });
    connect(ListBox3, &QListWidget::itemClicked, this, [this] { ListBox3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    // the navigation cycle may destroy the track (a stale target's trail, a
    // work area unloaded) while the dialog shows
    RejectWhenGone(*this, track_);
}

TTrackCfgDlg::~TTrackCfgDlg() = default;

// Gathers the widgets into one set of fields without touching the track. It starts from the opened
// fields, so a value that no widget gives back, such as the file name, is carried over.
TrackCfgFields TTrackCfgDlg::Typed() const
{
    TrackCfgFields f = edit_.Opened();
    f.name = Edit1->text();
    f.interval = Edit2->text();
    f.courseChange = Edit3->text();
    f.distance = Edit4->text();
    f.maxRecords = Edit7->text();
    f.shownCount = Edit6->text();
    f.andLogic = RadioButton2->isChecked();
    f.shownOnly = CheckBox1->isChecked();
    f.red = red_;
    f.green = green_;
    f.blue = blue_;
    // With no row selected currentRow() is -1, which counts as solid.
    f.penStyle = ListBox2->currentRow() == 1 ? 1 : 0;
    // Row 4 gives width 5; no selection, -1, is raised to 0 and gives width 1, so the result is
    // never below 1.
    f.penWidth = std::max(ListBox3->currentRow(), 0) + 1;
    // none chosen (a format of neither kind): the opened one stands
    if (RadioGroup2->checkedId() >= 0)
        f.format = RadioGroup2->checkedId();
    return f;
}

// Must follow every change of red_, green_ or blue_, since the button's background is the only
// place where the colour shows.
void TTrackCfgDlg::ShowColour()
{
    Panel1->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3); border: 1px solid black;")
                              .arg(red_)
                              .arg(green_)
                              .arg(blue_));
}

// Validates everything before writing anything: a non-empty Refusal is shown and the dialog stays
// open with the entries as typed, the track unchanged. If the track is gone, the dialog closes
// with nothing written.
void TTrackCfgDlg::Button2Click()
{
    if (Track* track = track_.Get()) {
        const TrackCfgFields typed = Typed();
        if (const QString why = edit_.Refusal(typed); !why.isEmpty()) {
            ShowMessage(why, windowTitle(), MB_OK, MB_ICONWARNING);
            return;
        }
        edit_.Apply(*track, typed);
    }
    accept();
}

// Prints the records held by the model under the name now in Edit1, even when Ok has not applied
// that name yet. When the Print callback is set it receives the grid in place of the printer
// dialog.
void TTrackCfgDlg::Button3Click()
{
    if (!track_.Get())
        return;
    const ListPrintGrid grid = TrackPointsGrid(points_->Records());
    const QString title = Edit1->text();
    if (Print) {
        Print(grid, title);
        return;
    }
    PrintThroughDialog(this, [&](const ReportTarget& target) { return TTrackPrintDlg().Print(&grid, title, target); });
}

// Renames the file at once from the typed name, so Cancel afterwards does not bring the old name
// back. On success the new path is shown.
void TTrackCfgDlg::Button4Click()
{
    Track* track = track_.Get();
    if (!track)
        return;
    if (RenameTrackFile(*track, Edit1->text())) {
        Memo1->setPlainText(track->GetFileName());
        return;
    }
    ShowMessage(QStringLiteral("Erro ao renomear rastro! Cancelado!"), QStringLiteral("Erro"), MB_OK, MB_ICONERROR);
    // the box ran the event loop
    if ((track = track_.Get()))
        Edit1->setText(track->GetName());
}

// Does nothing unless RouteCanvas is set, as the route is made on that canvas. The route gets the
// track's stored name, not what is typed in Edit1.
void TTrackCfgDlg::Button5Click()
{
    Track* track = track_.Get();
    if (!track || !RouteCanvas)
        return;
    MakeRouteFromTrack(*RouteCanvas, points_->Records(), track->GetName(), [this](int percent) {
        ProgressBar1->setValue(percent);
        // Painted at once, because the handler does not return to the event loop between progress
        // steps and a queued update would wait until the end.
        ProgressBar1->repaint();
    });
    // Empties the bar, leaving it ready for the next route.
    ProgressBar1->setValue(0);
    if (QWidget* owner = parentWidget())
        owner->window()->update();
}

// Asks for a path, writes the records there and then opens the file with the shell. An empty path
// means the choice was cancelled and ends the command quietly.
void TTrackCfgDlg::Button6Click()
{
    if (!track_.Get())
        return;
    const QString folder = TrackDataFolder(QStringLiteral("XYZ"));
    QString path = SaveXyzFileName ? SaveXyzFileName(folder)
                                   : AskSaveFile(this, folder, QString(), QStringLiteral("XYZ (*.xyz)"));
    if (path.isEmpty())
        return;
    // A name without a suffix gets one: "area" becomes "area.xyz", while "area.txt" stays as
    // chosen.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xyz");
    // Asked after the suffix is added, so the check concerns the path that will really be written.
    if (!MayWriteChosenPath(path))
        return;
    QString error;
    // On failure the reason comes back in error, and the file is not opened.
    if (!SaveTrackXyz(points_->Records(), path, error)) {
        ShowMessage(error, QStringLiteral("Erro"), MB_OK, MB_ICONERROR);
        return;
    }
    // Override cursors stack, so this one needs exactly one restore after the call, or the wait
    // cursor would stay on the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    InstalledShellOpener().Open(path);
    QApplication::restoreOverrideCursor();
}

void TTrackCfgDlg::CheckBox1Click()
{
    // Only the enabling changes: the number stays in the field while disabled, and Typed still
    // reads it.
    Edit6->setEnabled(CheckBox1->isChecked());
}

void TTrackCfgDlg::Panel1Click()
{
    // Work on copies, so that a cancelled choice leaves the current colour as it was.
    int r = red_, g = green_, b = blue_;
    if (PickColour) {
        if (!PickColour(r, g, b))
            return;
    } else {
        const QColor chosen = QColorDialog::getColor(QColor(r, g, b), this);
        // The colour dialog returns an invalid colour when it is cancelled.
        if (!chosen.isValid())
            return;
        r = chosen.red();
        g = chosen.green();
        b = chosen.blue();
    }
    // The new colour reaches the track only through Typed and Apply, when Ok is pressed.
    red_ = r;
    green_ = g;
    blue_ = b;
    ShowColour();
}

// A click on a style may require another width. The row is turned into a width, CoupleDashToWidth
// may alter it through the reference, and the result is turned back: row 2 goes in as width 3, and
// if left at 3 selects row 2 again.
void TTrackCfgDlg::ListBox2Click()
{
    int width = ListBox3->currentRow() + 1;
    CoupleDashToWidth(ListBox2->currentRow(), width);
    ListBox3->setCurrentRow(width - 1);
}

// The reverse of ListBox2Click: the clicked width stands and the style gives way. The style is
// passed as its row number with no offset, while the width needs the added 1.
void TTrackCfgDlg::ListBox3Click()
{
    int style = ListBox2->currentRow();
    CoupleWidthToDash(ListBox3->currentRow() + 1, style);
    ListBox2->setCurrentRow(style);
}
