#pragma once
// The rules of the work-area save form and of the exit question, kept apart
// from their windows: which boxes enable saving, what the all button ticks,
// the proposed per-chart name, the flags a save passes and the exit
// question's layout.
#include <QString>

#include <array>

#include "view/Geocanvas.h"

// The save form's nine item boxes, in the form's order.
enum WorkAreaItem : int {
    ItemChart = 0,
    ItemWaypoints,
    ItemRoutes,
    ItemEstimatedPositions,
    ItemZones,
    ItemTracks,
    ItemTexts,
    ItemIcons,
    ItemTargets,
    WorkAreaItemCount
};
using WorkAreaItems = std::array<bool, WorkAreaItemCount>;

// The caption string of each item box, in the same order.
extern const std::array<int, WorkAreaItemCount> WorkAreaItemCaptions;

// Saving is possible exactly while a box is ticked.
bool AnyItemChecked(const WorkAreaItems& items);
// The all button: every kind of object; chart and targets keep their state.
void TickAllObjectKinds(WorkAreaItems& items);
// "H_<id>" of the chart under the view's centre when the per-chart box is
// ticked and there is one; else empty.
QString ProposedWorkAreaName(bool perChart, const GeoCanvas* view);
// What the form's save asks of SaveWorkArea: the ticked kinds, no copy to
// the auto-load folder, the auto-load folder cleared, new file names, and
// overwriting as its box says.
WorkAreaSaveOptions FormSaveOptions(const WorkAreaItems& items, bool overwrite);
// The file dialog of the form: its folder (the data folder), filter and
// default extension.
QString WorkAreaFileFilter();
QString WorkAreaDefaultExtension();
// Told when a save did not write everything.
QString WorkAreaSaveFailedText();

// The exit question: the label at 10 from the left, the client as wide as the
// label and 20 more, the buttons centred side by side 1 pixel apart.
struct CloseQueryLayout {
    int LabelLeft = 10;
    int ClientWidth = 0;
    int OkLeft = 0;
    int CancelLeft = 0;
};
CloseQueryLayout CloseQueryLayoutFor(int labelWidth, int okWidth, int cancelWidth);
