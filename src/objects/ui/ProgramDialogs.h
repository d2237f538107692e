#pragma once
// The object dialogs the program opens from the objects' EditProperties and
// from its lists, owned by the main window. The dialogs reach each other
// through the hooks below, filled with the program's dialogs when made;
// unset, their buttons are off. While it lives it is also the route editor's
// printer.
#include "objects/ObjectDialogs.h"
#include "objects/RouteEditPrint.h"
#include "objects/ui/TWaypointsListDlg.h"

#include <functional>

class Nmea;
class QWidget;

class ProgramDialogs final : public ObjectDialogs, public RouteEditPrinter
{
public:
    explicit ProgramDialogs(QWidget* owner);
    ~ProgramDialogs() override;
    ProgramDialogs(const ProgramDialogs&) = delete;
    ProgramDialogs& operator=(const ProgramDialogs&) = delete;

    bool EditWaypoint(WayPoint& waypoint) override;
    bool EditTrack(Track& track, int pointIndex) override;
    bool ListWaypoints(GeoCanvas* canvas) override;
    bool EditText(Anota& text) override;
    bool EditIcon(Icone& icon) override;
    bool EditNotice(NoticeEdit& edit) override;
    bool ListTracks(GeoCanvas* canvas) override;
    bool EditZone(ZoneEdit& edit) override;
    bool ListZones(GeoCanvas* canvas) override;

    // The print dialog, then the printed route when it ends with OK.
    void PrintRoute(const RouteEditPrintJob& job) override;

    bool EditVessel(Vessel& vessel) override;
    bool EditTarget(const TargetHandle& target) override;

    // The point editor: a position in, the edited one out on OK.
    std::function<bool(double& latitude, double& longitude)> EditPoint;
    // The waypoint list's UTM entry and printing.
    WaypointsListHooks ListHooks;
    // The instrument input whose own-ship AIS dimensions a typed hull clears.
    std::function<Nmea*()> OwnNmea;

private:
    QWidget* owner_ = nullptr;
    RouteEditPrinter* previousPrinter_ = nullptr;
};
