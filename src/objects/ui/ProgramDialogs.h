#pragma once
// The object dialogs the program opens from the objects' EditProperties and
// from its lists, owned by the main window. Dialogs other units build are
// reached through the hooks below; unset, their buttons are off.
#include "objects/ObjectDialogs.h"
#include "objects/ui/TWaypointsListDlg.h"

#include <functional>

class Nmea;
class QWidget;

class ProgramDialogs final : public ObjectDialogs
{
public:
    explicit ProgramDialogs(QWidget* owner) : owner_(owner) {}

    bool EditWaypoint(WayPoint& waypoint) override;
    bool EditTrack(Track& track, int pointIndex) override;
    bool ListWaypoints(GeoCanvas* canvas) override;
    bool EditVessel(Vessel& vessel) override;
    bool EditTarget(TargetHandle target) override;

    // The point editor: a position in, the edited one out on OK.
    std::function<bool(double& latitude, double& longitude)> EditPoint;
    // The waypoint list's UTM entry and printing.
    WaypointsListHooks ListHooks;
    // The instrument input whose own-ship AIS dimensions a typed hull clears.
    std::function<Nmea*()> OwnNmea;

private:
    QWidget* owner_ = nullptr;
};
