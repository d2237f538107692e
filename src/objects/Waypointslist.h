#pragma once
// The rules of the waypoint list: the texts of a row as seen from the own
// ship at a speed per row, what an edited cell does to its waypoint, and
// which cells may be edited. No widgets here; the list window wires them.
#include "geo/Geopoint.h"
#include "geo/ObjectHold.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class WayPoint;

enum WaypointListColumn : int {
    WptColumnSaved,
    WptColumnName,
    WptColumnBearing,
    WptColumnDistance,
    WptColumnTimeToGo,
    WptColumnSpeed,
    WptColumnArrival,
    WptColumnLatitude,
    WptColumnLongitude,
    WptColumnRadius,
    WptColumnCount
};

QStringList WaypointListHeader();
// The saved flag, the bearing, the distance and the arrival are shown only.
bool WaypointListCellSelectable(int column);

// "%.1f° %s" of a true bearing with the declination added, brought into
// 0..360 after rounding (so it never reads "360.0°").
QString WaypointListBearingText(double trueBearing);

// A time to go typed under the mask "00d 00h 00m 00s": hours; false when a
// piece does not read, or the total is not above 0.
bool TypedTimeToGo(const QString& text, double& hours);

class WaypointListModel
{
public:
    // reference: the own ship's position when the list opened; departure:
    // the local date-time in days the arrival times count from.
    WaypointListModel(const GeoPoint& reference, double departure);

    // ---- rows
    // The speed of row i (knots): the one set for it, else the vessel speed,
    // which row i then keeps.
    double RowSpeed(int index, double vesselSpeed);
    // Every row falls back to the vessel speed at the next fill.
    void ClearSpeeds() { speeds_.clear(); }
    // The ten texts of waypoint i; today is the local date in days (whole
    // day) for the choice between a time and a date.
    QStringList Row(int index, const WayPoint& waypoint, bool destination, double vesselSpeed, double today);

    double Departure() const { return departure_; }
    void SetDeparture(double days) { departure_ = days; }
    void SetGreatCircle(bool on) { greatCircle_ = on; }
    bool GreatCircle() const { return greatCircle_; }
    const GeoPoint& Reference() const { return reference_; }

    // ---- cell editing
    // A key in the grid or an editor: Enter arms the edit, any other key
    // disarms it; true for Esc and Tab, which leave the editor and refill.
    bool KeyDown(int key);
    // The text an editor opens with (the bare name, a compact coordinate,
    // "00d 00h 00m 00s" for the time to go, else the cell as shown); the
    // waypoint is held until the edit ends, and the edit disarmed.
    QString EditText(int column, WayPoint& waypoint, const QString& shown);
    // What the editor reads right after opening: an edit that leaves it so
    // changes nothing.
    void EditorOpened(const QString& value) { opened_ = value; }
    QString EditMask(int column) const;
    // The edit ended: applied to the held waypoint (row index for its speed)
    // when armed by Enter, changed, and the waypoint still exists. True when
    // something changed.
    bool ApplyEdit(int column, int index, const QString& text);
    // Why the last edit was refused, in the list's words; empty when it was
    // taken or not armed.
    const QString& Problem() const { return problem_; }

private:
    GeoPoint reference_;
    double departure_ = 0.0;
    bool greatCircle_ = false;
    std::vector<double> speeds_;
    bool enter_ = false;
    QString opened_;
    QString problem_;
    ObjectHold<WayPoint> editing_;
};

// What the printed list receives: the grid's texts (header first), the own
// ship's position and the departure.
struct WaypointsListPrint {
    std::vector<QStringList> rows;
    GeoPoint reference;
    double departure = 0.0;
};

// The file-name part of a path ("C:\a\b.trk" and "/a/b.trk" give "b.trk").
QString FileNamePart(const QString& path);
