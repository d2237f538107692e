// The chart window's popup menu: its items, the rebuild from the core's
// item states before each opening, and the commands.
#include "view/ui/ChildWin.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <span>

#include "geo/Geoobject.h"
#include "objects/Route.h"
#include "objects/ObjectDialogs.h"
#include "objects/Waypoint.h"
#include "objects/ui/TOutroApartirForm.h"
#include "objects/ui/TRouteEditDlg.h"
#include "objects/ui/TIconesListDlg.h"
#include "objects/ui/TEstimatedPositionsListDlg.h"
#include "objects/ui/TMarksListDlg.h"
#include "objects/ui/TRoutesListDlg.h"
#include "objects/ui/TTextsListDlg.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "traffic/Vessel.h"

using namespace ChartWindow;

namespace {

// One row of a menu table. The name serves both as the action's object name and as the key
// PopupItem and PopupCommand compare, so it must be spelled alike in each place. The member
// pointer says which field of the window receives the created action. A caption of -1 takes a
// literal text instead of a string id.
struct ItemSpec {
    const char* name;
    int caption;          // string id; 0 for a separator
    QAction* TMDIChild::*member;
};

// The items of the menu and of its fixed submenus, in menu order.
const ItemSpec MainItems[] = {
    {"CancelaDesenho1", 4978, &TMDIChild::CancelaDesenho1},
    {"VoltaDesenho1", 4979, &TMDIChild::VoltaDesenho1},
    {"TerminaDesenho1", 4980, &TMDIChild::TerminaDesenho1},
    {"EditaDesenho1", 4981, &TMDIChild::EditaDesenho1},
    {"N1", 0, &TMDIChild::N1},
    {"Arrasta1", 4982, &TMDIChild::Arrasta1},
    {"Movimenta1", 4983, &TMDIChild::Movimenta1},
    {"N2", 0, &TMDIChild::N2},
    {"OutrasCartas1", 4991, &TMDIChild::OutrasCartas1},
    {"N4", 0, &TMDIChild::N4},
    {"ZoomIn1", 5001, &TMDIChild::ZoomIn1},
    {"ZoomOut1", 5011, &TMDIChild::ZoomOut1},
    {"ZoomFit1", 5015, &TMDIChild::ZoomFit1},
    {"Escala1", 5021, &TMDIChild::Escala1},
    {"N5", 5031, &TMDIChild::N5},
    {"ImprimeTela1", 5032, &TMDIChild::ImprimeTela1},
    {"Opes1", 5034, &TMDIChild::Opes1},
    {"N7", 0, &TMDIChild::N7},
    {"Cria1", 5040, &TMDIChild::Cria1},
    {"Lista1", 5050, &TMDIChild::Lista1},
    {"N6", 0, &TMDIChild::N6},
    {"Centraliza1", 5121, &TMDIChild::Centraliza1},
    {"Descentraliza1", 5131, &TMDIChild::Descentraliza1},
    {"NaveAqui1", 5141, &TMDIChild::NaveAqui1},
    {"N8", 0, &TMDIChild::N8},
    {"Navega1", 5152, &TMDIChild::Navega1},
    {"OutroApartir1", 5203, &TMDIChild::OutroApartir1},
    {"AdicionaARota1", 5153, &TMDIChild::AdicionaARota1},
    {"Remove1", 5161, &TMDIChild::Remove1},
    {"RemoveestePonto1", 5162, &TMDIChild::RemoveestePonto1},
    {"RemoveTodosPontos1", 5171, &TMDIChild::RemoveTodosPontos1},
    {"Fundereas1", -1, &TMDIChild::Fundereas1},
    {"PropriedadesdaDerrota1", 5202, &TMDIChild::PropriedadesdaDerrota1},
    {"Propriedades1", 5151, &TMDIChild::Propriedades1},
};
// These entries become checkable. PopupCommand flips the matching setting of the view, and the
// tick is set afresh from the item state at the next opening.
const ItemSpec SwitchItems[] = {
    {"autocartarolagem1", 5035, &TMDIChild::autocartarolagem1},
    {"autocarta1", 5036, &TMDIChild::autocarta1},
    {"emendacartas1", 5037, &TMDIChild::emendacartas1},
    {"movimentorelativo1", 5038, &TMDIChild::movimentorelativo1},
    {"rumoparacima1", 5039, &TMDIChild::rumoparacima1},
};
// Derrota1 and ZonaPoligonal1 start a drawing through the mode port; the others here start a
// one-click action by its code.
const ItemSpec CreateItems[] = {
    {"Alvo1", 5049, &TMDIChild::Alvo1},
    {"Derrota1", 5048, &TMDIChild::Derrota1},
    {"Icone1", 5047, &TMDIChild::Icone1},
    {"Marcao1", 5042, &TMDIChild::Marcao1},
    {"PosioEstimada1", 5043, &TMDIChild::PosioEstimada1},
    {"Texto1", 5046, &TMDIChild::Texto1},
    {"ZonaCircular1", 5045, &TMDIChild::ZonaCircular1},
    {"ZonaPoligonal1", 5044, &TMDIChild::ZonaPoligonal1},
    {"Waypoint1", 5041, &TMDIChild::Waypoint1},
};
// Waypoints1 and Zonas1 go through the installed object dialogs, while the other five open a list
// dialog built in PopupCommand.
const ItemSpec ListItems[] = {
    {"Derrotas1", 5057, &TMDIChild::Derrotas1},
    {"Icones1", 5056, &TMDIChild::Icones1},
    {"Marcaes1", 5052, &TMDIChild::Marcaes1},
    {"PosiesEstimadas1", 5053, &TMDIChild::PosiesEstimadas1},
    {"Texto2", 5055, &TMDIChild::Texto2},
    {"Zonas1", 5054, &TMDIChild::Zonas1},
    {"Waypoints1", 5051, &TMDIChild::Waypoints1},
};

// Items that the window's mode machine and click actions carry out.
const QSet<QString>& ModeItems()
{
    // These names are the ones PopupCommand finds in its two command tables. An item added to
    // either table belongs here too, or it stays enabled when there is no mode port to run it. N5
    // is listed because, unlike the other N items, it is a real command with a caption.
    static const QSet<QString> names = {
        "CancelaDesenho1", "VoltaDesenho1", "TerminaDesenho1", "EditaDesenho1", "Arrasta1", "Movimenta1",
        "ZoomIn1", "ZoomOut1", "ZoomFit1", "Escala1", "N5", "Descentraliza1", "Alvo1", "Derrota1", "Marcao1",
        "PosioEstimada1", "ZonaCircular1", "ZonaPoligonal1", "Waypoint1", "Texto1", "Icone1"};
    return names;
}

// Click action codes of the popup's one-click commands.
constexpr int ActionZoomIn = 0, ActionZoomOut = 1, ActionWaypoint = 2, ActionBearingMark = 3,
              ActionEstimatedPosition = 4, ActionCentre = 6, ActionScale = 7, ActionNativeFit = 8,
              ActionText = 9, ActionIcon = 10, ActionCircle = 11, ActionTarget = 12;

} // namespace

// Builds the fixed part of the menu. PopupMenu1Popup calls it while PopupMenu1 is still null, then
// only adjusts these actions on later openings; the entries under OutrasCartas1 and AdicionaARota1
// are filled in there each time.
void TMDIChild::CreatePopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto make = [this](QMenu* menu, const ItemSpec& spec) {
        QAction* action = nullptr;
        const QString name = QString::fromLatin1(spec.name);
        if (spec.caption == 0) {
            action = menu->addSeparator();
        } else if (name == "OutrasCartas1" || name == "Opes1" || name == "Cria1" || name == "Lista1"
                   || name == "AdicionaARota1") {
            // For a submenu the stored action is its menu action, so hiding or disabling it acts
            // on the whole submenu. It gets no triggered handler, since only the entries inside
            // carry commands.
            QMenu* sub = menu->addMenu(LoadStr(spec.caption));
            sub->setObjectName(name + QStringLiteral("Menu"));
            action = sub->menuAction();
        } else {
            action = menu->addAction(spec.caption > 0 ? LoadStr(spec.caption) : QStringLiteral("Funde áreas"));
            // The name is captured by value because the handler runs long after this function has
            // returned.
            connect(action, &QAction::triggered, this, [this, name] { PopupCommand(name); });
        }
        action->setObjectName(name);
        this->*spec.member = action;
    };
    // The main items must be made first: the loops below reach their submenus through Opes1, Cria1
    // and Lista1, which are null until this loop has set them.
    for (const ItemSpec& spec : MainItems)
        make(PopupMenu1, spec);
    for (const ItemSpec& spec : SwitchItems) {
        make(Opes1->menu(), spec);
        (this->*spec.member)->setCheckable(true);
    }
    for (const ItemSpec& spec : CreateItems)
        make(Cria1->menu(), spec);
    for (const ItemSpec& spec : ListItems)
        make(Lista1->menu(), spec);
}

// Searches the four tables in turn. A known name also gives null until CreatePopupMenu has filled
// the members, so callers must check the result.
QAction* TMDIChild::PopupItem(const QString& name) const
{
    const std::span<const ItemSpec> tables[] = {MainItems, SwitchItems, CreateItems, ListItems};
    for (const auto& table : tables)
        for (const ItemSpec& spec : table)
            if (name == QLatin1String(spec.name))
                return this->*spec.member;
    return nullptr;
}

void TMDIChild::ShowPopup(int x, int y)
{
    // The point has to be stored before the rebuild, because PopupMenu1Popup looks for the target
    // object at PopupX and PopupY. It must also outlast this call: popup() returns at once, and
    // the chosen command runs later from its triggered signal.
    PopupX = x;
    PopupY = y;
    Logic.ClickX = x;
    Logic.ClickY = y;
    PopupMenu1Popup();
    PopupMenu1->popup(ChartArea()->mapToGlobal(QPoint(x, y)));
}

// Brings the menu up to date for the stored point: finds the target there, lets BuildPopup derive
// the state of the items from it, copies that state onto the actions and refills the two variable
// submenus.
void TMDIChild::PopupMenu1Popup()
{
    if (!PopupMenu1)
        CreatePopupMenu();
    // Without a shell the menu is built as unrestricted.
    const bool restricted = Popup.Shell && Popup.Shell->RestrictedMode();
    const int mode = Popup.Modes ? Popup.Modes->CurrentMode() : Logic.GetMode();
    const PopupTarget target = PopupTargetAt(*View, AtlasRef, mode, PopupX, PopupY, restricted);
    // Object and kind are kept for the commands, which run after this function has ended. The
    // pointer is not owned, so the route commands ask the view about it again before they cast it.
    PopupObject = target.Object;
    PopupKind = target.Kind;
    const PopupMenuState state = BuildPopup(target.Context);

    for (const QString& name : PopupItemNames()) {
        QAction* action = PopupItem(name);
        if (!action)
            continue;
        const PopupItemState& item = state.Item(name);
        action->setVisible(item.Visible);
        // The conditions below can only take the enabled state away. An item the core has disabled
        // stays disabled, and one it allows is still greyed when the port or dialogs that would
        // carry it out are not there.
        bool enabled = item.Enabled;
        if (ModeItems().contains(name))
            enabled = enabled && Popup.Modes;
        if (name == QLatin1String("Escala1"))
            enabled = enabled && Popup.ZoomSelector;
        if (name == QLatin1String("ImprimeTela1"))
            enabled = enabled && Popup.Shell;
        if (name == QLatin1String("Waypoints1") || name == QLatin1String("Texto1") || name == QLatin1String("Icone1")
            || name == QLatin1String("Zonas1"))
            enabled = enabled && InstalledObjectDialogs();
        action->setEnabled(enabled);
        if (action->isCheckable())
            action->setChecked(item.Checked);
        // An empty caption means no change, so the action keeps the text from its creation or from
        // the last opening that supplied one.
        if (!item.Caption.isEmpty())
            action->setText(item.Caption);
    }

    QMenu* charts = OutrasCartas1->menu();
    // Clearing deletes the actions the menu owns, and their connections go with them, so entries
    // of an earlier opening cannot fire for the new point.
    charts->clear();
    for (const OtherChartItem& chart : state.OtherCharts) {
        QAction* action = charts->addAction(chart.Caption);
        action->setEnabled(chart.Enabled);
        // The chart id and the grid mark travel with the action, since the state they come from is
        // local and gone when the entry is clicked. OutrasCartas1Click reads both back.
        action->setData(chart.ChartId);
        action->setProperty("grid", chart.Grid);
        connect(action, &QAction::triggered, this, [this, action] { OutrasCartas1Click(action); });
    }

    QMenu* routes = AdicionaARota1->menu();
    routes->clear();
    for (const AddToRouteItem& route : state.AddToRoute) {
        QMenu* sub = routes->addMenu(route.Caption);
        QAction* after = sub->addAction(LoadStr(5155));
        // The tag is copied into the handler because the state list ends with this function. It
        // encodes the route and the side in one number, which AdicionaARota1Click takes apart.
        connect(after, &QAction::triggered, this, [this, tag = route.AfterTag] { AdicionaARota1Click(tag); });
        QAction* before = sub->addAction(LoadStr(5154));
        connect(before, &QAction::triggered, this, [this, tag = route.BeforeTag] { AdicionaARota1Click(tag); });
    }
}

void TMDIChild::ScaleAtClick(int x, int y)
{
    // without the selector there is no box to ask: nothing applies
    if (!Popup.ZoomSelector)
        return;
    // The selector may need the chart redrawn while it is at work, so it gets Repaint as a
    // callback. The message appears only for the zoom limit, and the repaint below follows every
    // outcome.
    if (ScaleAtPoint(*View, *Popup.ZoomSelector, x, y, [this] { Repaint(); }) == ScaleOutcome::ZoomLimit)
        ShowMessage(LoadStr(300), LoadStr(301), MB_OK, 0);
    Repaint();
}

// Carries out the item with this name. The two tables are tried first and hand their commands to
// the mode port; the remaining names are handled in the chain below and act at once on the view,
// the shell or the stored object. A name found nowhere does nothing.
void TMDIChild::PopupCommand(const QString& name)
{
    PopupModePort* modes = Popup.Modes;
    const int x = PopupX, y = PopupY;
    struct ModeCommand {
        const char* name;
        void (PopupModePort::*run)();
    };
    // Calls go through pointers to virtual members, so they reach whatever object Popup.Modes
    // names. When that is this window, they arrive in its own overrides.
    static const ModeCommand modeCommands[] = {
        {"CancelaDesenho1", &PopupModePort::CancelaDesenho1Click},
        {"VoltaDesenho1", &PopupModePort::VoltaDesenho1Click},
        {"TerminaDesenho1", &PopupModePort::TerminaDesenho1Click},
        {"EditaDesenho1", &PopupModePort::EditaDesenho1Click},
        {"Arrasta1", &PopupModePort::Arrasta1Click},
        {"Movimenta1", &PopupModePort::Movimenta1Click},
        {"ZoomFit1", &PopupModePort::ZoomFit1Click},
        {"Derrota1", &PopupModePort::StartRouteDrawing},
        {"ZonaPoligonal1", &PopupModePort::StartZoneDrawing},
    };
    struct ClickCommand {
        const char* name;
        int code;
        bool popupCommand; // a zoom or centring command: armed only in idle mode
    };
    // The flag picks the entry point, not the action. ZoomIn1 is sent as PopupClickCommand(0),
    // while Waypoint1 is sent as StartClickAction(2), which is not tied to the idle mode.
    static const ClickCommand clickCommands[] = {
        {"ZoomIn1", ActionZoomIn, true},       {"ZoomOut1", ActionZoomOut, true},
        {"Descentraliza1", ActionCentre, true}, {"N5", ActionNativeFit, true},
        {"Escala1", ActionScale, true},         {"Alvo1", ActionTarget, false},
        {"Marcao1", ActionBearingMark, false},  {"PosioEstimada1", ActionEstimatedPosition, false},
        {"ZonaCircular1", ActionCircle, false}, {"Waypoint1", ActionWaypoint, false},
        {"Texto1", ActionText, false},          {"Icone1", ActionIcon, false},
    };
    if (modes) {
        for (const ModeCommand& c : modeCommands)
            if (name == QLatin1String(c.name)) {
                (modes->*c.run)();
                return;
            }
        for (const ClickCommand& c : clickCommands)
            if (name == QLatin1String(c.name)) {
                if (c.popupCommand)
                    modes->PopupClickCommand(c.code);
                else
                    modes->StartClickAction(c.code);
                return;
            }
    }

    if (name == QLatin1String("ImprimeTela1")) {
        if (Popup.Shell)
            Popup.Shell->PrintScreen();
    } else if (name == QLatin1String("Centraliza1")) {
        // In this chain, commands that only change how this view shows the chart end with Repaint,
        // while those that touch the vessel or chart objects end with RepaintMain.
        View->CenterOnVessel();
        Repaint();
    } else if (name == QLatin1String("NaveAqui1")) {
        // The position mode changes only if the vessel could really be moved to the point; a
        // failed move leaves it as it was.
        if (View->MoveVesselToScreenPoint(x, y))
            View->GetOwnVessel().SetPositionMode(1);
        RepaintMain();
    } else if (name == QLatin1String("Navega1")) {
        NavigateOn(*View, PopupObject, PopupKind);
        RepaintMain();
    } else if (name == QLatin1String("OutroApartir1")) {
        if (ChainFromWaypoint(this, *View, PopupObject))
            RepaintMain();
    } else if (name == QLatin1String("Remove1") || name == QLatin1String("RemoveestePonto1")) {
        // Both items run the same deletion. What goes is decided by the view from the point, not
        // from PopupObject.
        if (View->DeleteAt(x, y))
            RepaintMain();
    } else if (name == QLatin1String("RemoveTodosPontos1")) {
        if (View->DeleteRouteAt(x, y))
            RepaintMain();
    } else if (name == QLatin1String("Propriedades1")) {
        View->EditAt(x, y, false);
        RepaintMain();
    } else if (name == QLatin1String("PropriedadesdaDerrota1")) {
        PropriedadesdaDerrota1Click();
    } else if (name == QLatin1String("Texto2")) {
        // The list dialogs are modal and live only in their branch. The repaint comes after exec()
        // whatever its result, because it is not looked at here.
        TTextsListDlg dialog(this, View.get());
        dialog.exec();
        RepaintMain();
    } else if (name == QLatin1String("Icones1")) {
        TIconesListDlg dialog(this, View.get());
        dialog.exec();
        RepaintMain();
    } else if (name == QLatin1String("Marcaes1")) {
        TMarksListDlg dialog(this, View.get());
        dialog.exec();
        RepaintMain();
    } else if (name == QLatin1String("PosiesEstimadas1")) {
        TEstimatedPositionsListDlg dialog(this, View.get());
        dialog.exec();
        RepaintMain();
    } else if (name == QLatin1String("Derrotas1")) {
        TRoutesListDlg dialog(this, View.get());
        dialog.exec();
        RepaintMain();
    } else if (name == QLatin1String("Fundereas1")) {
        MergeZoneAt(*View, PopupObject, x, y);
        RepaintMain();
    } else if (name == QLatin1String("autocartarolagem1")) {
        // The new value is the opposite of what the view holds now. The tick of the action is not
        // consulted, so the view remains the one source of the setting.
        View->SetAutoChartScroll(!View->GetAutoChartScroll());
        Repaint();
    } else if (name == QLatin1String("autocarta1")) {
        View->SetAutoChart(!View->GetAutoChart());
        Repaint();
    } else if (name == QLatin1String("emendacartas1")) {
        View->SetQuilt(!View->GetQuilt());
        Repaint();
    } else if (name == QLatin1String("movimentorelativo1")) {
        View->SetRelativeMove(!View->GetRelativeMove());
        Repaint();
    } else if (name == QLatin1String("Waypoints1")) {
        // Asked again at the time of the click, since the enabled state dates from the opening of
        // the menu.
        if (ObjectDialogs* dialogs = InstalledObjectDialogs())
            dialogs->ListWaypoints(View.get());
        RepaintMain();
    } else if (name == QLatin1String("Zonas1")) {
        if (ObjectDialogs* dialogs = InstalledObjectDialogs())
            dialogs->ListZones(View.get());
        RepaintMain();
    } else if (name == QLatin1String("rumoparacima1")) {
        View->SetCourseUp(!View->GetCourseUp());
        Repaint();
    }
}

void TMDIChild::OutrasCartas1Click(QAction* item)
{
    // The grid entry is told apart by its property and needs no atlas. Other entries need one to
    // open a chart, and without it only the repaint happens.
    if (item->property("grid").toBool()) {
        SwitchToGridAt(*View, PopupX, PopupY);
    } else if (AtlasRef) {
        // Opening a chart can take a while. The override cursor sits on a stack, so the push here
        // must be matched by exactly one restore below.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setCursor(Qt::WaitCursor);
        OpenOtherChartAt(*View, *AtlasRef, item->data().toString(), PopupX, PopupY);
        unsetCursor();
        QApplication::restoreOverrideCursor();
    }
    Repaint();
}

// Adds the waypoint the menu was opened on to the route named by the tag. The size of the tag is
// the route's position counted from one, which leaves zero free to mean no route, and its sign
// gives the side.
void TMDIChild::AdicionaARota1Click(int tag)
{
    if (tag == 0 || PopupKind != GeoCanvas::KindWaypoint)
        return;
    int kind = -1;
    // The object may have changed since the menu was built. A negative result or another kind ends
    // the command here, which is what makes the static_cast below valid.
    if (View->ObjectKindOf(PopupObject, kind) < 0 || kind != GeoCanvas::KindWaypoint)
        return;
    // Tags 3 and -3 both give index 2, the third route; only -3 passes true as the last argument
    // of AddWaypointToRoute.
    Route* route = View->Routes().GetAt(std::abs(tag) - 1);
    if (route && AddWaypointToRoute(*route, *static_cast<WayPoint*>(PopupObject), tag < 0))
        View->SetForceRender();
}

// Opens the route editor at the waypoint the menu was opened on, after the same second look at the
// object as in AdicionaARota1Click. A waypoint that belongs to no route ends it without a dialog.
void TMDIChild::PropriedadesdaDerrota1Click()
{
    if (PopupKind != GeoCanvas::KindWaypoint)
        return;
    int kind = -1;
    if (View->ObjectKindOf(PopupObject, kind) < 0 || kind != GeoCanvas::KindWaypoint)
        return;
    auto* waypoint = static_cast<WayPoint*>(PopupObject);
    Route* route = View->RouteOfWaypoint(waypoint);
    if (!route)
        return;
    // The editor starts from the waypoint's index in its route, the vessel's speed and the present
    // local time as a day number.
    TRouteEditDlg editor(this, route->IndexOfWaypoint(waypoint), View->VesselSpeed(), DateTimeToDays(LocalNow()),
                         View.get(), &View->Waypoints(), route);
    editor.exec();
    RepaintMain();
}
