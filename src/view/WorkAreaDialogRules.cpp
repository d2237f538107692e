/*
 * Holds the decisions behind the work-area save form and the exit question, apart from any window.
 * The form's boxes travel as one bool array indexed by WorkAreaItem, from the ticking rules to the
 * options handed to the save.
 */
#include "view/WorkAreaDialogRules.h"

#include <algorithm>

#include "platform/StringTable.h"

// The order must follow the WorkAreaItem enum; the last entry belongs to ItemTargets.
const std::array<int, WorkAreaItemCount> WorkAreaItemCaptions = {1761, 1771, 1781, 1791, 1801,
                                                                 1821, 1831, 1841, 1842};

bool AnyItemChecked(const WorkAreaItems& items)
{
    return std::any_of(items.begin(), items.end(), [](bool ticked) { return ticked; });
}

void TickAllObjectKinds(WorkAreaItems& items)
{
    for (int item : {ItemWaypoints, ItemRoutes, ItemEstimatedPositions, ItemZones, ItemTracks, ItemTexts, ItemIcons})
        items[item] = true;
}

QString ProposedWorkAreaName(bool perChart, const GeoCanvas* view)
{
    QString id;
    // The tests run left to right: view is checked for null before it is used, and id is read only
    // after the call that fills it.
    if (!perChart || !view || !view->ChartNameAtCentre(id) || id.isEmpty())
        return QString();
    return QStringLiteral("H_") + id;
}

WorkAreaSaveOptions FormSaveOptions(const WorkAreaItems& items, bool overwrite)
{
    WorkAreaSaveOptions o;
    o.Chart = items[ItemChart];
    o.Targets = items[ItemTargets];
    o.Waypoints = items[ItemWaypoints];
    o.Routes = items[ItemRoutes];
    o.EstimatedPositions = items[ItemEstimatedPositions];
    o.Zones = items[ItemZones];
    o.Tracks = items[ItemTracks];
    o.Texts = items[ItemTexts];
    o.Icons = items[ItemIcons];
    // These three are the same for every save from the form; only the item flags and overwrite
    // vary.
    o.CopyToAutoload = false;
    o.ClearAutoload = true;
    o.KeepNames = false;
    o.Overwrite = overwrite;
    return o;
}

QString WorkAreaFileFilter()
{
    // "Área de Trabalho (*.wka)|*.wka": the text before the bar names the filter.
    const QString text = LoadStr(7541);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.left(bar);
}

QString WorkAreaDefaultExtension()
{
    QString text = LoadStr(7551);
    // Leaves the bare extension: "*.wka" becomes "wka".
    text.remove(QLatin1Char('*')).remove(QLatin1Char('.'));
    return text;
}

QString WorkAreaSaveFailedText()
{
    return LoadStr(1743);
}

CloseQueryLayout CloseQueryLayoutFor(int labelWidth, int okWidth, int cancelWidth)
{
    CloseQueryLayout layout;
    layout.LabelLeft = 10;
    layout.ClientWidth = labelWidth + 20;
    // With a label of 200 and two buttons of 75 the client is 220 wide, OK starts at 35 and Cancel
    // at 111.
    layout.OkLeft = (layout.ClientWidth - okWidth - cancelWidth) / 2;
    layout.CancelLeft = layout.OkLeft + okWidth + 1;
    return layout;
}
