#pragma once
// The properties dialogs the objects open from EditProperties. The dialogs
// live in the user interface; the program installs them at start, and until
// then (and in tests that install none) EditProperties gives false.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "geo/Geopoint.h"

class GeoCanvas;
struct TargetHandle;
class GeoObject;
class WayPoint;
class Track;
class Vessel;
class Anota;
class Notice;
class Icone;

// What the notice dialog shows and changes: a copy that the notice takes back
// only on OK (its points too, so a cancelled dialog changes nothing).
struct NoticeEdit {
    int selectedPoint = -1;
    int type = 14;
    QString number;
    QString text;
    double validFrom = 0.0;
    double validUntil = 0.0;
    std::vector<GeoPoint> points;
};

// What the polygon and circle editors show and change of a zone. The editor
// works on this copy; the zone takes it back only when the editor closes with OK.
struct ZoneEdit {
    bool circle = false;
    int selectedVertex = -1;
    QString name;
    uint32_t colour = 0; // red in the low byte, then green, then blue
    int penStyle = 0;
    int penWidth = 1;
    bool closed = true;
    bool hatch = false;
    bool transparent = false;
    bool solid = false;
    int alpha = 128;
    bool active = false;
    bool alarmInside = false;
    int scope = 1;
    std::vector<GeoPoint> vertices; // polygon: every vertex; circle: the centre
    std::vector<int> holeStarts;    // polygon: the first vertex of each hole ring, ascending
    double radiusNm = 0.0;          // circle: a number, never re-read from a text
    // The zone shown (null for a new one): the editor closes, as cancelled,
    // once it is destroyed under it.
    const GeoObject* source = nullptr;
    // The polygon editor's vertex changes as they happen (unset: none).
    std::function<void(const ZoneEdit&)> verticesChanged;
};

class ObjectDialogs
{
public:
    virtual ~ObjectDialogs() = default;
    // Shows the dialog modally; true when it closed with OK.
    virtual bool EditWaypoint(WayPoint& waypoint) = 0;
    // The configuration page for point index -1, else the points page with
    // that point's row selected.
    virtual bool EditTrack(Track& track, int pointIndex) = 0;
    // The own ship's and a target's dialogs; until they are installed, false.
    // A target is named by its handle: the cycle may delete it while its
    // dialog is open.
    virtual bool EditVessel(Vessel&) { return false; }
    virtual bool EditTarget(const TargetHandle&) { return false; }
    // The polygon or circle editor; true when it closed with OK.
    virtual bool EditZone(ZoneEdit&) { return false; }
    // The text properties dialog, on the annotation itself.
    virtual bool EditText(Anota&) { return false; }
    virtual bool EditNotice(NoticeEdit&) { return false; }
    // The icon properties dialog, on the icon itself.
    virtual bool EditIcon(Icone&) { return false; }
    // The waypoint list on a chart view, shown modally; false when there is
    // none to show.
    virtual bool ListWaypoints(GeoCanvas*) { return false; }
    // The zone list on a chart view, shown modally; false when there is none.
    virtual bool ListZones(GeoCanvas*) { return false; }
    // The track list on a chart view, shown modally; false when there is none.
    virtual bool ListTracks(GeoCanvas*) { return false; }
};

// Installs the dialogs (null: none) and gives back the ones replaced.
ObjectDialogs* SetObjectDialogs(ObjectDialogs* dialogs);
ObjectDialogs* InstalledObjectDialogs();
