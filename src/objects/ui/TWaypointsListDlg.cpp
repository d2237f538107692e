/*
 * Shows the waypoint list as an editable grid and runs the commands that act on it. A command
 * works on the selected row through the GeoCanvas or the waypoint itself, then calls FillGrid,
 * which renews the cell texts from WaypointList and the model. shown_ remembers which waypoint
 * each row was filled from, so a row is acted on only while the list still holds that waypoint at
 * that index. Cell edits come in through the callbacks in port_, go to the model and return to the
 * screen as a refill. Removing and saving check the waypoint again after their modal dialogs.
 */
#include "objects/ui/TWaypointsListDlg.h"
#include "config/ui/SaveFileDialog.h"

#include "geo/Geoobject.h"
#include "objects/ActiveLeg.h"
#include "objects/ObjectLists.h"
#include "objects/Waypoint.h"
#include "objects/ui/DialogButtons.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "view/Geocanvas.h"
#include "objects/WorkAreaFiles.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Key presses on the grid itself, outside a cell editor.
class WaypointGridKeys final : public QObject
{
public:
    // Parented to the dialog, so Qt deletes the filter together with the dialog it refers to.
    explicit WaypointGridKeys(TWaypointsListDlg& dialog) : QObject(&dialog), dialog_(dialog) {}

protected:
    // Returning true swallows the key. Other events go on to the grid, including keys the model
    // has just been told about.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // the grid's cell keeps no character the names refuse
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // The size test comes first because contains() is true for an empty text: without it,
            // arrow and function keys, which carry no text, would be swallowed too. A typed / is
            // dropped here before AnyKeyPressed can open a cell editor with it.
            if (text.size() == 1 && QStringLiteral("*/<>?\\").contains(text))
                return true;
            dialog_.StringGridKeyDown(key);
        }
        return false;
    }

private:
    TWaypointsListDlg& dialog_;
};

// The own ship's position, 0, 0 without one.
GeoPoint ReferenceOf(GeoCanvas* canvas)
{
    GeoPoint point;
    // The point is set to 0, 0 explicitly on failure, so the result does not depend on what a
    // failed VesselPosition left in it.
    if (!canvas || !canvas->VesselPosition(point))
        point = GeoPoint(0, 0);
    return point;
}

} // namespace

// The ship's position and the local time are handed to the model once, when the dialog opens;
// FillGrid reads the ship's speed and the date anew. Signals are connected after the widgets have
// their first values, and the first FillGrid comes last because it needs the grid, the buttons and
// the model.
TWaypointsListDlg::TWaypointsListDlg(QWidget* owner, GeoCanvas* canvas)
    : QDialog(owner), canvas_(canvas), model_(ReferenceOf(canvas), DateTimeToDays(LocalNow()))
{
    setWindowTitle(QStringLiteral("Lista de Waypoints"));
    StringGrid1 = new QTableWidget(0, WptColumnCount, this);
    StringGrid1->setHorizontalHeaderLabels(WaypointListHeader());
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    // The callbacks are set before port_ is handed to InstallMaskedCellEditor. Keys from a cell
    // editor and keys pressed on the grid itself both end in StringGridKeyDown, so the model sees
    // them alike.
    port_.mask = [this](int column, int) { return StringGridGetEditMask(column); };
    port_.editText = [this](int column, int row) { return StringGridGetEditText(column, row); };
    port_.setEditText = [this](int column, int row, const QString&, const QString& text) {
        StringGridSetEditText(column, row, text);
    };
    port_.keyDown = [this](int key) { StringGridKeyDown(key); };
    port_.editorOpened = [this](const QString& started) { StringGridEditorOpened(started); };
    InstallMaskedCellEditor(*StringGrid1, port_);
    StringGrid1->installEventFilter(new WaypointGridKeys(*this));
    Label1 = new QLabel(QStringLiteral("Partida:"), this);
    MaskEdit1 = new QDateTimeEdit(DaysToDateTime(model_.Departure()), this);
    MaskEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const auto button = [this](const QString& text) { return new QPushButton(text, this); };
    Button2 = button(QStringLiteral("Visualiza"));
    Button3 = button(QStringLiteral("Remove"));
    Button8 = button(QStringLiteral("Limpa"));
    Button5 = button(QStringLiteral("Novo"));
    Button6 = button(QStringLiteral("Salva"));
    Button7 = button(QStringLiteral("Carrega"));
    Button4 = button(QStringLiteral("Navega"));
    Button10 = button(QStringLiteral("Edita"));
    Button11 = button(QStringLiteral("Imprime"));
    Button12 = button(QStringLiteral("Novo UTM"));
    Button1 = button(QStringLiteral("Fecha"));
    Button1->setDefault(true);
    Button9 = button(QStringLiteral("GC"));
    Button9->setVisible(false);
    CheckBox1 = new QCheckBox(QStringLiteral("c. máximo"), this);
    CheckBox1->setVisible(false);

    auto* buttons = new QGridLayout;
    buttons->addWidget(Label1, 0, 0);
    buttons->addWidget(MaskEdit1, 0, 1, 1, 2);
    const QList<QPushButton*> row = {Button2, Button3, Button8, Button5, Button6, Button7,
                                     Button4, Button10, Button11, Button12, Button1};
    // Layout row 0 holds the departure, and the buttons follow six to a row: Button4 at i = 6
    // lands in row 1 + 6 / 6 = 2, column 6 % 6 = 0.
    for (int i = 0; i < row.size(); ++i)
        buttons->addWidget(row[i], 1 + i / 6, i % 6);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons);
    resize(900, 420);

    ConnectClicks(*this, {{Button1, &TWaypointsListDlg::Button1Click}, {Button2, &TWaypointsListDlg::Button2Click},
                          {Button3, &TWaypointsListDlg::Button3Click}, {Button4, &TWaypointsListDlg::Button4Click},
                          {Button5, &TWaypointsListDlg::Button5Click}, {Button6, &TWaypointsListDlg::Button6Click},
                          {Button7, &TWaypointsListDlg::Button7Click}, {Button8, &TWaypointsListDlg::Button8Click},
                          {Button10, &TWaypointsListDlg::Button10Click},
                          {Button11, &TWaypointsListDlg::Button11Click},
                          {Button12, &TWaypointsListDlg::Button12Click},
                          {CheckBox1, &TWaypointsListDlg::CheckBox1Click}});
    connect(MaskEdit1, &QDateTimeEdit::dateTimeChanged, this, [this] { MaskEdit1Change(); });
    // FillGrid can move the current cell itself and so fire this signal; filling_ keeps that from
    // starting a second fill.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { StringGridSelectCell(); });
    FillGrid();
}

void TWaypointsListDlg::FillGrid()
{
    // Changing the row count or the current cell below can emit currentCellChanged, which comes
    // back here through StringGridSelectCell. The flag ends that recursion at its first step.
    if (filling_)
        return;
    filling_ = true;
    // Without a canvas the count is 0 even if WaypointList has entries, which empties the grid and
    // skips the loop.
    const int count = canvas_ ? WaypointList.Count() : 0;
    const double vesselSpeed = canvas_ ? canvas_->VesselSpeed() : 0.0;
    // floor cuts off the time of day: a day count of 45000.75 becomes 45000.
    const double today = std::floor(DateTimeToDays(LocalNow()));
    // texts are renewed in place: a refill can come from inside a cell editor's commit
    StringGrid1->setRowCount(count);
    // Rows start out as nullptr, so a row the loop does not reach stands for no waypoint and
    // SelectedWaypoint returns none for it.
    shown_.assign(count, nullptr);
    int r = 0;
    // Follows the node links instead of looking up each index. The test r < count keeps shown_ and
    // the grid cells in range whatever the length of the chain.
    for (auto* node = count ? WaypointList.NodeAt(0) : nullptr; node && r < count; node = node->Next, ++r) {
        const WayPoint* waypoint = node->Item;
        shown_[r] = waypoint;
        const QStringList texts = model_.Row(r, *waypoint, waypoint == ActiveWaypoint, vesselSpeed, today);
        for (int c = 0; c < WptColumnCount; ++c) {
            QTableWidgetItem* item = StringGrid1->item(r, c);
            // Flags are set only when the cell is created. They depend on the column alone, so
            // they still hold when a later refill puts another waypoint in the row.
            if (!item) {
                item = new QTableWidgetItem;
                item->setFlags(WaypointListCellSelectable(c)
                                   ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                   : Qt::ItemIsEnabled);
                StringGrid1->setItem(r, c, item);
            }
            item->setText(texts[c]);
        }
    }
    // The current cell is moved only if there is none or it lies in a column that cannot be
    // selected; otherwise the user keeps their place. The row is kept where possible: with no
    // current row, max(0, -1) gives row 0, in the name column.
    if (count > 0 && (StringGrid1->currentRow() < 0 || !WaypointListCellSelectable(StringGrid1->currentColumn())))
        StringGrid1->setCurrentCell(std::max(0, StringGrid1->currentRow()), WptColumnName);
    // Hooks can be set only after the constructor has done its own fill, so these buttons follow
    // the hooks from the next refill on.
    Button11->setEnabled(static_cast<bool>(Hooks.Print));
    Button12->setEnabled(static_cast<bool>(Hooks.NewUtm) && canvas_);
    filling_ = false;
}

// A selected range takes precedence over the current row, which can exist without a selection. The
// row is checked against the live list and not the grid, because the list may have become shorter
// since the last fill.
int TWaypointsListDlg::SelectedIndex() const
{
    const QList<QTableWidgetSelectionRange> ranges = StringGrid1->selectedRanges();
    const int row = ranges.isEmpty() ? StringGrid1->currentRow() : ranges.front().topRow();
    return row >= 0 && row < WaypointList.Count() ? row : -1;
}

// Example: the rows were filled from A and B, and A has since left the list. Row 0 now finds B at
// index 0 but A in shown_, and row 1 lies past the end, so both give nullptr until FillGrid runs.
WayPoint* TWaypointsListDlg::SelectedWaypoint() const
{
    const int index = SelectedIndex();
    WayPoint* waypoint = index >= 0 ? WaypointList.GetAt(index) : nullptr;
    // a row whose waypoint went meanwhile stands for nothing until the refill
    return waypoint && index < static_cast<int>(shown_.size()) && shown_[index] == waypoint ? waypoint : nullptr;
}

void TWaypointsListDlg::RepaintMainWindow()
{
    // update() only schedules the repaint, so the chart is drawn when control returns to the event
    // loop. A dialog without an owner has nothing to repaint.
    if (QWidget* owner = parentWidget())
        owner->window()->update();
}

QString TWaypointsListDlg::WaypointsFolder() const
{
    return WorkAreaDataFolder() + QStringLiteral("/Waypoints");
}

void TWaypointsListDlg::Button1Click()
{
    model_.ClearSpeeds();
    done(1);
}

void TWaypointsListDlg::Button2Click()
{
    // CenterOnWaypoint takes an index, so SelectedWaypoint is asked first to prove that the index
    // still means the waypoint shown on that row.
    if (!canvas_ || !SelectedWaypoint())
        return;
    canvas_->CenterOnWaypoint(SelectedIndex());
    RepaintMainWindow();
}

void TWaypointsListDlg::Button3Click()
{
    if (!canvas_ || !SelectedWaypoint())
        return;
    // Anything but Yes leaves the list and the typed speeds untouched.
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover o waypoint ?"), QStringLiteral("Atenção"),
                    MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    // asked modally: look the row's waypoint up again
    const int index = SelectedWaypoint() ? SelectedIndex() : -1;
    // Speeds belong to rows. Removing a waypoint moves the later ones up a row, so speeds kept
    // from before would be applied to the wrong waypoints.
    model_.ClearSpeeds();
    if (index >= 0)
        canvas_->RemoveWaypoint(index);
    FillGrid();
    RepaintMainWindow();
}

void TWaypointsListDlg::Button4Click()
{
    WayPoint* waypoint = SelectedWaypoint();
    if (!canvas_ || !waypoint)
        return;
    // the route followed stays: the destination is sailed to from the leg sailed now on
    const int current = CurrentLeg();
    // CurrentLeg is read before this call, so that ResolveVisitFrom starts from the leg sailed
    // until now and not from a state the new destination has already changed.
    canvas_->SetActiveWaypoint(waypoint);
    ResolveVisitFrom(current);
    FillGrid();
    RepaintMainWindow();
    done(1);
}

void TWaypointsListDlg::Button5Click()
{
    if (!canvas_)
        return;
    canvas_->AddNamedWaypoint(QStringLiteral("??"), 0, 0, false);
    model_.ClearSpeeds();
    FillGrid();
    RepaintMainWindow();
}

void TWaypointsListDlg::Button6Click()
{
    // The hold is taken before the file dialog opens; asked again afterwards, it tells whether the
    // waypoint still exists, which a plain pointer could not.
    const ObjectHold<WayPoint> held(SelectedWaypoint());
    WayPoint* waypoint = held.Get();
    if (!canvas_ || !waypoint)
        return;
    // its own file, else a new one of its name in the waypoints folder
    QString name = waypoint->GetFileName();
    // A waypoint named Farol that has no file yet is offered as Farol.wpt.
    if (name.isEmpty())
        name = waypoint->GetName() + QStringLiteral(".wpt");
    const QString path = Hooks.SaveFileName ? Hooks.SaveFileName(WaypointsFolder(), name)
                                            : AskSaveFile(this, WaypointsFolder(), name,
                                                          QStringLiteral("Waypoints (*.wpt)"));
    // the file dialog ran the event loop: the waypoint may have gone
    waypoint = held.Get();
    // The order matters: MayWriteChosenPath is asked last, only when there is both a path and a
    // waypoint left to write.
    if (path.isEmpty() || !waypoint || !MayWriteChosenPath(path))
        return;
    if (waypoint->SaveToFile(path))
        FillGrid();
}

void TWaypointsListDlg::Button7Click()
{
    if (!canvas_)
        return;
    const QString path = Hooks.OpenFileName ? Hooks.OpenFileName(WaypointsFolder())
                                            : QFileDialog::getOpenFileName(this, QString(), WaypointsFolder(),
                                                                           QStringLiteral("Waypoints (*.wpt)"));
    int index = -1;
    // A cancelled dialog gives an empty path. That and a failed load both leave the speeds and the
    // grid as they were.
    if (path.isEmpty() || !canvas_->LoadWaypoint(path, index))
        return;
    model_.ClearSpeeds();
    FillGrid();
    RepaintMainWindow();
}

void TWaypointsListDlg::Button8Click()
{
    if (!canvas_ || WaypointList.Count() == 0)
        return;
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover todos os waypoints ?"), QStringLiteral("Atenção"),
                    MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    model_.ClearSpeeds();
    // Index 0 is removed each time because the rest move up: with three waypoints, the second and
    // third reach index 0 in turn. The count is read once, after the question, so the loop ends
    // after that many steps even if a removal has no effect.
    for (int n = WaypointList.Count(); n > 0; --n)
        canvas_->RemoveWaypoint(0);
    FillGrid();
    RepaintMainWindow();
}

void TWaypointsListDlg::Button10Click()
{
    // The waypoint is not touched after EditProperties returns. The refill follows even without a
    // selected waypoint, so a row whose waypoint has gone disappears.
    if (WayPoint* waypoint = SelectedWaypoint())
        waypoint->EditProperties(0);
    FillGrid();
    RepaintMainWindow();
}

void TWaypointsListDlg::Button11Click()
{
    if (!Hooks.Print)
        return;
    WaypointsListPrint print;
    print.reference = model_.Reference();
    print.departure = model_.Departure();
    print.rows.push_back(WaypointListHeader());
    // The texts are copied from the grid and not computed again, so the print matches what is on
    // the screen. The header goes in first as row 0, which puts waypoint r in print row r + 1.
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < WptColumnCount; ++c)
            texts << (StringGrid1->item(r, c) ? StringGrid1->item(r, c)->text() : QString());
        print.rows.push_back(texts);
    }
    Hooks.Print(print);
}

void TWaypointsListDlg::Button12Click()
{
    if (!Hooks.NewUtm || !canvas_)
        return;
    Hooks.NewUtm(canvas_);
    FillGrid();
    RepaintMainWindow();
}

void TWaypointsListDlg::CheckBox1Click()
{
    // The flag is flipped and not read from the box, so this must run exactly once per click.
    model_.SetGreatCircle(!model_.GreatCircle());
    FillGrid();
}

void TWaypointsListDlg::MaskEdit1Change()
{
    const QDateTime when = MaskEdit1->dateTime();
    // An invalid date leaves the last departure in force.
    if (!when.isValid())
        return;
    model_.SetDeparture(DateTimeToDays(when));
    FillGrid();
}

void TWaypointsListDlg::StringGridSelectCell()
{
    // The model gets key 0 on each change of cell, even one caused by FillGrid itself, in which
    // case the refill below returns at once.
    model_.KeyDown(0);
    FillGrid();
}

void TWaypointsListDlg::StringGridKeyDown(int key)
{
    // The model decides whether a key calls for a refill; other keys leave the cells alone.
    if (model_.KeyDown(key))
        FillGrid();
}

QString TWaypointsListDlg::StringGridGetEditText(int column, int row)
{
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    WayPoint* waypoint = row >= 0 && row < static_cast<int>(shown_.size()) ? WaypointList.GetAt(row) : nullptr;
    // If the list no longer holds the row's waypoint at that index, the editor starts from the
    // text on display and not from another waypoint's value.
    if (!waypoint || shown_[row] != waypoint)
        return item ? item->text() : QString();
    return model_.EditText(column, *waypoint, item ? item->text() : QString());
}

void TWaypointsListDlg::StringGridEditorOpened(const QString& value)
{
    model_.EditorOpened(value);
}

QString TWaypointsListDlg::StringGridGetEditMask(int column) const
{
    return model_.EditMask(column);
}

void TWaypointsListDlg::StringGridSetEditText(int column, int row, const QString& text)
{
    if (!canvas_ || row < 0)
        return;
    const bool changed = model_.ApplyEdit(column, row, text);
    // refilled either way: the edited waypoint may have gone meanwhile
    FillGrid();
    // The message comes after the refill, so the cell already shows the model's text while the box
    // is open. With no change and an empty Problem the edit ends silently.
    if (changed)
        RepaintMainWindow();
    else if (!model_.Problem().isEmpty())
        ShowMessage(model_.Problem(), windowTitle(), MB_OK, MB_ICONWARNING);
}
