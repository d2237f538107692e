/*
 * Edits a route's waypoints, leg values and departure through a RouteEditModel; the widgets hold
 * no route data of their own. Handlers follow one pattern: call the model, refill the table from
 * it, then select a row if the change moved things. Rows passed to the model count from 1, while
 * the table counts from 0, so the editing port, SelectedRow and SelectRow convert between them.
 * filling_ stops the refill from triggering itself, and enterPressed_ lets a cell edit through
 * only after Enter. Accepting ends with result 1, and the other ways out shown here with 2.
 */
#include "objects/ui/TRouteEditDlg.h"

#include "config/ui/RefusedField.h"
#include "geo/Geoobject.h"
#include "objects/Route.h"
#include "objects/RouteEditPrint.h"
#include "objects/Waypoint.h"
#include "platform/AppDir.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/ShellOpen.h"
#include "objects/ui/DialogButtons.h"
#include "platform/StringTable.h"
#include "view/Geocanvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// The model is created first because the table, name and lists are filled from it. The signals are
// connected before the first FillGrid, so SelectCell relies on filling_ to stay quiet during it.
TRouteEditDlg::TRouteEditDlg(QWidget* owner, int row, double defaultSpeed, double departure, GeoCanvas* canvas,
                             LinkedList<WayPoint>* available, Route* route)
    : QDialog(owner),
      model_(std::make_unique<RouteEditModel>(canvas, available, route, defaultSpeed, departure))
{
    setWindowTitle(LoadStr(531));
    Label1 = new QLabel(LoadStr(631), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // the name becomes a file name: no * / < > ? backslash
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^*/<>?\\\\]*")), Edit1));
    Label2 = new QLabel(LoadStr(641), this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Button2 = new QPushButton(QStringLiteral("<<"), this);
    Button2->setToolTip(LoadStr(683));
    Button1 = new QPushButton(QStringLiteral(">>"), this);
    Button1->setToolTip(LoadStr(684));
    StringGrid1 = new QTableWidget(0, RouteColumnCount, this);
    SetUpRouteGrid(*StringGrid1);
    Label3 = new QLabel(LoadStr(651), this);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker2 = new QTimeEdit(this);
    DateTimePicker2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label4 = new QLabel(this);
    Button5 = new QPushButton(LoadStr(661), this);
    Button6 = new QPushButton(LoadStr(671), this);
    Button7 = new QPushButton(LoadStr(681), this);
    CheckBox1 = new QCheckBox(LoadStr(685), this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("↻"));
    Button3 = new QPushButton(LoadStr(151), this);
    Button4 = new QPushButton(LoadStr(161), this);
    Button8 = new QPushButton(QStringLiteral("TSP"), this);
    CheckBox2 = new QCheckBox(QStringLiteral("debug"), this);
    Label5 = new QLabel(QStringLiteral("max jan"), this);
    Edit2 = new QLineEdit(QStringLiteral("0"), this);
    NAVSpeedButton = new QToolButton(this);
    NAVSpeedButton->setCheckable(true);
    MaskEdit1 = new QLineEdit(this);
    // Hidden, not left out: other methods still read and write these controls, such as MaskEdit1
    // for the departure and Edit2 for the search window.
    for (QWidget* hidden : std::initializer_list<QWidget*>{Button8, CheckBox2, Label5, Edit2, NAVSpeedButton, MaskEdit1})
        hidden->setVisible(false);

    auto* left = new QVBoxLayout;
    left->addWidget(Label2);
    left->addWidget(ListBox1);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(Button2);
    middle->addWidget(Button1);
    middle->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Edit1, 1);
    top->addWidget(Label3);
    top->addWidget(DateTimePicker1);
    top->addWidget(DateTimePicker2);
    top->addWidget(SpeedButton1);
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(StringGrid1, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left);
    lists->addLayout(middle);
    lists->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label6);
    buttons->addWidget(Label4);
    buttons->addStretch();
    buttons->addWidget(CheckBox1);
    buttons->addWidget(Button5);
    buttons->addWidget(Button6);
    buttons->addWidget(Button7);
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(900, 420);

    ConnectClicks(*this, {{Button2, &TRouteEditDlg::Button2Click}, {Button1, &TRouteEditDlg::Button1Click},
                          {Button3, &TRouteEditDlg::Button3Click}, {Button4, &TRouteEditDlg::Button4Click},
                          {Button5, &TRouteEditDlg::Button5Click}, {Button6, &TRouteEditDlg::Button6Click},
                          {Button7, &TRouteEditDlg::Button7Click}, {Button8, &TRouteEditDlg::Button8Click},
                          {SpeedButton1, &TRouteEditDlg::SpeedButton1Click},
                          {NAVSpeedButton, &TRouteEditDlg::NAVSpeedButtonClick}});
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBoxDblClick(); });
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { DateTimePicker1Change(); });
    connect(DateTimePicker2, &QTimeEdit::timeChanged, this, [this] { DateTimePicker1Change(); });
    connect(MaskEdit1, &QLineEdit::editingFinished, this, [this] { MaskEdit1Change(); });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { SelectCell(); });

    // The port speaks in table rows, so each callback adds 1 before passing the row on: the first
    // table row, 0, reaches the model as row 1. The callbacks are filled in before the port is
    // installed.
    port_.mask = [this](int column, int row) { return StringGrid1GetEditMask(column, row + 1); };
    port_.editText = [this](int column, int row) { return StringGrid1GetEditText(column, row + 1); };
    port_.setEditText = [this](int column, int row, const QString& started, const QString& text) {
        StringGrid1SetEditText(column, row + 1, started, text);
    };
    port_.keyDown = [this](int key) { StringGrid1KeyDown(key); };
    InstallMaskedGridEditing(*StringGrid1, port_);

    ShowDeparture(*DateTimePicker1, *DateTimePicker2, *MaskEdit1, departure);
    Edit1->setText(model_->RouteName());
    model_->Changed = [this] {
        // inside the destructor of the object that went: act once it is gone
        if (!refillPending_) {
            refillPending_ = true;
            QTimer::singleShot(0, this, [this] { HeldObjectGone(); });
        }
    };

    FillGrid();
    const int legs = model_->LegCount();
    // The row argument counts from 0, and a route of 3 legs has 4 rows. So 0 selects row 1 and 3
    // selects row 4, while -1 or 4 fall back to the last row, 4.
    if (row < 0 || row + 1 > legs + 1)
        SelectRow(legs + 1);
    else
        SelectRow(row + 1);
    ListBox1->addItems(model_->AvailableNames());
}

// The callback captures this, and the model is destroyed after this body has run. Clearing it
// keeps the model from calling into a half-destroyed dialog.
TRouteEditDlg::~TRouteEditDlg()
{
    model_->Changed = nullptr;
}

// Runs from the event loop, after the destructor that raised the notice. The pending flag is
// cleared first, so a further loss can schedule another call. If the route itself went, there is
// nothing left to edit and the dialog closes as cancelled.
void TRouteEditDlg::HeldObjectGone()
{
    refillPending_ = false;
    if (model_->RouteGone()) {
        done(2);
        return;
    }
    const QStringList names = model_->AvailableNames();
    // The list is rebuilt only when its length differs, because clearing it also loses the user's
    // selection.
    if (ListBox1->count() != names.size()) {
        ListBox1->clear();
        ListBox1->addItems(names);
    }
    FillGrid();
}

// Rebuilding the table can move its current cell, which calls SelectCell, which would call this
// again. filling_ breaks that circle and is held until the table and the total are both in place.
void TRouteEditDlg::FillGrid()
{
    if (filling_)
        return;
    filling_ = true;
    const RouteEditGrid grid = model_->FillGrid();
    FillRouteGrid(*StringGrid1, grid.header, grid.rows, [](int column) { return RouteEditModel::CellSelectable(1, column); });
    Label6->setText(grid.totalLength);
    filling_ = false;
}

// Gives the model's row number, with 0 for no selection; table row 2 is returned as 3.
int TRouteEditDlg::SelectedRow() const
{
    const int row = SelectedGridRow(*StringGrid1);
    return row < 0 ? 0 : row + 1;
}

// Takes a row counted from 1 and ignores one the table does not have, so callers may ask for row 1
// of an empty route. The current column is kept if the cell there can be selected; otherwise the
// name column is used.
void TRouteEditDlg::SelectRow(int row)
{
    if (row < 1 || row > StringGrid1->rowCount())
        return;
    const int column = StringGrid1->currentColumn() >= 0 && RouteEditModel::CellSelectable(row, StringGrid1->currentColumn())
                           ? StringGrid1->currentColumn()
                           : int(RouteColumnName);
    StringGrid1->setCurrentCell(row - 1, column);
    StringGrid1->scrollToItem(StringGrid1->item(row - 1, column));
}

// Moving to another cell cancels a pending Enter and refills the table, so text left unapplied in
// the cell just left is replaced by the model's value.
void TRouteEditDlg::SelectCell()
{
    if (filling_)
        return;
    enterPressed_ = false;
    FillGrid();
}

// Notes whether this key is Enter, for StringGrid1SetEditText to test. Escape and Tab abandon the
// edit, so the table is refilled to show the model's values again.
void TRouteEditDlg::StringGrid1KeyDown(int key)
{
    enterPressed_ = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Escape || key == Qt::Key_Tab)
        FillGrid();
}

// Called as an edit begins, so an Enter left over from earlier is forgotten. The model receives
// the displayed text and decides what the editor starts with.
QString TRouteEditDlg::StringGrid1GetEditText(int column, int row)
{
    enterPressed_ = false;
    const QTableWidgetItem* item = StringGrid1->item(row - 1, column);
    return model_->EditText(row, column, item ? item->text() : QString());
}

QString TRouteEditDlg::StringGrid1GetEditMask(int column, int row) const
{
    return RouteEditModel::EditMask(row, column, model_->LegCount());
}

// Text is applied only after Enter, and the flag is used up by it. The table is refilled whether
// or not the model took the value, so the cell always ends up showing what the model holds.
void TRouteEditDlg::StringGrid1SetEditText(int column, int row, const QString& started, const QString& text)
{
    if (row < 1 || !enterPressed_)
        return;
    enterPressed_ = false;
    model_->ApplyCell(row, column, started, text);
    FillGrid();
}

// Collects the selected list positions in rising order, whatever order they were clicked in. The
// model inserts relative to the selected row, 0 when there is none, and returns the row to select
// afterwards.
void TRouteEditDlg::Button2Click()
{
    std::vector<int> indexes;
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->isSelected())
            indexes.push_back(i);
    if (indexes.empty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int row = model_->Insert(indexes, SelectedRow());
    FillGrid();
    SelectRow(row);
    QApplication::restoreOverrideCursor();
}

void TRouteEditDlg::Button1Click()
{
    const int row = SelectedRow();
    if (model_->RemoveRow(row)) {
        FillGrid();
        // The selection stays at the same row number, which now holds the next waypoint. Removing
        // row 4 of 4 leaves 2 legs, so min(4, 3) selects the new last row.
        SelectRow(std::min(row, model_->LegCount() + 1));
    }
}

void TRouteEditDlg::Button5Click()
{
    model_->Reverse();
    FillGrid();
}

void TRouteEditDlg::Button6Click()
{
    model_->Clear();
    FillGrid();
    SelectRow(1);
}

void TRouteEditDlg::Button7Click()
{
    // Prints the model's present state with the name as typed, so changes not yet accepted are
    // included. Without an installed printer the button does nothing.
    if (RouteEditPrinter* printer = InstalledRouteEditPrinter())
        printer->PrintRoute({model_->FillGrid(), model_->Reference(), model_->Departure(), Edit1->text()});
}

// Starts a search for a short order of the available waypoints, or stops the one running: tsp_
// stays set from the start until TspFinished clears it, so it also serves as the running flag.
void TRouteEditDlg::Button8Click()
{
    if (tsp_) {
        tsp_->Stop();
        return;
    }
    const QString folder = QDir(AppDir()).filePath(QStringLiteral("Data/TSP"));
    QDir().mkpath(folder);
    TspRun::Options options;
    options.logDirectory = folder;
    options.debug = CheckBox2->isChecked();
    // Text that is not a number becomes 0, the same value the field starts with.
    options.maxWindow = Edit2->text().trimmed().toInt();
    tspLogFile_ = options.debug ? QDir(folder).filePath(QStringLiteral("TSP.LOG.TXT")) : QString();
    Label4->setText(QStringLiteral("2"));
    // only waypoints with a position become nodes: keep which one each is
    std::vector<TspNode> nodes;
    tspNodes_.clear();
    for (WayPoint* w : model_->Available()) {
        GeoPoint p;
        if (w && w->GetPosition(p)) {
            // nodes and tspNodes_ grow together, so node i of the tour is tspNodes_[i]. If the
            // second of three waypoints has no position, node 1 is the third waypoint, not the
            // second.
            nodes.push_back({p.Lat.Degrees(), p.Lon.Degrees()});
            tspNodes_.push_back(w);
        }
    }
    TspRun::Port port;
    port.inserted = [this] {
        // The count is kept in the label itself: its first word is read, raised by one and written
        // back. With 12 waypoints listed, the initial 2 becomes 003 / 012, then 004 / 012.
        Label4->setText(QStringLiteral("%1 / %2")
                            .arg(Label4->text().section(QLatin1Char(' '), 0, 0).toInt() + 1, 3, 10, QLatin1Char('0'))
                            .arg(ListBox1->count(), 3, 10, QLatin1Char('0')));
    };
    port.improved = [this](const QString& text) { Label4->setText(text.left(255)); };
    port.window = [this](int w, int position, int positions, double length) {
        Label4->setText(QStringLiteral("%1  %2 / %3  %4").arg(w).arg(position).arg(positions).arg(DisplayDecimalText(length, 3)));
    };
    port.goOn = [] { return ShowMessage(QStringLiteral("Continue ?"), QStringLiteral("TSP"), MB_YESNO) == IDYES; };
    port.finished = [this](bool ok, const std::vector<int>& tour) { TspFinished(ok, tour); };
    tsp_ = std::make_unique<TspRun>(this, std::move(nodes), options, port);
    tsp_->Start();
}

// A run that did not succeed leaves the route alone; the label, the run and the node list are
// cleared in both cases.
void TRouteEditDlg::TspFinished(bool ok, const std::vector<int>& tour)
{
    if (ok) {
        // waypoints that went meanwhile have left the list offered: skip them
        std::vector<int> indexes;
        const std::vector<WayPoint*>& available = model_->Available();
        for (int node : tour) {
            if (node < 0 || node >= int(tspNodes_.size()))
                continue;
            // Compares pointers without following them, since a remembered waypoint may have been
            // destroyed during the search. The indexes stay in tour order and refer to the list as
            // it is now.
            const auto found = std::find(available.begin(), available.end(), tspNodes_[std::size_t(node)]);
            if (found != available.end())
                indexes.push_back(int(found - available.begin()));
        }
        model_->Insert(indexes, 0);
        // Follows Insert so that the speeds are cleared on the route as the tour left it, before
        // the table is refilled.
        model_->ClearSpeeds();
        FillGrid();
        SelectRow(1);
        if (!tspLogFile_.isEmpty())
            InstalledShellOpener().Open(tspLogFile_);
    }
    Label4->clear();
    tsp_.reset();
    tspNodes_.clear();
}

void TRouteEditDlg::Button3Click()
{
    // Checks before anything is stored: on a problem the dialog stays open and points to the name
    // for field 0, or to the waypoint list for any other.
    if (const FormProblem problem = model_->AcceptProblem(Edit1->text()); problem.Failed()) {
        ShowRefusedField(*this, problem, problem.Field == 0 ? static_cast<QWidget*>(Edit1) : ListBox1);
        return;
    }
    // Accept can still fail after the check, and the dialog then closes with the cancel result, 2,
    // so the caller does not take it for a stored route.
    if (!model_->Accept(Edit1->text(), CheckBox1->isChecked())) {
        done(2);
        return;
    }
    done(1);
}

// Clears the model's speeds before closing, so cancelling is more than just returning 2.
void TRouteEditDlg::Button4Click()
{
    model_->ClearSpeeds();
    done(2);
}

// Sends Escape and the close box through the cancel button's path; the base version would return 0
// and leave the speeds uncleared.
void TRouteEditDlg::reject()
{
    Button4Click();
}

void TRouteEditDlg::DateTimePicker1Change()
{
    double days = 0.0;
    // When the pickers yield no departure, the model keeps the one it has and the table is not
    // refilled.
    if (!PickedDeparture(*DateTimePicker1, *DateTimePicker2, *MaskEdit1, days))
        return;
    model_->SetDeparture(days);
    FillGrid();
}

void TRouteEditDlg::MaskEdit1Change()
{
    // Starts from the present departure, so if FieldDeparture leaves the value alone the departure
    // stays as it was.
    double days = model_->Departure();
    FieldDeparture(*MaskEdit1, days);
    model_->SetDeparture(days);
    FillGrid();
}

// Reads the state from the model, not from the button: a checkable button flips itself when
// clicked, whether or not navigation really changed.
void TRouteEditDlg::UpdateNavButton()
{
    const bool navigating = model_->Navigating();
    NAVSpeedButton->setText(LoadStr(navigating ? 686 : 687));
    NAVSpeedButton->setChecked(navigating);
}

void TRouteEditDlg::NAVSpeedButtonClick()
{
    model_->ToggleNavigation(SelectedRow());
    UpdateNavButton();
    FillGrid();
}

// The navigation button is brought up to date at each show, as the constructor does not set its
// text or state.
void TRouteEditDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    UpdateNavButton();
}
