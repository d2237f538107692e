/*
 * Carries a track's properties to and from the texts of a dialog, and derives totals, routes,
 * waypoints and depth lines from its records. TrackCfgEdit keeps the fields as they were at
 * opening; Refusal judges the typed fields against them and is meant to come before Apply, which
 * writes to the track. The functions that walk the records read positions through RecordPosition
 * and pass over records that do not parse. The rest writes the depth lines to a file and moves the
 * track file to a path made from a name.
 */
#include "view/Trackcfg.h"

#include "config/Settings.h"
#include "geo/Geopoint.h"
#include "geo/Linkedlist.h"
#include "geo/Utilities.h"
#include "objects/DisplayTexts.h"
#include "objects/ObjectFiles.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Waypointcfg.h"
#include "platform/Numbers.h"
#include "platform/TypedEntry.h"
#include "view/Geocanvas.h"
#include "objects/WorkAreaFiles.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

// Values outside the dialog's choices are brought into them: a pen style other than 1 becomes 0, a
// width of 12 becomes 8. A shown count below 1 means that all points are shown, so shownOnly stays
// off.
TrackCfgFields TrackCfgFieldsOf(const Track& track)
{
    TrackCfgFields f;
    f.name = track.GetName();
    f.fileName = track.GetFileName();
    f.interval = QStringLiteral("%1 s").arg(track.TimeInterval());
    f.courseChange = QStringLiteral("%1 °").arg(track.CourseDelta());
    f.distance = DisplayDistanceText(track.DistanceDelta());
    f.maxRecords = QStringLiteral("%1 pts").arg(track.MaxRecords());
    f.shownCount = QStringLiteral("%1 pts").arg(track.ShownCount());
    f.andLogic = track.IsAndLogic();
    f.shownOnly = track.ShownCount() >= 1;
    int16_t r = 0, g = 0, b = 0;
    track.GetColor(r, g, b);
    f.red = r;
    f.green = g;
    f.blue = b;
    f.penStyle = track.PenStyle() == 1 ? 1 : 0;
    f.penWidth = std::clamp(track.PenWidth(), 1, 8);
    f.format = track.HasDepth();
    return f;
}

namespace {

// The same units that TrackCfgFieldsOf writes after its numbers. They have to agree, or a number
// edited with its unit left in place would no longer read.
const QString kSecondsUnit = QStringLiteral("s");
const QString kDegreesUnit = QStringLiteral("°");
const QString kPointsUnit = QStringLiteral("pts");

} // namespace

// The range is symmetric: INT_MIN is refused too, so that TypedMaxRecords can take std::abs of the
// result without overflow. On false the value is left as it was.
bool TypedWholeNumber(const QString& text, const QString& unit, int& value)
{
    long long read = 0;
    if (!ReadTypedWholeEntry(text, read, unit) || read > INT_MAX || read < -INT_MAX)
        return false;
    value = static_cast<int>(read);
    return true;
}

bool TypedMaxRecords(const QString& text, int& value)
{
    int read = 0;
    if (!TypedWholeNumber(text, kPointsUnit, read) || std::abs(read) < 1)
        return false;
    value = std::abs(read);
    return true;
}

TrackCfgEdit::TrackCfgEdit(const Track* track)
{
    if (track)
        opened_ = TrackCfgFieldsOf(*track);
}

// The fields are tested in a fixed order and the first problem found is returned. A field whose
// text is unchanged is not read at all, so a value the track already had cannot keep the dialog
// from closing.
QString TrackCfgEdit::Refusal(const TrackCfgFields& typed) const
{
    int whole = 0;
    if (typed.interval != opened_.interval && !TypedWholeNumber(typed.interval, kSecondsUnit, whole))
        return TypedEntryProblem(QStringLiteral("Intervalo"), typed.interval);
    if (typed.courseChange != opened_.courseChange && !TypedWholeNumber(typed.courseChange, kDegreesUnit, whole))
        return TypedEntryProblem(QStringLiteral("Var.Rumo"), typed.courseChange);
    double distance = 0.0;
    if (typed.distance != opened_.distance) {
        if (!TypedDistanceNm(typed.distance, distance))
            return TypedEntryProblem(QStringLiteral("Var.Distância"), typed.distance);
        if (distance < 0.0)
            return QStringLiteral("Var.Distância: a distância não pode ser negativa.");
    }
    if (typed.maxRecords != opened_.maxRecords && !TypedMaxRecords(typed.maxRecords, whole))
        return TypedEntryProblem(QStringLiteral("Novo arquivo a cada"), typed.maxRecords);
    // The count matters only while the choice is on. When it has just been switched on, the count
    // is read even if its text is unchanged, because it now takes effect.
    if (typed.shownOnly && (typed.shownCount != opened_.shownCount || !opened_.shownOnly) &&
        !TypedWholeNumber(typed.shownCount, kPointsUnit, whole))
        return TypedEntryProblem(QStringLiteral("Exibir somente últimos"), typed.shownCount);
    return QString();
}

// Each number is read again here, so one that does not read is skipped and the track keeps its
// value, whether or not Refusal was asked first.
void TrackCfgEdit::Apply(Track& track, const TrackCfgFields& typed) const
{
    if (typed.name != opened_.name)
        track.SetName(typed.name);
    track.SetAndLogic(typed.andLogic);
    int whole = 0;
    if (typed.interval != opened_.interval && TypedWholeNumber(typed.interval, kSecondsUnit, whole))
        track.SetTimeInterval(whole);
    if (typed.courseChange != opened_.courseChange && TypedWholeNumber(typed.courseChange, kDegreesUnit, whole))
        track.SetCourseDelta(whole);
    double distance = 0.0;
    if (typed.distance != opened_.distance && TypedDistance(typed.distance, distance))
        track.SetDistanceDelta(distance);
    if (typed.maxRecords != opened_.maxRecords && TypedMaxRecords(typed.maxRecords, whole))
        track.SetMaxRecords(whole);
    // Zero is how the track stores that all points are shown; TrackCfgFieldsOf reads it back as
    // shownOnly off.
    if (!typed.shownOnly)
        track.SetShownCount(0);
    else if ((typed.shownCount != opened_.shownCount || !opened_.shownOnly) &&
             TypedWholeNumber(typed.shownCount, kPointsUnit, whole))
        track.SetShownCount(whole);
    track.SetColor(static_cast<int16_t>(typed.red), static_cast<int16_t>(typed.green),
                   static_cast<int16_t>(typed.blue));
    track.SetPenWidth(std::clamp(typed.penWidth, 1, 8));
    track.SetPenStyle(typed.penStyle == 1 ? 1 : 0);
    // written only when chosen: the records already taken keep their format
    if (typed.format != opened_.format && (typed.format == 0 || typed.format == 1))
        track.SetHasDepth(typed.format == 1);
}

// Together with CoupleWidthToDash this keeps a dash and a width above 1 from standing together;
// the function called decides which one gives way. Style 1 with width 4 becomes width 1 here, but
// style 0 there.
void CoupleDashToWidth(int penStyle, int& penWidth)
{
    if (penStyle == 1)
        penWidth = 1;
}

void CoupleWidthToDash(int penWidth, int& penStyle)
{
    if (penWidth > 1)
        penStyle = 0;
}

// The two text conversions serve only as tests of the fields; day and clock are not used
// afterwards.
bool TrackRecordSeconds(const Track& track, int index, int64_t& seconds)
{
    char kind = 0;
    QString date, time, text;
    double latitude = 0, longitude = 0, speed = 0, course = 0;
    QString day, clock;
    if (!track.ParseRecord(index, kind, date, time, latitude, longitude, speed, course, text)
        || !Track::RecordDateText(date, day) || !Track::RecordTimeText(time, clock))
        return false;
    bool yearOk = false;
    const int year = date.mid(4).trimmed().toInt(&yearOk);
    // Day or month digits that do not read become 0, which QDate refuses. An hour that does not
    // read would become a valid 0, so only the RecordTimeText test above can refuse it.
    const QDate calendar(year, date.mid(2, 2).toInt(), date.left(2).toInt());
    const QTime clockTime(time.left(2).toInt(), time.mid(2, 2).toInt(), time.mid(4, 2).toInt());
    if (!yearOk || !calendar.isValid() || !clockTime.isValid())
        return false;
    // Counting from the Julian day makes differences right across midnight: 23:59:50 to 00:00:20
    // of the next day is 30 seconds.
    seconds = calendar.toJulianDay() * 86400 + clockTime.msecsSinceStartOfDay() / 1000;
    return true;
}

namespace {

// Does not look at the date or time texts, so a record that TrackRecordSeconds refuses may still
// give a position. On false, point and course are untouched.
bool RecordPosition(const Track& track, int index, GeoPoint& point, double* course = nullptr)
{
    char kind = 0;
    QString date, time, text;
    double latitude = 0, longitude = 0, speed = 0, heading = 0;
    if (!track.ParseRecord(index, kind, date, time, latitude, longitude, speed, heading, text))
        return false;
    point = GeoPoint(latitude, longitude);
    if (course)
        *course = heading;
    return true;
}

} // namespace

TrackTotals TrackTotalsOf(const Track& track)
{
    TrackTotals totals;
    const int count = track.RecordCount();
    GeoPoint first, last, previous;
    bool havePrevious = false, haveFirst = false;
    for (int i = 0; i < count; ++i) {
        GeoPoint here;
        if (!RecordPosition(track, i, here)) {
            // A record that does not parse breaks the chain, so no leg is drawn across it: with
            // record 2 unreadable, records 0 to 4 give the legs 0-1 and 3-4.
            havePrevious = false;
            continue;
        }
        if (havePrevious)
            totals.distanceNm += previous.RhumbDistance(here);
        if (i == 0) {
            first = here;
            haveFirst = true;
        }
        last = here;
        previous = here;
        havePrevious = true;
    }
    QString duration = QStringLiteral("?"), speed = QStringLiteral("?"), course = QStringLiteral("?");
    int64_t start = 0, end = 0;
    // Both ends must be dated and in order; otherwise duration, speed and course all stay "?" and
    // only the distance is shown.
    if (count >= 2 && TrackRecordSeconds(track, 0, start) && TrackRecordSeconds(track, count - 1, end)
        && end >= start) {
        totals.timed = true;
        totals.seconds = end - start;
        Utilities().FormatDuration(static_cast<double>(totals.seconds), duration);
        // Records within the same second would divide by zero, so the speed stays "?". Otherwise
        // 10 nm in 7200 seconds is 5 nm per hour, then scaled by SpeedFactor.
        if (totals.seconds > 0) {
            const double hours = static_cast<double>(totals.seconds) / 3600.0;
            speed = DisplayDecimalText(totals.distanceNm / hours * Settings.SpeedFactor, 1) + QLatin1Char(' ')
                    + Settings.SpeedUnitLabel.toQString();
        }
        if (haveFirst)
            course = DisplayCourseText(first.RhumbBearing(last));
    }
    totals.text = DisplayDistanceText(totals.distanceNm) + QStringLiteral(" - ") + duration + QStringLiteral(" - ")
                  + speed + QStringLiteral(" - ") + course;
    return totals;
}

// The result lies between 0 and 180. From 10 to 725 the difference of 715 leaves 355 after fmod,
// the short way being 5. Values that are not finite give 0, as converting them to int would be
// undefined.
int CourseChangeDegrees(double from, double to)
{
    if (!std::isfinite(from) || !std::isfinite(to))
        return 0;
    const double change = std::fmod(std::fabs(to - from), 360.0);
    return static_cast<int>(std::trunc(change > 180.0 ? 360.0 - change : change));
}

std::vector<TrackRouteWaypoint> TrackRoutePlan(const Track& track, double spacingNm, int variation,
                                               const std::function<void(int)>& progress)
{
    std::vector<TrackRouteWaypoint> plan;
    const int count = track.RecordCount();
    if (progress)
        progress(0);
    GeoPoint last;
    double course = 0.0;
    // The route has to start at record 0; a later record does not take its place.
    if (!RecordPosition(track, 0, last, &course))
        return plan;
    auto add = [&plan](const GeoPoint& at) {
        plan.push_back({QString::asprintf("%03d", static_cast<int>(plan.size()) + 1), at.Lat.Degrees(),
                        at.Lon.Degrees()});
    };
    add(last);
    double lastCourse = std::trunc(course);
    bool lastDone = false;
    for (int i = 1; i < count; ++i) {
        // Computed in 64 bits, so that 100 * i cannot overflow on a long track. Record 150 of 200
        // reports 75.
        if (progress)
            progress(static_cast<int>(100LL * i / count));
        GeoPoint here;
        if (!RecordPosition(track, i, here, &course))
            continue;
        // Compared with the last waypoint taken, not with the record before, so a slow turn adds
        // up: with variation 10, courses 90, 96 and 101 take the third record, 11 degrees from 90.
        // A change of exactly the variation is not enough.
        if (last.RhumbDistance(here) > spacingNm || CourseChangeDegrees(lastCourse, course) > variation) {
            add(here);
            last = here;
            lastCourse = course;
            if (i == count - 1)
                lastDone = true;
        }
    }
    GeoPoint end;
    // Closes the route at the track's end unless the loop already took that record. When the last
    // record does not parse, the plan ends at the last waypoint taken.
    if (!lastDone && RecordPosition(track, count - 1, end))
        add(end);
    if (progress)
        progress(0);
    return plan;
}

bool MakeRouteFromTrack(GeoCanvas& canvas, const Track& track, const QString& name,
                        const std::function<void(int)>& progress)
{
    // The plan is complete before the canvas is touched, so a track whose first record does not
    // parse adds nothing to it.
    const std::vector<TrackRouteWaypoint> plan =
        TrackRoutePlan(track, Settings.TrackRouteWptDist, Settings.TrackRouteWptVar, progress);
    if (plan.empty())
        return false;
    auto* route = new Route();
    route->SetName(name);
    LinkedList<WayPoint>& waypoints = canvas.Waypoints();
    for (const TrackRouteWaypoint& w : plan) {
        // A waypoint the canvas refuses is left out and the route goes on with the next. Reading
        // the last list element below relies on AddWaypoint appending at the end.
        if (!canvas.AddWaypoint(w.name, w.latitude, w.longitude, false, 0.0, false))
            continue;
        // the one just made, even when another of the same name exists
        route->AddWaypoint(waypoints.GetAt(waypoints.Count() - 1));
    }
    // Once AddRoute succeeds the route is no longer this function's to delete; on failure it still
    // is.
    if (!canvas.AddRoute(route)) {
        delete route;
        return false;
    }
    return true;
}

// The names follow the record index, not the count made, so a skipped record leaves a gap: with
// record 2 unreadable the names run "000", "001", "003".
int MakeWaypointsFromTrack(GeoCanvas& canvas, const Track& track)
{
    int made = 0;
    for (int i = 0; i < track.RecordCount(); ++i) {
        GeoPoint at;
        if (RecordPosition(track, i, at)
            && canvas.AddWaypoint(QString::asprintf("%03d", i), at.Lat.Degrees(), at.Lon.Degrees(), false, 0.0, false))
            ++made;
    }
    return made;
}

QStringList TrackXyzLines(const Track& track)
{
    QStringList lines;
    for (int i = 0; i < track.RecordCount(); ++i) {
        GeoPoint at;
        double depth = 0.0;
        // The depth is asked for only when the position parses; a record lacking either gives no
        // line, so the list may be shorter than the track, or empty.
        if (RecordPosition(track, i, at) && track.RecordDepth(i, depth))
            lines.append(FormatDecimalText(at.Lat.Degrees(), 6) + QLatin1Char(',')
                         + FormatDecimalText(at.Lon.Degrees(), 6) + QLatin1Char(',') + FormatDecimalText(depth, 2));
    }
    return lines;
}

bool SaveTrackXyz(const Track& track, const QString& path, QString& error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    // The results of write need no test here: QSaveFile remembers a write error and commit then
    // fails, leaving a file already at the path as it was. A track without soundings still
    // replaces that file, with an empty one.
    for (const QString& line : TrackXyzLines(track))
        file.write(line.toLatin1() + "\r\n");
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

QString TrackDataFolder(const QString& kind)
{
    const QString folder = WorkAreaDataFolder() + QLatin1Char('/') + kind;
    QDir().mkpath(folder);
    return folder;
}

// Also creates the Tracks folder through TrackDataFolder, so it exists by the time RenameTrackFile
// moves the file there.
QString TrackRenamePath(const QString& name)
{
    return TrackDataFolder(QStringLiteral("Tracks")) + QLatin1Char('/') + ObjectFileStem(name)
           + QStringLiteral(".trk");
}

bool RenameTrackFile(Track& track, const QString& name)
{
    const QString path = TrackRenamePath(name);
    const QString current = track.GetFileName();
    // Both sides are made absolute because the track may hold a relative path to the same file. A
    // track without a file name goes straight to MoveFile.
    if (!current.isEmpty() && QFileInfo(current).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        return true;
    return track.MoveFile(path);
}
