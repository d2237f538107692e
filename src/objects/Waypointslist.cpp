/*
 * Builds the cell texts of the waypoint list and applies what is typed into them. Row works out
 * bearing, distance, time to go and arrival from a reference point and a speed the model keeps for
 * each row; editing the time to go or the speed changes that kept speed, while name, position and
 * radius go to the waypoint itself. An edit runs through EditText, KeyDown and ApplyEdit in that
 * order, sharing the held waypoint, the opening text and the flag that Enter was pressed.
 */
#include "objects/Waypointslist.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Geoobject.h"
#include "geo/Utilities.h"
#include "objects/Estimatedposition.h"
#include "objects/Markslist.h"
#include "objects/RouteTimes.h"
#include "objects/Waypoint.h"
#include "objects/Waypointcfg.h"
#include "platform/Numbers.h"
#include "platform/TypedEntry.h"

#include <qnamespace.h>

#include <cmath>

namespace {

const QString kTimeToGoMask = QStringLiteral("00d 00h 00m 00s;1;_");
const QString kTimeToGoZero = QStringLiteral("00d 00h 00m 00s");

} // namespace

QStringList WaypointListHeader()
{
    return {QStringLiteral("S"),          QStringLiteral("Nome *"),     QStringLiteral("BRG"),
            QStringLiteral("DTG"),        QStringLiteral("TTG *"),      QStringLiteral("Veloc *"),
            QStringLiteral("ETA"),        QStringLiteral("Latitude *"), QStringLiteral("Longitude *"),
            QStringLiteral("Raio *")};
}

bool WaypointListCellSelectable(int column)
{
    // These are the columns ApplyEdit has a case for, so a new editable column needs both.
    return column == WptColumnName || column == WptColumnTimeToGo || column == WptColumnSpeed ||
           column == WptColumnLatitude || column == WptColumnLongitude || column == WptColumnRadius;
}

QString WaypointListBearingText(double trueBearing)
{
    // Adding 360 keeps a small negative sum positive, as fmod keeps the sign of its first
    // argument; a sum still below zero is lifted after it.
    double b = std::fmod(trueBearing + Settings.MagneticDeclination + 360.0, 360.0);
    if (b < 0)
        b += 360.0;
    // Rounding comes before the last wrap: 359.96 rounds to 360.0 and must show as 0.0.
    b = std::round(b * 10.0) / 10.0;
    if (b >= 360.0)
        b -= 360.0;
    return DisplayDecimalText(b, 1) + QStringLiteral("° ") + Settings.CourseRefLabel.toQString();
}

bool TypedTimeToGo(const QString& text, double& hours)
{
    double h = 0.0;
    // hours stays untouched on failure, and a time of zero is refused because ApplyEdit divides by
    // it.
    if (!TypedDurationHours(text, h) || !(h > 0))
        return false;
    hours = h;
    return true;
}

WaypointListModel::WaypointListModel(const GeoPoint& reference, double departure)
    : reference_(reference), departure_(departure)
{
}

// The speed kept for a row. The first request fixes it: with two speeds stored, asking for index 3
// adds two more at the given vesselSpeed, and later calls return them whatever speed they pass. A
// negative index stores nothing.
double WaypointListModel::RowSpeed(int index, double vesselSpeed)
{
    if (index < 0)
        return vesselSpeed;
    while (static_cast<int>(speeds_.size()) <= index)
        speeds_.push_back(vesselSpeed);
    return speeds_[index];
}

QStringList WaypointListModel::Row(int index, const WayPoint& waypoint, bool destination, double vesselSpeed,
                                   double today)
{
    QStringList row(WptColumnCount);
    const double v = RowSpeed(index, vesselSpeed);
    row[WptColumnSaved] = waypoint.IsSaved() ? QString() : QStringLiteral("*");
    row[WptColumnName] = destination ? QStringLiteral(">> ") + waypoint.GetName() : waypoint.GetName();
    GeoPoint at;
    // Without a position only the saved mark and the name are filled; the other cells stay empty.
    if (!waypoint.GetPosition(at))
        return row;
    const double b = greatCircle_ ? reference_.GreatCircleBearing(at) : reference_.RhumbBearing(at);
    const double d = greatCircle_ ? reference_.GreatCircleDistance(at) : reference_.RhumbDistance(at);
    row[WptColumnBearing] = WaypointListBearingText(b);
    row[WptColumnDistance] = WaypointDistanceText(d);
    row[WptColumnSpeed] = DisplayDecimalText(v * Settings.SpeedFactor, 1) + u' ' + Settings.SpeedUnitLabel.toQString();
    double t = 0.0;
    // A speed close to zero can overflow the division, so the quotient is tested as well as the
    // speed.
    if (v != 0.0 && std::isfinite(d / v)) {
        // to the millisecond: a typed time to go reads back as typed, not a
        // second short through the division's last bit
        t = std::round(d / v * 3600.0 * 1000.0) / 1000.0;
        QString text;
        Utilities().FormatDuration(t, text);
        row[WptColumnTimeToGo] = text;
    } else {
        row[WptColumnTimeToGo] = QStringLiteral("N/A");
    }
    // At the reference point itself t is 0: the time to go shows as a zero duration, but the
    // arrival as N/A.
    if (t != 0.0) {
        // t is in seconds and dates are in days, so 5400 s adds 0.0625.
        const double eta = departure_ + t / 3600.0 / 24.0;
        // The whole part is the day: an arrival today shows the time alone.
        row[WptColumnArrival] = std::floor(eta) == std::floor(today)
                                    ? DaysToDateTime(eta).toString(QStringLiteral("hh:mm:ss"))
                                    : EstimatedPositionListTime(eta);
    } else {
        row[WptColumnArrival] = QStringLiteral("N/A");
    }
    row[WptColumnLatitude] = DisplayCoordinate(at.Lat, Settings.CoordinatesDecPlaces);
    row[WptColumnLongitude] = DisplayCoordinate(at.Lon, Settings.CoordinatesDecPlaces);
    row[WptColumnRadius] = DisplayDecimalText(waypoint.ArrivalRadius() * Settings.DistanceFactor, 2) + u' ' +
                           Settings.DistanceUnitLabel.toQString();
    return row;
}

bool WaypointListModel::KeyDown(int key)
{
    // Each key sets the flag afresh, so Enter counts only as the last key before ApplyEdit.
    enter_ = key == Qt::Key_Return || key == Qt::Key_Enter;
    return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

QString WaypointListModel::EditText(int column, WayPoint& waypoint, const QString& shown)
{
    // Keys pressed before the editor opened must not arm it.
    enter_ = false;
    // Held, so that ApplyEdit finds null if the waypoint is deleted during the edit.
    editing_.Reset(&waypoint);
    QString text = shown;
    switch (column) {
    case WptColumnName:
        text = waypoint.GetName();
        break;
    case WptColumnTimeToGo:
        // Opens at zero, not at the time shown; confirming it untouched equals opened_ and changes
        // nothing.
        text = kTimeToGoZero;
        break;
    case WptColumnLatitude:
    case WptColumnLongitude:
        Utilities().StripCoordinateText(text);
        break;
    default:
        break;
    }
    // Kept after the conversions above, since ApplyEdit compares with the text the editor really
    // started from.
    opened_ = text;
    return text;
}

QString WaypointListModel::EditMask(int column) const
{
    if (column == WptColumnLatitude)
        return Settings.LatEditMask.toQString();
    if (column == WptColumnLongitude)
        return Settings.LonEditMask.toQString();
    if (column == WptColumnTimeToGo)
        return kTimeToGoMask;
    return QString();
}

bool WaypointListModel::ApplyEdit(int column, int index, const QString& text)
{
    WayPoint* waypoint = editing_.Get();
    // The flag is used up by one call, so a second call without a new Enter applies nothing.
    const bool armed = enter_;
    enter_ = false;
    problem_.clear();
    // An unchanged text stops here, so confirming a rounded coordinate does not move the waypoint.
    if (!waypoint || !armed || text == opened_)
        return false;
    // Returns false like an edit that changed nothing; a filled problem_ is what tells the two
    // apart.
    const auto refuse = [&](const QString& why) {
        problem_ = why;
        return false;
    };
    double value = 0.0;
    switch (column) {
    case WptColumnName: {
        const QString name = TypedObjectName(text);
        if (name == waypoint->GetName())
            return false;
        // a blank name leaves the chart without a label and the route pickers with a blank row
        if (const QString why = WaypointNameProblem(text); !why.isEmpty())
            return refuse(why);
        waypoint->SetName(name);
        return true;
    }
    case WptColumnTimeToGo: {
        double hours = 0.0;
        GeoPoint at;
        if (!waypoint->GetPosition(at) || index < 0)
            return false;
        if (!TypedTimeToGo(text, hours))
            return refuse(QStringLiteral("TTG: \"%1\" não é um tempo maior que zero (dias, horas, minutos e segundos).")
                              .arg(text.trimmed()));
        // Called only to make speeds_ long enough for the write below; the 0.0 goes to rows that
        // had no speed yet.
        RowSpeed(index, 0.0);
        // A time to go is kept as the speed that yields it: 10 nautical miles in 2 hours stores 5
        // knots.
        speeds_[index] = at.RhumbDistance(reference_) / hours;
        return true;
    }
    case WptColumnSpeed:
        if (index < 0 || !(Settings.SpeedFactor > 0))
            return false;
        if (!ReadTypedEntry(text, value, Settings.SpeedUnitLabel.toQString()))
            return refuse(TypedEntryProblem(QStringLiteral("Veloc"), text));
        RowSpeed(index, 0.0);
        // Stored in knots whatever the display unit. A minus sign is dropped, so -6 reads as 6.
        speeds_[index] = std::fabs(value) / Settings.SpeedFactor;
        return true;
    case WptColumnLatitude:
        if (!ReadCompactLatitude(text, value))
            return refuse(CompactLatitudeProblem(text));
        // Here the setter's own result decides whether the edit counts as a change.
        return waypoint->SetLatitude(value);
    case WptColumnLongitude:
        if (!ReadCompactLongitude(text, value))
            return refuse(CompactLongitudeProblem(text));
        return waypoint->SetLongitude(value);
    case WptColumnRadius:
        if (!(Settings.DistanceFactor > 0))
            return false;
        if (!ReadTypedEntry(text, value, Settings.DistanceUnitLabel.toQString()))
            return refuse(TypedEntryProblem(QStringLiteral("Raio"), text));
        waypoint->SetArrivalRadius(std::fabs(value) / Settings.DistanceFactor);
        return true;
    default:
        return false;
    }
}

QString FileNamePart(const QString& path)
{
    // Takes whichever separator comes last, so "a\b/c.trk" gives "c.trk". With neither, both
    // searches give -1 and the whole path is returned.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}
