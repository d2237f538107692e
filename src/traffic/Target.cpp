/*
 * Keeps a traffic target: its position and motion, its AIS data, its trail, its drawing and its
 * file form. A decoded report arrives as another Target and is merged by TakeAisReport, which
 * takes motion from position reports and hands messages 5 and 24 to TakeStaticData. UpdateTrail
 * then feeds the recorder and the trail from the current position, and DrawSymbol shows the
 * result. Values carry validity flags, and a merge overwrites a value only when the report has
 * one, with the arrival time as the exception.
 */
#include "traffic/Target.h"

#include "config/Settings.h"
#include "geo/Sailings.h"
#include "objects/ObjectDialogs.h"
#include "objects/ObjectFiles.h"
#include "objects/Track.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "platform/IniDocument.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "traffic/HullDimensions.h"
#include "traffic/Vessel.h"
#include "platform/ViewFont.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

const QString kSection = QStringLiteral("Target");
// SaveToFile writes this format and ParseStamp cuts it by fixed places, so the two must change
// together: 2 + 2 + 4 + 2 + 2 + 2 makes 14 digits.
const QString kStampFormat = QStringLiteral("ddMMyyyyhhmmss");

// Trail points are kept only while the target makes at least this way.
constexpr double kTrailMinimumKnots = 0.3;
// Positions closer than this in both latitude and longitude are no move.
constexpr double kTrailSameDegrees = 0.00001;
// A blinking target is shown every other period.
constexpr qint64 kBlinkPeriodMs = 1000;

QString YesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

QString Stamp(double days)
{
    return DaysToDateTime(days).toString(kStampFormat);
}

// "ddmmyyyyhhnnss" into days; false for any other length or a date or time
// that does not exist.
bool ParseStamp(const QString& text, double& days)
{
    if (text.size() != 14)
        return false;
    // Checked digit by digit, because toInt would accept a sign or a space within a part.
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    const auto part = [&](int from, int length) { return text.mid(from, length).toInt(); };
    // Day, month and year stand at 0, 2 and 4, while QDate wants the year first. A stamp starting
    // with 3102 fails below, as that day does not exist.
    const QDate date(part(4, 4), part(2, 2), part(0, 2));
    const QTime time(part(8, 2), part(10, 2), part(12, 2));
    if (!date.isValid() || !time.isValid())
        return false;
    days = DateTimeToDays(QDateTime(date, time));
    return true;
}

bool IsPositionReport(int id)
{
    // Messages 1 to 3 are the class A position reports, 18 the one of class B.
    return id == 1 || id == 2 || id == 3 || id == 18;
}

} // namespace

Target::Target()
{
    Name = QStringLiteral("??");
    Points.AddPoint(0.0, 0.0);
    TakeDefaults();
}

Target::Target(const QString& tag, const QString& symbolSection, const QString& symbolsFile,
               const QString& tagPrefix, double latitude, double longitude, double course, double speed,
               int trailPoints, int interval, char visibility)
{
    TakeDefaults();
    SetTag(tag);
    SetTagPrefix(tagPrefix);
    LoadSymbolOutline(symbolSection, symbolsFile);
    const GeoPoint clamped(latitude, longitude);
    Points.AddPoint(clamped.Lat.Degrees(), clamped.Lon.Degrees());
    Course = course;
    Speed = speed;
    SetTrailLength(trailPoints);
    SetTrailInterval(interval);
    SetVisibilityCode(visibility);
}

void Target::TakeDefaults()
{
    TakeComment(QString());
    ShowName = Settings.ShowTargetName;
    VectorSymbol = Settings.VectorTarget;
    PositionMode = 0;
}

Target::~Target()
{
    // Unregistered first, so that the handle no longer leads to an object being taken apart.
    UnregisterTarget(handleId);
    // The target owns the track its recorder writes to. The pointer is fetched before Detach and
    // deleted after it, so the recorder never holds a deleted track.
    Track* track = recorder.AttachedTrack();
    recorder.Detach();
    delete track;
}

void Target::SetAutonomous(bool on)
{
    Autonomous = on;
    // Switching off leaves PositionMode as it is.
    if (on)
        PositionMode = 2;
}

void Target::SetTrailLength(int points)
{
    // Setting the same length again keeps the trail; a new length starts it afresh.
    if (points == trailLength)
        return;
    trailLength = points;
    trail.clear();
}

void Target::SetTrailInterval(int seconds)
{
    if (seconds == trailInterval)
        return;
    trailInterval = seconds;
    trail.clear();
}

void Target::SetVisibilityCode(char code)
{
    // N is shown, O hidden and P blinking; any other code leaves the present state.
    switch (code) {
    case 'N':
        Visible = true;
        Blinking = false;
        break;
    case 'O':
        Visible = false;
        Blinking = false;
        break;
    case 'P':
        Visible = true;
        Blinking = true;
        break;
    default:
        break;
    }
}

bool Target::IsShownAt(qint64 monotonicMs) const
{
    if (!Visible)
        return false;
    if (!Blinking)
        return true;
    // Rounds down below zero too, so that the period either side of 0 has full length: -1 and
    // -1000 both give -1, -1001 gives -2. Odd periods are shown, so 1500 ms is visible and 2500 ms
    // is not.
    const qint64 period = monotonicMs >= 0 ? monotonicMs / kBlinkPeriodMs : -1 - (-1 - monotonicMs) / kBlinkPeriodMs;
    return (period & 1) != 0;
}

bool Target::ReferencePosition(GeoPoint* out, double direction) const
{
    if (!out)
        return false;
    GeoPoint p;
    // Moves from the antenna to the middle of the hull. The given direction counts only with a
    // valid heading; otherwise the course stands in for it.
    GetPosition(p);
    *out = HullCentre(p, HeadingValid ? direction : Course, AntennaOffsetX, AntennaOffsetY);
    return true;
}

bool Target::AisEta(double* days) const
{
    // Month 0, day 0, hour 24 and minute 60 are the AIS codes for "not available"; one of them is
    // enough to give no time.
    if (!days || EtaMonth == 0 || EtaDay == 0 || EtaHour == 24 || EtaMinute == 60)
        return false;
    // The AIS arrival time has no year, so the current local year is used unless a year from 1 to
    // 9999 is set.
    const int year = EtaYear >= 1 && EtaYear <= 9999 ? static_cast<int>(EtaYear) : LocalNow().date().year();
    if (EtaMonth > 12 || EtaDay > 31 || EtaHour > 23 || EtaMinute > 59)
        return false;
    // The range check above lets day 31 pass for each month; the date itself settles whether it
    // exists.
    const QDate date(year, static_cast<int>(EtaMonth), static_cast<int>(EtaDay));
    if (!date.isValid())
        return false;
    *days = DateTimeToDays(QDateTime(date, QTime(static_cast<int>(EtaHour), static_cast<int>(EtaMinute), 0)));
    return true;
}

bool Target::ScaledHull(double& length, double& beam) const
{
    // On false the caller's length and beam stay untouched.
    if (!HasStaticData())
        return false;
    length = Length;
    beam = Beam;
    return true;
}

bool Target::ReportCreatesTarget(const Target& report, int messageId)
{
    // Static data alone creates no target, since it has no position to put one at.
    return IsPositionReport(messageId) && report.PositionValid;
}

bool Target::TakeAisReport(const Target& report, int messageId)
{
    if (IsPositionReport(messageId)) {
        GeoPoint position;
        // Checked before anything is copied, so a position report without a position leaves the
        // target unchanged.
        if (!report.PositionValid || !report.GetPosition(position))
            return false;
        Mmsi = report.Mmsi;
        if (!(Identifier == report.Identifier))
            Identifier = report.Identifier.view();
        IsAis = true;
        SetPositionPoint(position);
        PositionValid = true;
        // A value not sent keeps the last one sent: consumers of course and
        // speed never see the "not available" codes.
        TakeIfAvailable(report.CourseValid, report.Course, Course, CourseValid);
        TakeIfAvailable(report.SpeedValid, report.Speed, Speed, SpeedValid);
        TakeIfAvailable(report.HeadingValid, report.Heading, Heading, HeadingValid);
        TakeIfAvailable(report.RateOfTurnValid, report.RateOfTurn, RateOfTurn, RateOfTurnValid);
        TakeIfAvailable(report.NavStatusValid, report.NavStatus, NavStatus, NavStatusValid);
        TakeIfAvailable(report.PositionAccuracyValid, report.PositionAccuracy, PositionAccuracy, PositionAccuracyValid);
        // The time is that of reception by the local clock. The monotonic reading beside it suits
        // measuring a report's age, as clock changes do not affect it.
        SetTime(DateTimeToDays(LocalNow()));
        lastReportMs = MonotonicMs();
        return true;
    }
    // Static data refreshes neither the position nor the time of the last report, so it does not
    // make a silent target look fresh.
    if (messageId == 5 || messageId == 24) {
        TakeStaticData(report, messageId);
        return true;
    }
    return false;
}

void Target::TakeStaticData(const Target& report, int messageId)
{
    Mmsi = report.Mmsi;
    IsAis = true;
    // The name received also replaces the object's own name, the one drawn on the chart.
    if (report.AisNameValid) {
        AisName = report.AisName;
        AisNameValid = true;
        SetName(QString::fromStdString(AisName));
    }
    if (report.CallSignValid)
        TakeIfAvailable(true, report.CallSign, CallSign, CallSignValid);
    if (report.ShipTypeValid)
        TakeIfAvailable(true, report.ShipType, ShipType, ShipTypeValid);
    // Size, distances and antenna offsets are taken together or not at all; a mix of two reports
    // would put the hull in the wrong place around the antenna.
    if (report.LengthValid && report.BeamValid) {
        Length = report.Length;
        Beam = report.Beam;
        LengthValid = BeamValid = true;
        DimensionA = report.DimensionA;
        DimensionB = report.DimensionB;
        DimensionC = report.DimensionC;
        DimensionD = report.DimensionD;
        AntennaOffsetX = report.AntennaOffsetX;
        AntennaOffsetY = report.AntennaOffsetY;
    }
    // The fields below come only in message 5. Leaving here keeps a message 24 from wiping the
    // arrival time with its defaults.
    if (messageId != 5)
        return;
    if (report.ImoValid)
        TakeIfAvailable(true, report.ImoNumber, ImoNumber, ImoValid);
    if (report.DestinationValid)
        TakeIfAvailable(true, report.Destination, Destination, DestinationValid);
    if (report.DraughtValid)
        TakeIfAvailable(true, report.Draught, Draught, DraughtValid);
    if (report.EpfdTypeValid)
        TakeIfAvailable(true, report.EpfdType, EpfdType, EpfdTypeValid);
    // Copied without a check, so a message 5 that has no arrival time clears the one held before.
    EtaMonth = report.EtaMonth;
    EtaDay = report.EtaDay;
    EtaHour = report.EtaHour;
    EtaMinute = report.EtaMinute;
    EtaValid = report.EtaValid;
}

int Target::GetPointCount() const
{
    return Points.Count();
}

int Target::GetTrailCount() const
{
    // Switching the trail off hides its points without deleting them. GetTrailPoint takes its
    // limit from here and so refuses each index as well.
    return TrailOn ? static_cast<int>(trail.size()) : 0;
}

bool Target::GetTrailPoint(int index, double& latitude, double& longitude) const
{
    if (index < 0 || index >= GetTrailCount())
        return false;
    // Index 0 is the oldest point, since new ones are added at the back.
    const GeoPoint& p = trail[static_cast<std::size_t>(index)];
    latitude = p.Lat.Degrees();
    longitude = p.Lon.Degrees();
    return true;
}

int Target::UpdateTrail(double elapsedSeconds)
{
    GeoPoint position;
    if (!GetPosition(position))
        return 0;
    const double latitude = position.Lat.Degrees();
    const double longitude = position.Lon.Degrees();
    // Recording comes before the trail checks, so a track is recorded even with no trail length
    // set or with the target lying still.
    if (recorder.IsRecording()) {
        QString date;
        QString time;
        // Time 0 means none is set; date and time then go to the recorder as empty texts.
        if (GetTime() != 0.0) {
            const QDateTime stamp = DaysToDateTime(GetTime());
            date = stamp.toString(QStringLiteral("ddMMyyyy"));
            time = stamp.toString(QStringLiteral("hhmmss"));
        }
        // The recorder reads 0 as "no time information" and writes at once:
        // two updates within the same instant are no time passed.
        const double elapsed = std::max(elapsedSeconds, 1e-9);
        // The course is cut to whole degrees, not rounded: 359.9 is recorded as 359.
        recorder.OfferRecord(elapsed, 'T', latitude, longitude, 0.0, date, time,
                             static_cast<int>(std::trunc(Course)), Speed, QStringLiteral(" "));
    }

    if (trailLength <= 0)
        return 0;
    // A target that stayed where its trail ends (a silent one) is settled
    // before the clock is read: a fleet of them costs no call per target.
    if (std::fabs(latitude - lastTrailLatitude) < kTrailSameDegrees &&
        std::fabs(longitude - lastTrailLongitude) < kTrailSameDegrees)
        return 0;
    if (Speed < kTrailMinimumKnots)
        return 0;
    const qint64 now = MonotonicMs();
    // An empty trail takes its first point without waiting. After that, with an interval of 10
    // seconds, 9500 ms is still too early and 10000 ms is enough.
    if (!trail.empty() && static_cast<double>(now - lastTrailMs) / 1000.0 < trailInterval)
        return 0;
    // Makes room before adding: with length 5 and 5 points held, the oldest goes and the new one
    // brings the count back to 5.
    while (static_cast<int>(trail.size()) >= trailLength)
        trail.pop_front();
    trail.push_back(position);
    lastTrailTime = DateTimeToDays(LocalNow());
    lastTrailMs = now;
    // Kept as plain degrees for the comparison that the next call makes before it reads the clock.
    lastTrailLatitude = latitude;
    lastTrailLongitude = longitude;
    return 1;
}

bool Target::DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                        double rotation)
{
    // A target that is hidden or in its dark blink period has nothing to draw, which counts as
    // success; false is left for a drawing that failed.
    if (!IsShownAt(MonotonicMs()))
        return true;
    // The margin of 30 pixels keeps symbols whose centre lies just outside the window but which
    // reach into it.
    if (x < left - 30 || x > right + 30 || y < top - 30 || y > bottom + 30)
        return true;
    // The symbol points along the heading, or the course when none is valid. The vector shows the
    // motion and so follows the course, which can differ in wind or current.
    const double symbolAngle = ScreenAngle(HeadingValid ? Heading : Course, rotation);
    const double vectorAngle = ScreenAngle(Course, rotation);
    // Drawn before the outline, so that the symbol lies on top of its vector.
    if (SpeedValid && CourseValid && !DrawVectorLine(dc, x, y, vectorAngle, rangePixels))
        return false;
    if (!DrawSymbolOutline(dc, x, y, symbolAngle, left, top, right, bottom))
        return false;
    if (ShowName) {
        const double w = SymbolWidth;
        const double h = SymbolHeight;
        // Half the diagonal plus one pixel clears the symbol at any rotation: 12 by 16 gives
        // sqrt(400) / 2 = 10, so the label starts 11 pixels right and down.
        const int d = static_cast<int>(std::floor(std::sqrt(w * w + h * h) / 2.0)) + 1;
        SelectedFont font(dc, ViewFont(12, 0, 800));
        DrawOpaqueLabel(dc, x + d, y + d, GetName().trimmed(), QColor(255, 255, 255));
    }
    return true;
}

bool Target::EditProperties(int)
{
    // Without installed dialogs there is nothing to edit with, and the result is false.
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    return dialogs && dialogs->EditTarget(Handle());
}

bool Target::SaveToFile(const QString& fileName, StagedFiles* staged)
{
    double latitude = 0.0;
    double longitude = 0.0;
    // A target without a position is not saved, as LoadFromFile would refuse a file without
    // coordinates.
    if (!GetPositionDegrees(latitude, longitude))
        return false;
    IniDocument document;
    const auto set = [&](const char* key, const QString& value) {
        document.Set(kSection, QLatin1String(key), value);
    };
    set("Name", GetName());
    set("Comment", GetComment());
    set("Latitude", FormatDecimalText(latitude, 6));
    set("Longitude", FormatDecimalText(longitude, 6));
    set("Autonomous", YesNo(Autonomous));
    set("ProtectedSymbol", YesNo(ProtectedSymbol));
    set("OrientedSymbol", YesNo(OrientedSymbol));
    set("Contact", GetContact());
    set("Symbol", GetSymbolSection());
    set("DateTime", Stamp(GetTime()));
    set("ActivateTime", Stamp(ActivateTime));
    set("Group", QString::number(Group));
    set("Speed", FormatDecimalText(Speed, 6));
    set("Course", FormatDecimalText(Course, 2));
    // The target takes the new file name only after the save succeeded; on failure it keeps its
    // old one.
    if (!SaveObjectFile(fileName, document, staged))
        return false;
    SetFileName(fileName);
    return true;
}

bool Target::LoadFromFile(const QString& fileName)
{
    const auto read = [&](const char* key, int size) {
        return GetPrivateProfileString(kSection, QLatin1String(key), QString(), size, fileName);
    };
    // Fields are replaced while reading, so a load that returns false can leave the target partly
    // changed.
    Name = read("Name", 80);
    TakeComment(read("Comment", 255));
    double latitude = 0.0;
    double longitude = 0.0;
    const QString latitudeText = read("Latitude", 30);
    // A missing coordinate must fail here and not pass as 0, which is a real place.
    if (latitudeText.isEmpty() || !ObjectFileCoordinate(latitudeText, latitude))
        return false;
    const QString longitudeText = read("Longitude", 30);
    if (longitudeText.isEmpty() || !ObjectFileCoordinate(longitudeText, longitude))
        return false;
    // A missing key reads as empty text and so counts as no.
    SetAutonomous(read("Autonomous", 30).startsWith(QLatin1Char('Y')));
    OrientedSymbol = read("OrientedSymbol", 30).startsWith(QLatin1Char('Y'));
    ProtectedSymbol = read("ProtectedSymbol", 30).startsWith(QLatin1Char('Y'));
    Contact = read("Contact", 30);
    // Read with room for far more than three characters, so that the length check below can see a
    // name that is too long.
    const QString symbol = read("Symbol", 30);
    Speed = ObjectFileNumber(read("Speed", 49));
    Course = ObjectFileNumber(read("Course", 49));
    double days = 0.0;
    // A missing or malformed stamp leaves the time the target already has.
    if (ParseStamp(read("ActivateTime", 30), days))
        ActivateTime = days;
    Group = GetPrivateProfileInt(kSection, QStringLiteral("Group"), 0, fileName);
    if (ParseStamp(read("DateTime", 30), days))
        SetTime(days);
    // A section name longer than an object holds names no section we could
    // load: rather no outline than the outline of a cut name.
    if (!symbol.isEmpty() && symbol.size() <= 3)
        LoadSymbolOutline(symbol, AppDir() + QStringLiteral("symbols.ini"));
    FileName = fileName;
    if (!SetPosition(latitude, longitude))
        return false;
    SetFileName(fileName);
    return true;
}

FastLinkedList<Target> TargetList(500);
