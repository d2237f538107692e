/*
 * Implements the state and default behaviour that chart objects share, with the conversions
 * between date-times and day counts. Changes to points pass through AfterMove, which calls the
 * PositionChanged hook only when the region reports success. Setters for the name, the comment and
 * the position also clear the saved flag, while SetPoint, dead reckoning and TakeComment leave it
 * alone. The time stamp doubles as the comment until a comment is given, so SetTime and GetComment
 * depend on each other.
 */
#include "geo/Geoobject.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

#include "geo/ObjectWatch.h"
#include "geo/Sailings.h"
#include "platform/Clock.h"

namespace {

const QDate kDayZero(1899, 12, 30);

} // namespace

// Whole days from day zero plus the fraction of the day: 06:00 on the day after day zero is 1.25,
// and 06:00 on the day before it is -0.75.
double DateTimeToDays(const QDateTime& time)
{
    const double days = static_cast<double>(kDayZero.daysTo(time.date()));
    const double fraction = time.time().msecsSinceStartOfDay() / 86400000.0;
    // before day zero the fraction still counts forward in the day
    return days + fraction;
}

bool IsDateDays(double days)
{
    return std::isfinite(days) && days >= MinDateDays && days <= MaxDateDays;
}

QDateTime DaysToDateTime(double days)
{
    // what the integer casts below can hold: years 100 to 9999
    if (!IsDateDays(days))
        return QDateTime();
    // Rounding down, not toward zero, undoes DateTimeToDays before day zero: -0.75 splits into day
    // -1 and 0.25 of a day, 06:00.
    const double whole = std::floor(days);
    const qint64 ms = std::llround((days - whole) * 86400000.0);
    return QDateTime(kDayZero.addDays(static_cast<qint64>(whole)), QTime(0, 0)).addMSecs(ms);
}

GeoObject::GeoObject() : TimeStamp(DateTimeToDays(LocalNow())) {}

const std::vector<QPoint>& GeoObject::OutlinePoints() const
{
    // every object starts with this square, shared until it loads its own
    static const std::vector<QPoint> square = {QPoint(-10, 10), QPoint(10, 10), QPoint(10, -10), QPoint(-10, -10),
                                               QPoint(-10, 10)};
    // An outline that was loaded is used even if it has no points; the square stands in only while
    // none is set. The square repeats its first point to close itself.
    return Shape && Shape->Outline ? *Shape->Outline : square;
}

// Makes the extras on first use. Code that only reads them tests Shape instead, so that reading
// never allocates.
GeoObject::ShapeExtras& GeoObject::MadeShape()
{
    if (!Shape)
        Shape = std::make_unique<ShapeExtras>();
    return *Shape;
}

GeoObject::~GeoObject()
{
    // The kind's destructor has already run here, so a virtual call through this pointer would
    // reach only this class's versions.
    NoticeObjectRemoval(this);
}

// ---- the overridable operations: base behaviour

void GeoObject::SetWorkArea(const QString& fileName)
{
    WorkAreaFile = fileName;
}

int GeoObject::GetPointCount() const
{
    return Points.Count();
}

int GeoObject::GetFirstShownPoint() const
{
    return 0;
}

int GeoObject::GetShownPointEnd() const
{
    // Asks the virtual count, so a kind that overrides GetPointCount alone moves this end with it.
    return GetPointCount();
}

bool GeoObject::GetPoint(int index, double& latitude, double& longitude) const
{
    return Points.GetPoint(index, latitude, longitude);
}

bool GeoObject::SetPoint(int index, double latitude, double longitude)
{
    return AfterMove(Points.SetPoint(index, latitude, longitude));
}

bool GeoObject::AfterMove(bool changed)
{
    if (changed)
        PositionChanged();
    return changed;
}

bool GeoObject::DrawSymbol(DeviceContext&, int, int, int, int, int, int, int, double)
{
    return false;
}

bool GeoObject::EditProperties(int)
{
    return false;
}

bool GeoObject::OpenContent()
{
    return false;
}

bool GeoObject::SaveToFile(const QString&, StagedFiles*)
{
    return false;
}

bool GeoObject::LoadFromFile(const QString&)
{
    return false;
}

int GeoObject::GetTrailCount() const
{
    return 0;
}

bool GeoObject::GetTrailPoint(int, double&, double&) const
{
    return false;
}

bool GeoObject::ContainsPosition(double, double) const
{
    return false;
}

double GeoObject::GetRangeNm() const
{
    // Knots times hours: 360 seconds at 10 knots make 1 nautical mile.
    return VectorSeconds * Speed / 3600.0;
}

bool GeoObject::IsRangeShown() const
{
    return VectorSeconds > 0;
}

int GeoObject::UpdateTrail(double)
{
    return 0;
}

int GeoObject::GetKind() const
{
    return -1;
}

// ---- texts and flags

void GeoObject::SetName(const QString& name)
{
    Name = name;
    Saved = false;
}

void GeoObject::SetComment(const QString& comment)
{
    TakeComment(comment);
    Saved = false;
}

void GeoObject::TakeComment(const QString& comment)
{
    Comment = comment;
    // Cleared even for an empty text, so a comment deliberately emptied stays empty and does not
    // turn back into the creation time.
    CommentIsCreationTime = false;
}

QString GeoObject::GetComment() const
{
    if (!CommentIsCreationTime)
        return Comment.toQString();
    // the wall-clock date and time the stamp was taken from, whatever the
    // clock changes of that day
    const double whole = std::floor(TimeStamp);
    // A stamp less than half a millisecond before midnight would round to 86400000, which is no
    // time of day; the clamp keeps it at 23:59:59 of the same date.
    const int ms = static_cast<int>(std::clamp<long long>(std::llround((TimeStamp - whole) * 86400000.0), 0, 86399999));
    return kDayZero.addDays(static_cast<qint64>(whole)).toString(QStringLiteral("dd/MM/yyyy")) + u' '
           + QTime::fromMSecsSinceStartOfDay(ms).toString(QStringLiteral("hh:mm:ss"));
}

void GeoObject::SetTime(double days)
{
    // the creation time goes on as the comment
    if (CommentIsCreationTime)
        TakeComment(GetComment());
    // Assigned last, since GetComment above makes its text from the old stamp.
    TimeStamp = days;
}

bool GeoObject::SetTimeText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Tried in order, the first that reads wins. A text with a one-digit day and hour and no
    // seconds fails the first three and is read by the fourth; a date alone gives midnight.
    for (const char* format : {"dd/MM/yyyy hh:mm:ss", "d/M/yyyy h:m:s", "dd/MM/yyyy hh:mm", "d/M/yyyy h:m",
                               "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDateTime time = QDateTime::fromString(trimmed, QString::fromLatin1(format));
        if (time.isValid()) {
            SetTime(DateTimeToDays(time));
            return true;
        }
    }
    return false;
}

void GeoObject::SetFileName(const QString& fileName)
{
    FileName = fileName;
    Saved = !FileName.empty();
}

// ---- tags

void GeoObject::RebuildTagName()
{
    // Replaces any name set before. Both texts go in with one arg call, so a "%2" inside the
    // prefix is not taken for a place to fill.
    Name = QStringLiteral("%1 %2").arg(TagPrefix.toQString(), Tag.toQString());
}

void GeoObject::SetTag(const QString& tag)
{
    Tag = tag;
    RebuildTagName();
}

void GeoObject::SetTagPrefix(const QString& prefix)
{
    TagPrefix = prefix;
    RebuildTagName();
}

bool GeoObject::IsVectorSymbol() const
{
    return SymbolSection == "..";
}

// ---- position

bool GeoObject::GetPosition(GeoPoint& point) const
{
    return Points.GetGeoPoint(0, point);
}

bool GeoObject::GetPositionDegrees(double& latitude, double& longitude) const
{
    return Points.GetPoint(0, latitude, longitude);
}

bool GeoObject::SetPositionPoint(const GeoPoint& point)
{
    // Tested before the flag is cleared, so an object without a point stays saved when the call is
    // refused.
    if (Points.Count() == 0)
        return false;
    Saved = false;
    return AfterMove(Points.ReplacePoint(0, point));
}

bool GeoObject::SetPosition(double latitude, double longitude)
{
    if (Points.Count() == 0)
        return false;
    Saved = false;
    return AfterMove(Points.SetPoint(0, latitude, longitude));
}

bool GeoObject::SetLatitude(double degrees)
{
    GeoPoint point;
    if (!Points.GetGeoPoint(0, point))
        return false;
    // Only the latitude of the copied point changes; the longitude goes back as it was read.
    point.Lat.Set(degrees);
    Saved = false;
    return AfterMove(Points.ReplacePoint(0, point));
}

bool GeoObject::SetLongitude(double degrees)
{
    GeoPoint point;
    if (!Points.GetGeoPoint(0, point))
        return false;
    point.Lon.Set(degrees);
    Saved = false;
    return AfterMove(Points.ReplacePoint(0, point));
}

// ---- motion and colour

void GeoObject::SetColor(int16_t red, int16_t green, int16_t blue)
{
    ColourRed = red;
    ColourGreen = green;
    ColourBlue = blue;
}

void GeoObject::GetColor(int16_t& red, int16_t& green, int16_t& blue) const
{
    red = ColourRed;
    green = ColourGreen;
    blue = ColourBlue;
}

void GeoObject::SetCourse(double degrees)
{
    // Written as a negation so that NaN, which fails every comparison, is refused as well. The
    // limit also bounds the loops below to 28 turns.
    if (!(std::fabs(degrees) <= 10000.0))
        return;
    // -30 becomes 330 and 725 becomes 5, while exactly 360 stays 360, which is why DeadReckon
    // tests for both 0 and 360.
    while (degrees < 0.0)
        degrees += 360.0;
    while (degrees > 360.0)
        degrees -= 360.0;
    Course = degrees;
}

void GeoObject::SetSpeed(double knots)
{
    // The same negated test refuses NaN; a negative speed within the limit is kept.
    if (!(std::fabs(knots) <= 10000.0))
        return;
    Speed = knots;
}

bool GeoObject::SetHeading(double degrees, bool valid)
{
    if (degrees > 360.0)
        degrees -= 360.0;
    else if (degrees < 0.0)
        degrees += 360.0;
    HeadingValid = valid;
    Heading = valid ? degrees : 0.0;
    return true;
}

bool GeoObject::GetHeading(double& heading, bool& valid) const
{
    heading = Heading;
    valid = HeadingValid;
    return HeadingValid;
}

bool GeoObject::DeadReckon(double seconds)
{
    GeoPoint point;
    if (!Points.GetGeoPoint(0, point))
        return false;
    // A nautical mile is taken as one minute of latitude: 1800 seconds at 12 knots give 6.
    const double distance = seconds * Speed / 3600.0; // minutes of arc
    double northing = 0.0, easting = 0.0;
    // The four cardinal courses skip the trigonometry, whose rounding leaves a tiny remainder (the
    // cosine of 90 degrees comes out near 6e-17) and would let the other coordinate creep.
    if (Course == 0.0 || Course == 360.0) {
        northing = distance;
    } else if (Course == 90.0) {
        easting = distance;
    } else if (Course == 180.0) {
        northing = -distance;
    } else if (Course == 270.0) {
        easting = -distance;
    } else {
        const double c = Course * Pi / 180.0;
        northing = distance * std::cos(c);
        easting = distance * std::sin(c);
    }

    const double latitude = point.Lat.Degrees();
    // near the pole the meridians converge; the positions stop at 89.9, where
    // the cosine is still far from zero
    const double departure = std::max(std::cos(latitude * Pi / 180.0), 1e-9);
    // the latitude runs round its meridian circle: a whole turn brings it back
    // where it was, so a long step cannot end beyond a pole
    double newLatitude = std::remainder(latitude + northing / 60.0, 360.0);
    // Minutes of longitude shorten with the cosine of the latitude: 6 minutes of easting at 60
    // degrees make 12 of longitude.
    double longitudeMinutes = easting / departure;
    // over a pole: the latitude comes back down on the meridian opposite
    if (newLatitude > 90.0) {
        // From 89.8 a step of 30 minutes north reaches 90.3, which becomes 89.7 on the opposite
        // meridian. The remainder lies within 180 either way, so one reflection is enough.
        newLatitude = 180.0 - newLatitude;
        longitudeMinutes += 180.0 * 60.0;
    } else if (newLatitude < -90.0) {
        newLatitude = -180.0 - newLatitude;
        longitudeMinutes += 180.0 * 60.0;
    }
    point.Lat.Set(newLatitude);
    point.Lon.AddMinutes(longitudeMinutes, true);
    // Both coordinates go back in one replacement, so PositionChanged runs once and never sees a
    // half-moved point.
    return AfterMove(Points.ReplacePoint(0, point));
}

void GeoObject::UpdateDeadReckoning(double seconds)
{
    // The mode is tested first, so objects in other modes are not moved. After a failure mode 1
    // stops further attempts until mode 2 is set again.
    if (PositionMode == 2 && !DeadReckon(seconds))
        PositionMode = 1;
}

// ---- outline parts

bool GeoObject::AddOutlinePart(int firstPoint)
{
    // Keeps PartCount within the PartStarts array, and comes before MadeShape so that a refusal
    // allocates nothing.
    if (GetOutlinePartCount() >= MaxOutlineParts)
        return false;
    ShapeExtras& shape = MadeShape();
    shape.PartStarts[static_cast<size_t>(shape.PartCount++)] = firstPoint;
    return true;
}

int GeoObject::GetOutlinePartStart(int part) const
{
    // The count is 0 without a Shape, so this test also guards the dereference below.
    if (part < 0 || part >= GetOutlinePartCount())
        return -1;
    return Shape->PartStarts[static_cast<size_t>(part)];
}
