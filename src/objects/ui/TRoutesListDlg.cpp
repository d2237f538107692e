/*
 * Lists the canvas's routes in a grid and turns each button press into a change on the canvas. The
 * model supplies the cells, the departure and the speed of each row; handlers ask it for the route
 * of the selected row, act on the canvas, then refill the grid and repaint the owner's window.
 * Model rows count from 1 because 0 is the header, while the table counts from 0, so rows are
 * shifted by one wherever the two meet. Edited text reaches the model only when Enter was the last
 * key, which enterPressed_ remembers between the grid callbacks. filling_ keeps a refill from
 * starting another one through the selection signal.
 */
#include "objects/ui/TRoutesListDlg.h"
#include "config/ui/SaveFileDialog.h"

#include "geo/Geoobject.h"
#include "geo/Linkedlist.h"
#include "objects/ActiveLeg.h"
#include "objects/Greatcircle.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "objects/ui/DialogButtons.h"
#include "objects/ui/TGreatCircleDlg.h"
#include "objects/ui/TRouteEditDlg.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "view/Geocanvas.h"
#include "objects/WorkAreaFiles.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The toolkit's filter from the "Rotas (*.rte)|*.rte" pair.
QString RouteFilter()
{
    // Field 0 of that pair is "Rotas (*.rte)"; Qt reads the pattern from inside the parentheses.
    return LoadStr(7511).section(QLatin1Char('|'), 0, 0);
}

QString RouteExtension()
{
    // The fallback keeps an extension on suggested names and a default suffix on the open dialog
    // when the string table gives no text.
    const QString text = LoadStr(7531);
    return text.isEmpty() ? QStringLiteral("rte") : text;
}

// What the great-circle dialog makes goes into the view's lists.
class CanvasGreatCircleTarget final : public GreatCircleTarget
{
public:
    explicit CanvasGreatCircleTarget(GeoCanvas& canvas) : canvas_(canvas) {}
    WayPoint* AddNamedWaypoint(double latitude, double longitude, const QString& name) override
    {
        if (!canvas_.AddNamedWaypoint(name, latitude, longitude, false))
            return nullptr;
        // The canvas answers only yes or no, so the new waypoint is read back as the last of the
        // list: with 5 waypoints after the add, index 4. This relies on the canvas appending at
        // the end.
        LinkedList<WayPoint>& list = canvas_.Waypoints();
        return list.GetAt(list.Count() - 1);
    }
    // Ownership leaves the unique_ptr as the call is made, so nothing on this side deletes the
    // route afterwards, whatever the result.
    bool AddRoute(std::unique_ptr<Route> route) override { return canvas_.AddRoute(route.release()); }

private:
    GeoCanvas& canvas_;
};

} // namespace

// The model is built in the initialiser list with the present local time as the departure, since
// the signal handlers and FillGrid need it. The first fill comes last, once the widgets, the grid
// callbacks and the Changed hook are in place.
TRoutesListDlg::TRoutesListDlg(QWidget* owner, GeoCanvas* canvas)
    : QDialog(owner), canvas_(canvas),
      model_(std::make_unique<RouteListModel>(canvas, DateTimeToDays(LocalNow())))
{
    setWindowTitle(LoadStr(311));
    StringGrid1 = new QTableWidget(0, RouteListColumnCount, this);
    SetUpRouteGrid(*StringGrid1);
    Label1 = new QLabel(LoadStr(391), this);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker2 = new QTimeEdit(this);
    DateTimePicker2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Button4 = new QPushButton(LoadStr(401), this);
    Button5 = new QPushButton(LoadStr(411), this);
    Button6 = new QPushButton(LoadStr(421), this);
    Button1 = new QPushButton(LoadStr(431), this);
    Button3 = new QPushButton(LoadStr(441), this);
    Button7 = new QPushButton(LoadStr(451), this);
    Button8 = new QPushButton(LoadStr(461), this);
    Button9 = new QPushButton(LoadStr(481), this);
    Button10 = new QPushButton(LoadStr(422), this);
    Button2 = new QPushButton(LoadStr(471), this);
    Button2->setDefault(true);
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setVisible(false);

    auto* departure = new QHBoxLayout;
    departure->addWidget(Label1);
    departure->addWidget(DateTimePicker1);
    departure->addWidget(DateTimePicker2);
    departure->addStretch();
    departure->addWidget(Label2);
    auto* buttons = new QGridLayout;
    const QPushButton* order[] = {Button4, Button9, Button5, Button6, Button10, Button1, Button3, Button7, Button8, Button2};
    for (int i = 0; i < 10; ++i)
        buttons->addWidget(const_cast<QPushButton*>(order[i]), i / 5, i % 5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(departure);
    layout->addLayout(buttons);
    resize(640, 360);

    ConnectClicks(*this, {{Button4, &TRoutesListDlg::Button4Click}, {Button5, &TRoutesListDlg::Button5Click},
                          {Button6, &TRoutesListDlg::Button6Click}, {Button1, &TRoutesListDlg::Button1Click},
                          {Button3, &TRoutesListDlg::Button3Click}, {Button7, &TRoutesListDlg::Button7Click},
                          {Button8, &TRoutesListDlg::Button8Click}, {Button9, &TRoutesListDlg::Button9Click},
                          {Button10, &TRoutesListDlg::Button10Click}, {Button2, &TRoutesListDlg::Button2Click}});
    // Date and time make up one departure, so both pickers share a handler that reads the two
    // together.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { DateTimePicker1Change(); });
    connect(DateTimePicker2, &QTimeEdit::timeChanged, this, [this] { DateTimePicker1Change(); });
    connect(MaskEdit1, &QLineEdit::editingFinished, this, [this] { MaskEdit1Change(); });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { StringGridSelectCell(); });

    port_.mask = [this](int column, int) { return StringGrid1GetEditMask(column); };
    // The grid port passes table rows from 0; adding 1 gives the model's row, so table row 0
    // becomes row 1.
    port_.editText = [this](int column, int row) { return StringGrid1GetEditText(column, row + 1); };
    port_.setEditText = [this](int column, int row, const QString& started, const QString& text) {
        StringGridSetEditText(column, row + 1, started, text);
    };
    port_.keyDown = [this](int key) { StringGridKeyDown(key); };
    InstallMaskedGridEditing(*StringGrid1, port_);

    ChooseSaveFile = [this](const QString& folder, const QString& name) {
        return AskSaveFile(this, folder, name, RouteFilter(), RouteExtension());
    };
    ChooseOpenFile = [this](const QString& folder) {
        QFileDialog dialog(this, QString(), folder, RouteFilter());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(RouteExtension());
        // A cancelled dialog gives an empty string, which Button3Click takes as no choice.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                       : QString();
    };
    EditRoute = [this](Route* route, double speed) { return EditInEditor(route, speed); };
    OpenGreatCircle = [this] {
        if (canvas_)
            ShowGreatCircleDialog(this, *canvas_);
    };

    ShowDeparture(*DateTimePicker1, *DateTimePicker2, *MaskEdit1, model_->Departure());
    model_->Changed = [this] {
        // inside the destructor of the route that went: refill once it is gone
        if (!refillPending_) {
            refillPending_ = true;
            // The zero timer fires when control is back in the event loop, and refillPending_ lets
            // several changes in a row share one refill. With this as its context, the timer is
            // dropped if the dialog is destroyed first.
            QTimer::singleShot(0, this, [this] {
                refillPending_ = false;
                FillGrid();
            });
        }
    };
    FillGrid();
    enterPressed_ = false;
}

// The vector holds the list's own waypoint pointers, not copies, in list order. The target is
// declared before the dialog that uses it, so it is destroyed after it.
void ShowGreatCircleDialog(QWidget* owner, GeoCanvas& canvas)
{
    std::vector<WayPoint*> waypoints;
    LinkedList<WayPoint>& list = canvas.Waypoints();
    for (auto* node = list.NodeAt(0); node; node = node->Next)
        waypoints.push_back(node->Item);
    CanvasGreatCircleTarget target(canvas);
    TGreatCircleDlg dialog(owner, waypoints, &target);
    dialog.exec();
}

TRoutesListDlg::~TRoutesListDlg()
{
    // The hook captures this dialog; clearing it first means the model cannot call it while the
    // members are being destroyed.
    model_->Changed = nullptr;
}

// Filling can move the current cell, whose signal leads to StringGridSelectCell and back here;
// filling_ cuts that loop on both sides.
void TRoutesListDlg::FillGrid()
{
    if (filling_)
        return;
    filling_ = true;
    const RouteListGrid grid = model_->FillGrid();
    FillRouteGrid(*StringGrid1, grid.header, grid.rows, &RouteListModel::CellSelectable);
    Label2->setText(grid.shipDistance);
    // With no current row, -1 becomes row 0 through max; with the current cell in the saved
    // column, the row stays and only the column moves to the name. An empty grid is left without a
    // current cell.
    if (!grid.rows.empty() && (StringGrid1->currentRow() < 0 || StringGrid1->currentColumn() == RouteListSaved))
        StringGrid1->setCurrentCell(std::max(StringGrid1->currentRow(), 0), RouteListName);
    filling_ = false;
}

int TRoutesListDlg::SelectedRow() const
{
    // No selection gives 0, the header's number; table row 2 gives 3.
    const int row = SelectedGridRow(*StringGrid1);
    return row < 0 ? 0 : row + 1;
}

void TRoutesListDlg::SelectRow(int row)
{
    // Rows run from 1 to rowCount here, so 0 and anything past the end leave the selection alone.
    if (row >= 1 && row <= StringGrid1->rowCount())
        StringGrid1->setCurrentCell(row - 1, RouteListName);
}

void TRoutesListDlg::RepaintMainWindow()
{
    if (QWidget* owner = parentWidget())
        owner->window()->update();
}

// Moving to another cell forgets an Enter that was not yet used, so it cannot commit text in the
// cell arrived at.
void TRoutesListDlg::StringGridSelectCell()
{
    if (filling_)
        return;
    enterPressed_ = false;
    FillGrid();
}

// Only the latest key counts: Enter followed by any other key no longer commits. Escape and Tab
// refill the grid, which puts the model's text back over what was typed.
void TRoutesListDlg::StringGridKeyDown(int key)
{
    enterPressed_ = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Escape || key == Qt::Key_Tab)
        FillGrid();
}

// Starting an edit clears the flag, so an Enter pressed before it cannot commit it. A cell without
// an item is offered to the model as empty text.
QString TRoutesListDlg::StringGrid1GetEditText(int column, int row)
{
    enterPressed_ = false;
    const QTableWidgetItem* item = StringGrid1->item(row - 1, column);
    return model_->EditText(row, column, item ? item->text() : QString());
}

QString TRoutesListDlg::StringGrid1GetEditMask(int column) const
{
    return RouteListModel::EditMask(column);
}

// The flag is used up here, so one Enter commits at most one edit. When the model refuses the
// text, neither the grid nor the main window is refreshed.
void TRoutesListDlg::StringGridSetEditText(int column, int row, const QString& started, const QString& text)
{
    if (!enterPressed_)
        return;
    enterPressed_ = false;
    if (!model_->ApplyCell(row, column, started, text))
        return;
    FillGrid();
    RepaintMainWindow();
}

void TRoutesListDlg::Button4Click()
{
    Route* route = model_->RouteOfRow(SelectedRow());
    if (!canvas_ || !route)
        return;
    if (ShowMessage(LoadStr(491), LoadStr(501), MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    // the question let the event loop run: a route that went meanwhile is
    // no longer watched, and one still listed is found by itself, not its row
    model_->ClearSpeeds();
    // The earlier pointer is only compared until the model hands the same route back, so a route
    // deleted meanwhile is not touched.
    if (model_->RouteOfRow(SelectedRow()) == route) {
        int kind = 0;
        const int index = canvas_->ObjectKindOf(route, kind);
        if (index >= 0 && kind == GeoCanvas::KindRoute)
            canvas_->RemoveRoute(index);
    }
    FillGrid();
    RepaintMainWindow();
}

void TRoutesListDlg::Button9Click()
{
    if (!canvas_ || canvas_->Routes().Count() == 0)
        return;
    if (ShowMessage(LoadStr(511), LoadStr(521), MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    model_->ClearSpeeds();
    // Counted after the question, since routes may come or go while it is open. Index 0 is removed
    // each time because the rest move down: 3 routes need three removals at 0, while a rising
    // index would skip some.
    const int count = canvas_->Routes().Count();
    for (int i = 0; i < count; ++i)
        canvas_->RemoveRoute(0);
    FillGrid();
    RepaintMainWindow();
}

// Row -1 opens the editor on the empty row below the last leg. The new route is taken before the
// editor and its model are destroyed, and the caller then owns it; the result of exec is not
// needed, since without a new route the pointer is null.
Route* TRoutesListDlg::EditInEditor(Route* route, double speed)
{
    if (!canvas_)
        return nullptr;
    TRouteEditDlg editor(nullptr, -1, speed, model_->Departure(), canvas_, &canvas_->Waypoints(), route);
    editor.exec();
    return editor.TakeNewRoute();
}

void TRoutesListDlg::Button5Click()
{
    const int row = SelectedRow();
    Route* route = model_->RouteOfRow(row);
    if (!canvas_ || !route || !EditRoute)
        return;
    // An existing route is edited in place, so null is the usual answer and deleting it does
    // nothing; a route that does come back is owned here and freed.
    delete EditRoute(route, model_->RowSpeed(row));
    FillGrid();
    RepaintMainWindow();
}

void TRoutesListDlg::Button6Click()
{
    if (!canvas_ || !EditRoute)
        return;
    // The null route asks for a new one, starting at the speed of the selected row.
    Route* made = EditRoute(nullptr, model_->RowSpeed(SelectedRow()));
    if (made) {
        if (canvas_->AddRoute(made)) {
            model_->ClearSpeeds();
            FillGrid();
            RepaintMainWindow();
        }
    }
}

QString TRoutesListDlg::RouteFolder()
{
    return WorkAreaDataFolder() + QStringLiteral("/Waypoints");
}

void TRoutesListDlg::Button1Click()
{
    Route* route = model_->RouteOfRow(SelectedRow());
    if (!route || !ChooseSaveFile)
        return;
    // A route with a file name is offered under it; otherwise one named Norte becomes Norte.rte
    // with the default extension. Passing both parts to a single arg call keeps a %2 inside the
    // name from being replaced.
    const QString suggested = route->GetFileName().isEmpty()
                                  ? QStringLiteral("%1.%2").arg(route->GetName(), RouteExtension())
                                  : route->GetFileName();
    const QString path = ChooseSaveFile(RouteFolder(), suggested);
    // the file dialog let the event loop run: the route may have gone
    route = model_->RouteOfRow(SelectedRow());
    if (path.isEmpty() || !route || !MayWriteChosenPath(path))
        return;
    if (route->SaveToFile(path))
        FillGrid();
}

void TRoutesListDlg::Button3Click()
{
    if (!canvas_ || !ChooseOpenFile)
        return;
    const QString path = ChooseOpenFile(RouteFolder());
    // A cancelled choice or a failed load returns before the row speeds are cleared, so they
    // survive.
    if (path.isEmpty() || !canvas_->LoadRoute(path))
        return;
    model_->ClearSpeeds();
    FillGrid();
    RepaintMainWindow();
}

void TRoutesListDlg::Button7Click()
{
    Route* route = model_->RouteOfRow(SelectedRow());
    // At least one waypoint is required, because the first becomes the active one and the current
    // leg is set to 0.
    if (!canvas_ || !route || route->WaypointCount() == 0)
        return;
    canvas_->SetActiveRoute(route);
    canvas_->SetActiveWaypoint(route->WaypointAt(0));
    SetCurrentLeg(0);
    done(1);
}

void TRoutesListDlg::Button8Click()
{
    Route* route = model_->RouteOfRow(SelectedRow());
    if (!canvas_ || !route)
        return;
    int kind = 0;
    // CenterOnRoute wants the canvas's own index, which counts only if the object found is a
    // route. The dialog stays open.
    const int index = canvas_->ObjectKindOf(route, kind);
    if (index >= 0 && kind == GeoCanvas::KindRoute)
        canvas_->CenterOnRoute(index);
    RepaintMainWindow();
}

void TRoutesListDlg::Button10Click()
{
    // The hook does not say whether a route was made, so the grid and the window are refreshed
    // either way.
    if (OpenGreatCircle)
        OpenGreatCircle();
    FillGrid();
    RepaintMainWindow();
}

void TRoutesListDlg::Button2Click()
{
    model_->ClearSpeeds();
    done(1);
}

// Escape and the window's close button arrive here in Qt, so they clear the speeds and end with
// result 1 just as Button2 does.
void TRoutesListDlg::reject()
{
    Button2Click();
}

void TRoutesListDlg::DateTimePicker1Change()
{
    double days = 0.0;
    // When no departure comes out of the pickers, the model keeps the one it has and the grid is
    // not refilled.
    if (!PickedDeparture(*DateTimePicker1, *DateTimePicker2, *MaskEdit1, days))
        return;
    model_->SetDeparture(days);
    FillGrid();
}

// Runs on Enter or when the field loses focus. Text that gives no departure leaves the model as it
// was.
void TRoutesListDlg::MaskEdit1Change()
{
    double days = model_->Departure();
    if (!FieldDeparture(*MaskEdit1, days))
        return;
    model_->SetDeparture(days);
    FillGrid();
}
