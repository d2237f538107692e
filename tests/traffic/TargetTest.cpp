// Targets: trails, visibility, arrival time, files, drawing, and the closest-
// point-of-approach marker.
#include "objects/Track.h"
#include "platform/AppDir.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "traffic/Pma.h"
#include "traffic/Target.h"

#include "ClockDouble.h"
#include "KilledSaves.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so callers check the
// save first. No text mode is asked for, so "\r\n" reaches the byte checks as it is on disk.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fatal assertion needs a void function, and it leaves only this helper, not the test that
// called it. Binary mode and truncation make the file hold exactly the bytes given, even when the
// path was written before.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A target drifting north at a speed, one update a second for a number of updates.
int TrailAfterDrift(double knots, int updates, ClockDouble& clock)
{
    // The numbers after the position are course 0, the speed under test, a trail of at most 50
    // points and an interval of 1 second.
    Target t(QStringLiteral("T1"), QString(), QString(), QString(), 10.0, 20.0, 0.0, knots, 50, 1, 'N');
    t.SetTrailEnabled(true);
    double lat = 10.0;
    for (int i = 0; i < updates; ++i) {
        lat += 0.01; // far more than the trail's "no move" step
        t.SetPosition(lat, 20.0);
        // The clock moves before the update, so each call finds the full 1 second interval gone by
        // and time never holds a point back.
        clock.Advance(1000);
        t.UpdateTrail(1.0);
    }
    return t.GetTrailCount();
}

} // namespace

// The position jumps by 0.01 degree, 0.6 nautical miles, on every update in all three cases, so
// only the speed set on the target can make the difference between 0 and 30 points. The limit lies
// between 0.25 and 0.3 knots. In the last case 80 updates meet a trail length of 50.
TEST(TargetTrail, ATargetMakingNoWayGetsNoTrailPoint)
{
    ClockDouble clock;
    EXPECT_EQ(TrailAfterDrift(0.25, 30, clock), 0);
    EXPECT_EQ(TrailAfterDrift(0.3, 30, clock), 30);
    EXPECT_EQ(TrailAfterDrift(5.0, 80, clock), 50); // the oldest go first
}

TEST(TargetTrail, SteadyTargetKeepsOnePointAndIntervalRunsOnTheMonotonicClock)
{
    ClockDouble clock;
    Target t(QStringLiteral("T1"), QString(), QString(), QString(), 10.0, 20.0, 0.0, 6.0, 10, 30, 'N');
    t.SetTrailEnabled(true);
    // The first point needs no waiting time: the clock has not moved since the target was made.
    EXPECT_EQ(t.UpdateTrail(1.0), 1);
    // An hour passes in steps of a second, 120 times the 30 second interval, but the position
    // stays the same, so time alone must not add a point.
    for (int i = 0; i < 3600; ++i) {
        clock.Advance(1000);
        t.UpdateTrail(1.0);
    }
    EXPECT_EQ(t.GetTrailCount(), 1);
    // Local time put back an hour changes nothing: the interval is measured monotonically.
    clock.SetNow(clock.LocalNow().addSecs(-3600));
    // A tenth of a degree, 6 miles, rules out the "no move" case, and the 30000 ms that follow are
    // exactly one interval.
    t.SetPosition(10.1, 20.0);
    clock.Advance(30000);
    // The result is the number of points this call added, not the trail's length: it is 1 here
    // while the count goes to 2.
    EXPECT_EQ(t.UpdateTrail(30.0), 1);
    EXPECT_EQ(t.GetTrailCount(), 2);
}

TEST(TargetTrail, SettersEmptyTheTrailOnlyWhenTheValueChanges)
{
    ClockDouble clock;
    struct Row {
        int length, interval;
        int kept;
    };
    // Each target starts with length 10 and interval 1. The first row sets those same values and
    // must keep its point; the other two change one value each, so each setter is seen to empty
    // the trail by itself.
    const Row rows[] = {{10, 1, 1}, {11, 1, 0}, {10, 2, 0}};
    for (const Row& r : rows) {
        Target t(QStringLiteral("T"), QString(), QString(), QString(), 10.0, 20.0, 0.0, 6.0, 10, 1, 'N');
        t.SetTrailEnabled(true);
        ASSERT_EQ(t.UpdateTrail(1.0), 1);
        t.SetTrailLength(r.length);
        t.SetTrailInterval(r.interval);
        EXPECT_EQ(t.GetTrailCount(), r.kept) << r.length << " " << r.interval;
    }
    // With the trail off points are still collected, and show when it is on.
    Target t(QStringLiteral("T"), QString(), QString(), QString(), 10.0, 20.0, 0.0, 6.0, 10, 1, 'N');
    // The update reports a point added although the count reads 0 on the next line, because the
    // count hides the points while the trail is off.
    ASSERT_EQ(t.UpdateTrail(1.0), 1);
    EXPECT_EQ(t.GetTrailCount(), 0);
    t.SetTrailEnabled(true);
    EXPECT_EQ(t.GetTrailCount(), 1);
    double lat = 0, lon = 0;
    // With one point the only good index is 0. Index 1, just past the end, and -1 are refused
    // through the return value.
    EXPECT_TRUE(t.GetTrailPoint(0, lat, lon));
    EXPECT_FALSE(t.GetTrailPoint(1, lat, lon));
    EXPECT_FALSE(t.GetTrailPoint(-1, lat, lon));
}

// 2000 updates of 500 ms make 1000 seconds, and a track limited to one record a second must hold
// 1000 records. Writing on every update would give 2000.
TEST(TargetTrail, RecordingAtOneSecondWithUpdatesHalfASecondApartWritesEveryOther)
{
    ClockDouble clock;
    QTemporaryDir dir;
    Target t(QStringLiteral("T1"), QString(), QString(), QString(), 10.0, 20.0, 45.0, 6.0, 50, 1, 'N');
    auto* track = new Track(dir.filePath(QStringLiteral("t1.trk")));
    track->SetTimeInterval(1);
    track->SetCourseDelta(0);
    track->SetDistanceDelta(0.0);
    track->SetAndLogic(false);
    // Far above the 1000 records expected, so the limit on size cannot be what sets the count.
    track->SetMaxRecords(1000000);
    // The target takes over the track here, so the test never deletes it and may use the pointer
    // only while the target lives.
    t.Recorder().Attach(track);
    double lat = 10.0;
    for (int i = 0; i < 2000; ++i) {
        // The target moves a little on every update, so a record left out is due to the time
        // interval and not to a target at rest.
        lat += 0.0001;
        t.SetPosition(lat, 20.0);
        clock.Advance(500);
        t.UpdateTrail(0.5);
    }
    EXPECT_EQ(track->RecordCount(), 1000);
    EXPECT_EQ(t.RecordedTrack(), track); // deleted with the target
}

TEST(TargetVisibility, CodesAndBlinkingByTheClock)
{
    struct Row {
        char code;
        bool visible, blinking;
    };
    // 'N' is shown steadily, 'O' is hidden, and 'P' counts as visible although it blinks.
    const Row rows[] = {{'N', true, false}, {'O', false, false}, {'P', true, true}};
    for (const Row& r : rows) {
        Target t;
        t.SetVisibilityCode(r.code);
        EXPECT_EQ(t.IsVisible(), r.visible) << r.code;
        EXPECT_EQ(t.IsBlinking(), r.blinking) << r.code;
        // An unknown code is tried from all three states. If it fell back to 'N', the 'O' and 'P'
        // rows would show it.
        t.SetVisibilityCode('x'); // changes nothing
        EXPECT_EQ(t.IsVisible(), r.visible);
        EXPECT_EQ(t.IsBlinking(), r.blinking);
    }
    Target t;
    t.SetVisibilityCode('P');
    // The argument is in milliseconds and the samples follow whole seconds, hidden in even ones
    // and shown in odd ones: 2500 lies in second 2 and is hidden, 3999 in second 3 and is shown.
    EXPECT_FALSE(t.IsShownAt(0));
    EXPECT_TRUE(t.IsShownAt(1000));
    EXPECT_FALSE(t.IsShownAt(2500));
    EXPECT_TRUE(t.IsShownAt(3999));
}

TEST(TargetVisibility, ABlinkingTargetShowsInEveryWindowAlikeAndDrawingChangesNothing)
{
    // Counting starts at 0, which puts the first two paintings in the hidden second; advancing
    // 1000 ms brings the shown one.
    ClockDouble clock(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), 0);
    Target t(QStringLiteral("B"), QString(), QString(), QString(), 0.0, 0.0, 0.0, 0.0, 0, 1, 'P');
    t.SetShowName(true);
    // Paints the target on a new white surface each time and counts the pixels that are no longer
    // white. Since nothing is left from an earlier painting, equal counts mean that the two
    // paintings agree. The flush comes before the image is read so that the drawing has reached
    // it.
    const auto inked = [&]() {
        DeviceContext dc(60, 60);
        t.DrawSymbol(dc, 30, 30, 0, 0, 60, 60, 0, 0.0);
        dc.Flush();
        int dark = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                dark += dc.Image()->pixel(x, y) != qRgb(255, 255, 255);
        return dark;
    };
    // Two windows painting at the same instant agree, twice over.
    EXPECT_EQ(inked(), 0);
    EXPECT_EQ(inked(), 0);
    clock.Advance(1000);
    const int shown = inked();
    EXPECT_GT(shown, 0);
    EXPECT_EQ(inked(), shown);
    // Blinking depends on the time alone. Had a painting switched the visible flag to make the
    // blink, four paintings would have disturbed one another.
    EXPECT_TRUE(t.IsVisible());
}

TEST(TargetDrawing, CulledBeyondThirtyPixelsOutsideTheClip)
{
    Target t(QStringLiteral("C"), QString(), QString(), QString(), 0.0, 0.0, 0.0, 0.0, 0, 1, 'N');
    t.SetShowName(true);
    PMA pma;
    // The casts give both objects one pointer type, so the target and the marker go through the
    // same culling check by way of their common base.
    for (GeoObject* object : {static_cast<GeoObject*>(&t), static_cast<GeoObject*>(&pma)}) {
        for (const int dx : {30, 31}) {
            DeviceContext dc(200, 100);
            // The clip starts at x = 100, so the symbol's centre is at 70 in the first round,
            // which is still drawn, and at 69 in the second, which is not.
            object->DrawSymbol(dc, 100 - dx, 50, 100, 0, 200, 100, 0, 0.0);
            dc.Flush();
            bool any = false;
            // Only the columns left of the clip are searched, as that is where the centre lies in
            // both rounds. The search stops at the first pixel with ink.
            for (int y = 0; y < 100 && !any; ++y)
                for (int x = 0; x < 100 && !any; ++x)
                    any = dc.Image()->pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_EQ(any, dx == 30) << dx;
        }
    }
}

TEST(TargetEta, OnlyDatesThatExist)
{
    // The clock stands in 2024, a leap year, which matters to the rows that give year 0, meaning
    // no year of their own.
    ClockDouble clock(QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
    struct Row {
        unsigned year, month, day, hour, minute;
        bool ok;
    };
    // 29 February passes without a year and in 10000, which divides by 400, but not in 2023. The
    // refused rows each break one limit: 31 April, hour 24, minute 60, month 0, day 0 and month
    // 13.
    const Row rows[] = {
        {0, 4, 30, 12, 0, true},   {0, 4, 31, 12, 0, false}, {0, 2, 29, 0, 0, true},   {2023, 2, 29, 0, 0, false},
        {0, 5, 1, 24, 0, false},   {0, 5, 1, 23, 60, false}, {0, 0, 1, 1, 1, false},   {0, 5, 0, 1, 1, false},
        {0, 13, 1, 1, 1, false},   {0, 12, 31, 23, 59, true}, {10000, 2, 29, 1, 1, true},
    };
    for (const Row& r : rows) {
        Target t;
        t.EtaYear = r.year;
        t.EtaMonth = r.month;
        t.EtaDay = r.day;
        t.EtaHour = r.hour;
        t.EtaMinute = r.minute;
        double days = 0.0;
        EXPECT_EQ(t.AisEta(&days), r.ok) << r.year << "-" << r.month << "-" << r.day << " " << r.hour << ":" << r.minute;
        // The result is read only after success. A day or hour that rolled over into the next one
        // would show up here, as both must come back as given.
        if (r.ok) {
            const QDateTime when = DaysToDateTime(days);
            EXPECT_EQ(when.date().day(), static_cast<int>(r.day));
            EXPECT_EQ(when.time().hour(), static_cast<int>(r.hour));
        }
    }
    Target t;
    // A new target has no arrival time, and the caller may pass no place for the result when only
    // the answer matters.
    EXPECT_FALSE(t.AisEta(nullptr));
}

TEST(TargetFile, RoundTripWithStampsAndFlags)
{
    ClockDouble clock;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alvo.trg"));
    // The course has more decimals than the file keeps, while the position has exactly the six
    // that are written. After loading, the course is therefore 123.46 and the position is
    // unchanged.
    Target t(QStringLiteral("ALV1"), QString(), QString(), QString(), -23.123456, -43.654321, 123.456, 7.25, 10,
             1, 'N');
    // The accented letter makes the text encoding part of the round trip.
    t.SetComment(QStringLiteral("contato às 10h"));
    t.SetAutonomous(true);
    t.SetOrientedSymbol(true);
    t.SetProtectedSymbol(false);
    t.SetContact(QStringLiteral("VHF 16"));
    t.Group = 3;
    t.SetTime(DateTimeToDays(QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8))));
    t.ActivateTime = DateTimeToDays(QDateTime(QDate(2024, 3, 5), QTime(7, 0, 0)));
    ASSERT_TRUE(t.SaveToFile(path));
    EXPECT_TRUE(t.IsSaved());
    const QByteArray bytes = ReadAll(path);
    // The stamp is day, month, year, hour, minute and second without separators: 05 03 2024 06 07
    // 08.
    EXPECT_TRUE(bytes.contains("DateTime=05032024060708\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Course=123.46\r\n"));
    EXPECT_TRUE(bytes.contains("Latitude=-23.123456\r\n"));

    Target back;
    ASSERT_TRUE(back.LoadFromFile(path));
    double lat = 0, lon = 0;
    ASSERT_TRUE(back.GetPositionDegrees(lat, lon));
    EXPECT_DOUBLE_EQ(lat, -23.123456);
    EXPECT_DOUBLE_EQ(lon, -43.654321);
    EXPECT_EQ(back.GetName(), QStringLiteral("ALV1"));
    EXPECT_EQ(back.GetComment(), QStringLiteral("contato às 10h"));
    EXPECT_TRUE(back.IsAutonomous());
    EXPECT_EQ(back.GetPositionMode(), 2);
    EXPECT_TRUE(back.IsOrientedSymbol());
    EXPECT_FALSE(back.IsProtectedSymbol());
    EXPECT_EQ(back.GetContact(), QStringLiteral("VHF 16"));
    EXPECT_EQ(back.Group, 3);
    EXPECT_DOUBLE_EQ(back.GetSpeed(), 7.25);
    EXPECT_DOUBLE_EQ(back.GetCourse(), 123.46);
    // The stamp is kept to the second, and the time set above is a whole second, so nothing is
    // lost.
    EXPECT_DOUBLE_EQ(back.GetTime(), t.GetTime());
    EXPECT_DOUBLE_EQ(back.ActivateTime, t.ActivateTime);
    EXPECT_TRUE(back.IsSaved());
}

TEST(TargetFile, ValuesThatDoNotReadLeaveWhatWasThere)
{
    ClockDouble clock;
    QTemporaryDir dir;
    struct Row {
        const char* line;
        bool autonomous;
        bool stampKept;
        bool loads;
    };
    // The third column matters only for the DateTime rows. A stamp must have its full 14 digits
    // and name a real date and time, or the target keeps the time it had, and the file still
    // loads.
    const Row rows[] = {
        {"Autonomous=y", false, false, true},        // only an upper-case Y
        {"DateTime=0503202406", false, true, true},  // 10 characters
        {"DateTime=31022024060708", false, true, true}, // 31 February
        {"DateTime=05032024250708", false, true, true}, // hour 25
        {"DateTime=05032024060708", false, false, true},
        {"Symbol=ABCD", false, true, true},          // a section name no object holds: no outline
    };
    for (const Row& r : rows) {
        const QString path = dir.filePath(QStringLiteral("t.trg"));
        WriteAll(path, QByteArray("[Target]\r\nName=X\r\nLatitude=1.5\r\nLongitude=2.5\r\n") + r.line + "\r\n");
        Target t;
        // Taken before loading, so that a refused stamp can be told by the time being exactly the
        // same as before.
        const double before = t.GetTime();
        EXPECT_EQ(t.LoadFromFile(path), r.loads) << r.line;
        EXPECT_EQ(t.IsAutonomous(), r.autonomous) << r.line;
        if (QByteArray(r.line).startsWith("DateTime")) {
            EXPECT_EQ(t.GetTime() == before, r.stampKept) << r.line;
        }
        if (QByteArray(r.line).startsWith("Symbol")) {
            EXPECT_TRUE(t.GetSymbolSection().isEmpty());
        }
    }
    // Latitude and longitude are both required. A missing, empty or "nan" value makes the whole
    // load fail, unlike the optional values above.
    for (const char* body : {"[Target]\r\nLongitude=2\r\n", "[Target]\r\nLatitude=\r\nLongitude=2\r\n",
                             "[Target]\r\nLatitude=1\r\n", "[Target]\r\nLatitude=nan\r\nLongitude=2\r\n"}) {
        const QString path = dir.filePath(QStringLiteral("bad.trg"));
        WriteAll(path, body);
        Target t;
        EXPECT_FALSE(t.LoadFromFile(path)) << body;
    }
}

TEST(TargetFile, ASaveStoppedHalfwayLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.trg"));
    Target t(QStringLiteral("A"), QString(), QString(), QString(), 1.0, 2.0, 0.0, 0.0, 0, 1, 'N');
    ASSERT_TRUE(t.SaveToFile(path));
    const QByteArray old = ReadAll(path);
    // A save that cannot finish (its folder is gone) must not touch anything.
    Target u(QStringLiteral("B"), QString(), QString(), QString(), 3.0, 4.0, 0.0, 0.0, 0, 1, 'N');
    EXPECT_FALSE(u.SaveToFile(dir.filePath(QStringLiteral("missing/a.trg"))));
    EXPECT_EQ(ReadAll(path), old);
    // Every file in the folder is either the old or a whole new one: no leftovers.
    ASSERT_TRUE(u.SaveToFile(path));
    const QStringList names = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(names, QStringList{QStringLiteral("a.trg")});
    EXPECT_TRUE(ReadAll(path).contains("Longitude=4.000000"));
}

// The two targets differ in every written text and number that is set here, and the long runs of
// 'o' and 'n' make a file mixed from both easy to tell from either whole one.
TEST(TargetFile, ASaveKilledAnywhereLeavesTheOldFileOrTheNewWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k.trg"));
    Target a(QStringLiteral("OLD"), QString(), QString(), QString(), 1.0, 2.0, 10.0, 3.0, 0, 1, 'N');
    a.SetComment(QString(200, QLatin1Char('o')));
    ASSERT_TRUE(a.SaveToFile(path));
    const QByteArray oldBytes = ReadAll(path);
    Target b(QStringLiteral("NEW"), QString(), QString(), QString(), 3.0, 4.0, 20.0, 5.0, 0, 1, 'N');
    b.SetComment(QString(200, QLatin1Char('n')));
    // The new content is saved once under another name, so its exact bytes are known before any
    // save onto the tested path is cut short.
    ASSERT_TRUE(b.SaveToFile(dir.filePath(QStringLiteral("n.trg"))));
    const QByteArray newBytes = ReadAll(dir.filePath(QStringLiteral("n.trg")));
    // The first callback is the save to be interrupted, and the second puts the old target's
    // content back on the same path.
    testsupport::ExpectKilledSavesLeaveOldOrNew(
        path, [&] { b.SaveToFile(path); }, [&] { a.SaveToFile(path); }, oldBytes, newBytes);
}

TEST(Pma, RadiusHoldsStrictlyCloserPositions)
{
    PMA pma;
    pma.SetPosition(10.0, 20.0);
    EXPECT_FALSE(pma.IsRangeShown());
    EXPECT_FALSE(pma.ContainsPosition(10.0, 20.0)); // radius 0 holds nothing
    const GeoPoint centre(10.0, 20.0);
    GeoPoint edge = centre;
    edge.RhumbDestination(1.0, 0.0);
    // The radius is the measured distance to the edge, not the 1.0 used to place it, so the edge
    // lies exactly on the limit and must fall outside. A point 0.99 minutes of latitude north,
    // about 0.99 miles, is inside.
    pma.SetRadius(centre.RhumbDistance(edge));
    EXPECT_TRUE(pma.IsRangeShown());
    EXPECT_DOUBLE_EQ(pma.GetRangeNm(), pma.Radius());
    EXPECT_FALSE(pma.ContainsPosition(edge.Lat.Degrees(), edge.Lon.Degrees()));
    EXPECT_TRUE(pma.ContainsPosition(10.0 + 0.99 / 60.0, 20.0));
}

TEST(Pma, WithoutRadiusDrawsTheMarkAndNoCircle)
{
    PMA pma;
    DeviceContext dc(100, 100);
    // The next to last argument is the circle's radius in pixels, and the result tells whether a
    // circle was drawn: false for 0, true for 30 below. Pixel (50, 20), 30 above the centre, is
    // where that larger circle would pass, so it must stay white here.
    EXPECT_FALSE(pma.DrawSymbol(dc, 50, 50, 0, 0, 100, 100, 0, 0.0));
    dc.Flush();
    EXPECT_EQ(dc.Image()->pixel(45, 50), qRgb(255, 0, 0)); // the 10-pixel circle
    EXPECT_EQ(dc.Image()->pixel(50, 20), qRgb(255, 255, 255));
    DeviceContext with(100, 100);
    EXPECT_TRUE(pma.DrawSymbol(with, 50, 50, 0, 0, 100, 100, 30, 0.0));
}
