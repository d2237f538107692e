// The track properties dialog and the track list: their rules on the
// Hakefjord log as the recorder keeps it, and both windows driven offscreen.
#include "HakefjordTracks.h"
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "ObjectsFixture.h"

#include "geo/Geopoint.h"
#include "geo/LocalPlane.h"
#include "objects/ListPrintForms.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "view/Trackcfg.h"
#include "objects/TrackPointRows.h"
#include "objects/TrackPointsModel.h"
#include "objects/Trackslist.h"
#include "objects/Waypoint.h"
#include "objects/ui/TTrackCfgDlg.h"
#include "objects/ui/TTracksListDlg.h"
#include "platform/AppDir.h"
#include "platform/Numbers.h"
#include "platform/ShellOpen.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#ifdef VELMORA_HAVE_GEOGRAPHICLIB
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/PolygonArea.hpp>
#endif

#include <cmath>
#include <numbers>

namespace {

// Each body is the comma-separated text of one record: date as ddmmyyyy, time as hhmmss, latitude,
// longitude, speed, course, note and, where a test needs it, a depth. Latitudes are degrees,
// minutes and thousandths of a minute, so 2259900S is 22°59.900' S, 0.1 nm north of 2300000S.
void Append(Track& track, const std::vector<const char*>& bodies)
{
    // The bodies go in as they are, malformed ones too, which is how tests get records that do not
    // parse. Keep them to Latin-1, since a character outside it would not survive the conversion.
    for (const char* body : bodies)
        track.AppendRecord('G', QString::fromLatin1(body), false);
}

// The Hakefjord log through the recorder with the default rules (every 5° of
// course or 1 nm): the track a user records without changing anything.
std::unique_ptr<Track> RecordHakefjordDefault(const QTemporaryDir& folder)
{
    const QString nmea = ::testsupport::DataDir(QStringLiteral("nmea/raw"));
    const QString log = QDir(nmea).filePath(QStringLiteral("Hakefjord.log"));
    // A null result means the log is not there. Callers have to check for it and skip or go on
    // without the recorded track.
    if (nmea.isEmpty() || !QFile::exists(log))
        return nullptr;
    auto track = std::make_unique<Track>(folder.filePath(QStringLiteral("HakefjordDefault.trk")));
    // The limit is set far above the number of fixes in the log, so that the whole log stays in
    // one track.
    track->SetMaxRecords(1000000);
    // The recorder is shared by the whole process. The track is attached before the first fix is
    // offered and detached before its file is closed, so that the recorder holds no pointer to it
    // once the caller owns it.
    TrackRecorder.Attach(track.get());
    for (const RmcFix& f : RmcFixes(log, "GP", true))
        TrackRecorder.OfferRecord(f.elapsed, 'G', f.latitude, f.longitude, 0.0, f.date, f.time, f.course, f.speed,
                                  " ");
    TrackRecorder.Detach();
    track->CloseFile();
    return track;
}

// The same track turned about its first record by degrees: positions on a
// local plane, courses with them (so a northerly course crosses 0°).
std::unique_ptr<Track> Turned(const Track& track, double degrees)
{
    // The source track must have at least one record, because the first one is the pivot and is
    // read without a null check.
    auto turned = std::make_unique<Track>();
    const TrackRecord* first = track.Record(0);
    const double lat0 = first->latitude, lon0 = first->longitude;
    // A degree of longitude is shorter than one of latitude by the cosine of the latitude. Scaling
    // by k puts both axes in the same unit before turning, and dividing by k afterwards brings the
    // longitude back.
    const double k = std::cos(lat0 * std::numbers::pi / 180.0);
    // Compass angles grow clockwise while the rotation formula turns counterclockwise, hence the
    // minus sign. With 90 degrees a point due north, x 0 and y 1, comes out at x 1 and y 0, due
    // east, just as course 0 becomes 90.
    const double a = -degrees * std::numbers::pi / 180.0;
    for (int i = 0; i < track.RecordCount(); ++i) {
        char kind = 0;
        QString date, time, text;
        double lat = 0, lon = 0, speed = 0, course = 0;
        // Records that do not parse are left out, so the turned track can be shorter than its
        // source.
        if (!track.ParseRecord(i, kind, date, time, lat, lon, speed, course, text))
            continue;
        const double x = (lon - lon0) * k, y = lat - lat0;
        const double xr = x * std::cos(a) - y * std::sin(a), yr = x * std::sin(a) + y * std::cos(a);
        // Adding 720 keeps the argument of fmod positive for negative turns, since fmod keeps the
        // sign of its argument. Course 10 turned by -27 gives 703, then 343. The cast drops any
        // fraction of a degree.
        const int c = static_cast<int>(std::fmod(course + degrees + 720.0, 360.0));
        turned->AppendRecord(kind, Track::BuildRecordBody(date, time, lat0 + yr, lon0 + xr / k, speed, c, text, false, 0),
                             false);
    }
    return turned;
}

// Shared ground for the tests: fixed display settings, a temporary application folder, a second
// folder for files the tests write, and a canvas. The object lists are global, so each test starts
// from what the previous TearDown left.
class TrackDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The labels and factors below decide the exact texts the tests expect. With both factors
        // at 1 and no declination, nautical miles, knots and true courses are shown unconverted.
        SetAppDir(data.path());
        Settings.DistancesDecPlaces = 3;
        Settings.DistanceUnitLabel = "M";
        Settings.SpeedUnitLabel = "nós";
        Settings.CourseRefLabel = "T";
        Settings.DistanceFactor = 1.0;
        Settings.SpeedFactor = 1.0;
        Settings.MagneticDeclination = 0.0;
        Settings.TrackRouteWptDist = 1.0;
        Settings.TrackRouteWptVar = 5;
    }
    void TearDown() override
    {
        // This runs before the fixture's members are destroyed, so the canvas and both temporary
        // folders still exist while the lists are emptied.
        testsupport::EmptyObjectLists();
        // The folder behind the application path is deleted together with the fixture, so the path
        // is cleared first.
        SetAppDir(QString());
    }

    DefaultObjectSettings settings;
    QTemporaryDir data;
    QTemporaryDir folder;
    ViewServices services;
    // The canvas is built on services, which therefore has to be declared before it and is
    // destroyed after it.
    GeoCanvas canvas{services};
};

// Takes the place of the system's opener for as long as it lives, so a test can check which files
// would have been opened without starting a program. The destructor puts the previous opener back,
// so several of these must end in reverse order of creation.
struct OpenerFake final : ShellOpener {
    OpenerFake() : previous(SetShellOpener(this)) {}
    ~OpenerFake() override { SetShellOpener(previous); }
    bool Open(const QString& path) override
    {
        opened.append(path);
        return true;
    }
    ShellOpener* previous;
    QStringList opened;
};

} // namespace

// Checks the totals line of the recorded log under three default locales, and its distance against
// GeographicLib when that is built in.
TEST_F(TrackDialogs, HakefjordTotalsInEveryLocale)
{
    struct Case {
        int interval;
        int records;
        const char* totals;
    };
    // The speed follows from distance over time: 1.714 nm in 21 min 54 s, or 0.365 h, is 4.696 and
    // shows as 4.7. The second row gives 1.738 / 0.3656 = 4.75, shown as 4.8.
    const Case cases[] = {{10, 132, "1.714 M - 21:54s - 4.7 nós - 026° T"},
                          {0, 658, "1.738 M - 21:56s - 4.8 nós - 026° T"}};
    for (const Case& c : cases) {
        const std::unique_ptr<Track> track = RecordHakefjord(folder, c.interval);
        if (!track)
            GTEST_SKIP() << "Hakefjord.log absent";
        ASSERT_EQ(track->RecordCount(), c.records);
        // Later tests in this process must still see the user's locale.
        const QLocale users;
        // Keep the checks in this loop to EXPECT. A failing ASSERT would return from the test
        // before the default locale is restored. The expected text is built after the locale is
        // set, so both sides are made under the same one.
        for (const char* locale : {"C", "en_US.UTF-8", "pt_BR.UTF-8"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
            EXPECT_EQ(TrackTotalsOf(*track).text, DisplayDecimalPoint(QString::fromUtf8(c.totals))) << locale;
        }
        QLocale::setDefault(users);
#ifdef VELMORA_HAVE_GEOGRAPHICLIB
        // A sphere of radius 10800/π has a half circumference of 10800, which is 180° times 60.
        // One minute of arc is then one unit, and lengths come out directly in nautical miles.
        const GeographicLib::Geodesic sphere(10800.0 / std::numbers::pi, 0.0);
        // The second argument asks for an open line, so no closing leg from the last point to the
        // first is added to the length.
        GeographicLib::PolygonArea line(sphere, true);
        for (int i = 0; i < track->RecordCount(); ++i)
            line.AddPoint(track->Record(i)->latitude, track->Record(i)->longitude);
        double length = 0, area = 0;
        line.Compute(false, true, length, area);
        // The tolerance is 0.05 percent of the length, a little under 0.001 nm for this track.
        EXPECT_NEAR(TrackTotalsOf(*track).distanceNm, length, length * 0.0005);
#endif
    }
}

// Covers the totals that cannot be worked out. Each missing part shows as a question mark on its
// own, so a known distance is still displayed when time or speed is not.
TEST_F(TrackDialogs, TotalsOfShortAndUndatedTracks)
{
    struct Case {
        std::vector<const char*> bodies;
        const char* totals;
    };
    // The records carry a speed of 5.00, yet the one-minute cases expect 6.0, because 0.1 nm in 60
    // s is 6 knots. The totals come from positions and times, not from the recorded speed.
    const std::vector<Case> cases = {
        {{}, "0.000 M - ? - ? - ?"},
        {{"13122026,080000,2300000S,04300000W,5.00,000, "}, "0.000 M - ? - ? - ?"},
        // one minute apart, 0.1 nm north: 6 knots
        {{"13122026,080000,2300000S,04300000W,5.00,000, ", "13122026,080100,2259900S,04300000W,5.00,000, "},
         "0.100 M - 01:00s - 6.0 nós - 000° T"},
        // over midnight into the next month
        {{"31052026,235930,2300000S,04300000W,5.00,000, ", "01062026,000030,2259900S,04300000W,5.00,000, "},
         "0.100 M - 01:00s - 6.0 nós - 000° T"},
        // the same second: no speed
        {{"13122026,080000,2300000S,04300000W,5.00,000, ", "13122026,080000,2259900S,04300000W,5.00,000, "},
         "0.100 M - 0 s - ? - 000° T"},
        // a date of one character is no date
        {{"1,2230500,2300000S,04300000W,1,1, ", "13122026,080000,2259900S,04300000W,5.00,000, "},
         "0.100 M - ? - ? - ?"},
    };
    for (const Case& c : cases) {
        Track track;
        Append(track, c.bodies);
        // The locale is whatever the process has, so the expected text is given the matching
        // decimal point first. The number of bodies is printed only to help find the failing case.
        EXPECT_EQ(TrackTotalsOf(track).text, DisplayDecimalPoint(QString::fromUtf8(c.totals))) << c.bodies.size();
    }
}

TEST_F(TrackDialogs, CourseChangesAreFoldedAcrossNorth)
{
    // A change above 180° is taken the other way round: 358 to 2 differs by 356 and counts as 4,
    // and 10 to 200 differs by 190 and counts as 170. Fractions are cut off rather than rounded,
    // so 18.4 gives 18 and 5.9 gives 5.
    const struct {
        double from, to;
        int change;
    } cases[] = {{358, 2, 4}, {2, 358, 4}, {350.6, 9.0, 18}, {0, 180, 180}, {10, 200, 170}, {90, 95.9, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(CourseChangeDegrees(c.from, c.to), c.change) << c.from << " " << c.to;
}

// Plans routes for the same log recorded under three rules. The number of waypoints must not
// depend on which way the track points.
TEST_F(TrackDialogs, HakefjordRoutesStraightAndTurned)
{
    std::unique_ptr<Track> tracks[] = {RecordHakefjordDefault(folder), RecordHakefjord(folder, 10),
                                       RecordHakefjord(folder, 0)};
    // Checking the first track is enough, since all three are read from the same log.
    if (!tracks[0])
        GTEST_SKIP() << "Hakefjord.log absent";
    const size_t expected[] = {4, 9, 15};
    for (int i = 0; i < 3; ++i) {
        const std::vector<TrackRouteWaypoint> plan = TrackRoutePlan(*tracks[i], 1.0, 5);
        EXPECT_EQ(plan.size(), expected[i]) << i;
        // The log runs at about 026° overall, so turning it by -27° puts it close to north, where
        // courses jump between 359 and 0. A plan that compared raw courses would see large changes
        // there and add waypoints.
        EXPECT_EQ(TrackRoutePlan(*Turned(*tracks[i], -27.0), 1.0, 5).size(), expected[i]) << i;
        ASSERT_FALSE(plan.empty());
        EXPECT_EQ(plan.front().name, QStringLiteral("001"));
        // Names count from 001 without gaps, so the last one equals the number of waypoints, such
        // as 015 for the third track.
        EXPECT_EQ(plan.back().name, QString::asprintf("%03d", static_cast<int>(expected[i])));
    }
}

// A single record still makes a route of two separate waypoints, while a track whose first record
// does not parse makes none and leaves both lists as they were.
TEST_F(TrackDialogs, RouteFromOneRecordAndFromNone)
{
    Track one;
    Append(one, {"13122026,080000,2300000S,04300000W,5.00,000, "});
    ASSERT_TRUE(MakeRouteFromTrack(canvas, one, QStringLiteral("Um")));
    ASSERT_EQ(RouteList.Count(), 1);
    Route* route = RouteList.GetAt(0);
    EXPECT_EQ(route->GetName(), QStringLiteral("Um"));
    ASSERT_EQ(route->WaypointCount(), 2);
    EXPECT_EQ(route->WaypointAt(0)->GetName(), QStringLiteral("001"));
    EXPECT_EQ(route->WaypointAt(1)->GetName(), QStringLiteral("002"));
    EXPECT_NE(route->WaypointAt(0), route->WaypointAt(1));

    Track broken;
    Append(broken, {"13122026,080000", "13122026,080000,2300000S,04300000W,5.00,000, "});
    int seen = -1;
    // The callback has already been called with 0 when the route is refused. The counts checked
    // below are those left by the first route, so the failed call added neither a route nor stray
    // waypoints.
    EXPECT_FALSE(MakeRouteFromTrack(canvas, broken, QStringLiteral("X"), [&](int p) { seen = p; }));
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(RouteList.Count(), 1);
    EXPECT_EQ(WaypointList.Count(), 2);
}

// Apply writes a field back when its text differs from the text shown at opening and reads as a
// usable value. Otherwise the track keeps what it had.
TEST_F(TrackDialogs, OkWritesBackOnlyWhatWasEdited)
{
    // Without decimals 0.05 is shown as "0 M". Writing that text back unasked would turn the
    // track's distance rule into 0.
    Settings.DistancesDecPlaces = 0;
    struct Case {
        const char* distance; // typed; null: left as shown
        const char* maxRecords;
        double distanceNm;
        int records;
    };
    // A comma or a point is taken as the decimal separator, and a unit may follow. In the count
    // the minus sign is dropped, so "-40 pts" gives 40. A negative distance, a zero count or plain
    // letters leave the old value in place.
    const Case cases[] = {
        {nullptr, nullptr, 0.05, 1000}, // "0 M" shown, 0.05 kept
        {"0,05", nullptr, 0.05, 1000},
        {"2.5 M", "-40 pts", 2.5, 40},
        {"abc", "abc", 0.05, 1000},
        {"-1", "0 pts", 0.05, 1000},
    };
    for (const Case& c : cases) {
        Track track;
        track.SetDistanceDelta(0.05);
        track.SetMaxRecords(1000);
        const TrackCfgEdit edit(&track);
        EXPECT_EQ(edit.Opened().distance, QStringLiteral("0 M"));
        TrackCfgFields typed = edit.Opened();
        if (c.distance)
            typed.distance = QString::fromLatin1(c.distance);
        if (c.maxRecords)
            typed.maxRecords = QString::fromLatin1(c.maxRecords);
        edit.Apply(track, typed);
        EXPECT_DOUBLE_EQ(track.DistanceDelta(), c.distanceNm) << (c.distance ? c.distance : "-");
        EXPECT_EQ(track.MaxRecords(), c.records) << (c.maxRecords ? c.maxRecords : "-");
    }
}

// Refusal returns the message for an entry that does not read as a whole, or an empty string when
// all fields can be taken. It is stricter than Apply, which passes over such entries silently.
TEST_F(TrackDialogs, OkRefusesANumberFieldThatDoesNotReadWhole)
{
    Track track;
    track.SetTimeInterval(10);
    track.SetMaxRecords(1000);
    const TrackCfgEdit edit(&track);
    const QString bad = QStringLiteral(" não é um número (vírgula ou ponto como separador decimal).");
    struct Case {
        QString TrackCfgFields::*field;
        const char* text;
        QString why; // empty: taken
    };
    // Each field accepts its own unit, with or without a space. "15 T" is refused because the
    // course change is in degrees, and "1,5 s" because the interval is a whole number. A negative
    // distance has its own message, while a zero count gets the general one.
    const Case cases[] = {
        {&TrackCfgFields::interval, "30 s", {}},
        {&TrackCfgFields::interval, "30s", {}},
        {&TrackCfgFields::interval, "5x", QStringLiteral("Intervalo: \"5x\"") + bad},
        {&TrackCfgFields::interval, "1,5 s", QStringLiteral("Intervalo: \"1,5 s\"") + bad},
        {&TrackCfgFields::courseChange, "15 °", {}},
        {&TrackCfgFields::courseChange, "15 T", QStringLiteral("Var.Rumo: \"15 T\"") + bad},
        {&TrackCfgFields::distance, "0,2 M", {}},
        {&TrackCfgFields::distance, "0.2x", QStringLiteral("Var.Distância: \"0.2x\"") + bad},
        {&TrackCfgFields::distance, "-1", QStringLiteral("Var.Distância: a distância não pode ser negativa.")},
        {&TrackCfgFields::maxRecords, "500 pts", {}},
        {&TrackCfgFields::maxRecords, "0", QStringLiteral("Novo arquivo a cada: \"0\"") + bad},
        {&TrackCfgFields::maxRecords, "500 ptsx", QStringLiteral("Novo arquivo a cada: \"500 ptsx\"") + bad},
    };
    for (const Case& c : cases) {
        TrackCfgFields typed = edit.Opened();
        // One field is changed at a time and the rest stay as opened, so the message can only come
        // from that field. The text is read as UTF-8 because the degree sign takes two bytes.
        typed.*c.field = QString::fromUtf8(c.text);
        EXPECT_EQ(edit.Refusal(typed), c.why) << c.text;
    }
    EXPECT_EQ(edit.Refusal(edit.Opened()), QString()) << "the fields as opened read";
    TrackCfgFields shown = edit.Opened();
    // The count of last points is read only while its box is ticked. The same unreadable text is
    // refused here and ignored once shownOnly is false.
    shown.shownOnly = true;
    shown.shownCount = QStringLiteral("abc");
    EXPECT_EQ(edit.Refusal(shown), QStringLiteral("Exibir somente últimos: \"abc\"") + bad);
    shown.shownOnly = false;
    EXPECT_EQ(edit.Refusal(shown), QString()) << "a count not asked for is not read";
}

TEST_F(TrackDialogs, SoundingsNeverTakenAreNotExported)
{
    // what the recorder writes without a sounder
    Track track;
    // A depth that is not a number is stored as a dash, which keeps the field present but makes
    // RecordDepth fail instead of returning a false zero.
    track.AppendRecord('G', Track::BuildRecordBody(QStringLiteral("13122026"), QStringLiteral("080000"), -23.0, -43.0,
                                                   5.0, 10, QStringLiteral(" "), true, std::nan("")),
                       false);
    track.AppendRecord('G', Track::BuildRecordBody(QStringLiteral("13122026"), QStringLiteral("080001"), -23.001,
                                                   -43.0, 5.0, 10, QStringLiteral(" "), true, 12.5),
                       false);
    Append(track, {"13122026,080002,2300100S,04300000W,5.00,010, ,abc"});
    EXPECT_TRUE(track.RecordAt(0).endsWith(QStringLiteral(",-")));
    double depth = 0;
    EXPECT_FALSE(track.RecordDepth(0, depth));
    EXPECT_FALSE(track.RecordDepth(2, depth));
    ASSERT_TRUE(track.RecordDepth(1, depth));
    EXPECT_DOUBLE_EQ(depth, 12.5);
    // Of the three records only the middle one has a depth that reads, so the export holds one
    // line: latitude, longitude and depth. In the file the line ends with a carriage return and a
    // line feed.
    EXPECT_EQ(TrackXyzLines(track), QStringList{QStringLiteral("-23.001000,-43.000000,12.50")});
    const QString path = folder.filePath(QStringLiteral("t.xyz"));
    QString error;
    ASSERT_TRUE(SaveTrackXyz(track, path, error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), QByteArray("-23.001000,-43.000000,12.50\r\n"));
}

TEST_F(TrackDialogs, RenameKeepsToTheTracksFolder)
{
    const QString tracks = TrackDataFolder(QStringLiteral("Tracks"));
    Track track(tracks + QStringLiteral("/a.trk"));
    Append(track, {"13122026,080000,2300000S,04300000W,5.00,000, "});
    // Renaming to the name the file already has succeeds and changes nothing.
    EXPECT_TRUE(RenameTrackFile(track, QStringLiteral("a")));
    EXPECT_EQ(QFileInfo(track.GetFileName()).fileName(), QStringLiteral("a.trk"));
    // Folder parts in the typed name must not move the file out of the tracks folder. The old file
    // must also be gone, which shows a move and not a copy.
    ASSERT_TRUE(RenameTrackFile(track, QStringLiteral("../x")));
    EXPECT_EQ(QFileInfo(track.GetFileName()).absolutePath(), QFileInfo(tracks).absoluteFilePath());
    EXPECT_FALSE(QFile::exists(tracks + QStringLiteral("/a.trk")));
    // An empty name still produces a usable file name, not a bare extension.
    ASSERT_TRUE(RenameTrackFile(track, QString()));
    EXPECT_EQ(QFileInfo(track.GetFileName()).absolutePath(), QFileInfo(tracks).absoluteFilePath());
    EXPECT_NE(QFileInfo(track.GetFileName()).fileName(), QStringLiteral(".trk"));
}

TEST_F(TrackDialogs, ListRowsAndTheModelsWidths)
{
    Track track;
    track.SetName(QStringLiteral("Ida"));
    Append(track, {"13122026,080000,2300000S,04300000W,5.00,000, ", "1,2230500S,2300000S,04300000W,1,1, ",
                   "14122026,093015,2259000S,04300000W,5.00,000, "});
    // The row takes its start from the first record and its end from the last. The middle record,
    // whose date does not read, counts towards the 3 but shows nowhere else.
    EXPECT_EQ(TrackListRow(track), (QStringList{"Ida", "13/12/2026", "08:00:00", "14/12/2026", "09:30:15", "3", ""}));
    Track empty;
    EXPECT_EQ(TrackListRow(empty), (QStringList{"", "", "", "", "", "0", ""}));

    TrackPointsModel model(track);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), QStringLiteral("14/12/2026"));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QString());
    const QFontMetrics metrics{QFont()};
    const std::vector<int> widths = model.ColumnWidths(metrics);
    ASSERT_EQ(widths.size(), 10u);
    // A column is as wide as its widest text plus one X as margin. None of these records has a
    // depth, so the last column gets its width from the heading alone.
    EXPECT_EQ(widths[2], metrics.horizontalAdvance(QStringLiteral("14/12/2026X")));
    EXPECT_EQ(widths[9], metrics.horizontalAdvance(QStringLiteral("ProfundidadeX")));
}

namespace {

// Each column's widest text of every cell, as a grid measuring them all.
std::vector<int> EveryCellWidths(const Track& track, const QFontMetrics& metrics)
{
    std::vector<int> widths(10, 0);
    const QStringList headers = TrackPointHeaders();
    for (int c = 0; c < 10; ++c)
        widths[c] = metrics.horizontalAdvance(headers[c] + QLatin1Char('X'));
    for (int r = 0; r < track.RecordCount(); ++r) {
        const QStringList row = TrackPointRow(track, r);
        for (int c = 0; c < 10; ++c)
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(row[c] + QLatin1Char('X')));
    }
    return widths;
}

} // namespace

// The widths from the candidate rows are those of measuring every cell: on
// the recorded Hakefjord track, and on records whose longest texts hide among
// short ones (a negative or three-digit speed, a long note, another kind
// letter or hemisphere, a depth missing or deep, a longer year, rows that do
// not parse, a copy that keeps text bytes as they are).
TEST_F(TrackDialogs, ColumnWidthsAreThoseOfEveryCell)
{
    const QFontMetrics metrics{QFont()};
    std::vector<std::unique_ptr<Track>> tracks;
    // The recorded track is an extra here. Without the log the test still runs on the track made
    // below.
    if (auto hakefjord = RecordHakefjordDefault(folder))
        tracks.push_back(std::move(hakefjord));
    auto made = std::make_unique<Track>();
    made->SetHasDepth(true);
    // Three hundred short, nearly equal rows form the crowd in which the odd rows have to be
    // found. The seconds are padded to two digits, so i = 7 gives 080007.
    for (int i = 0; i < 300; ++i)
        made->AppendRecord('G', QStringLiteral("13122026,0800%1,2300000S,04300000W,5.00,010, ,2.5").arg(i % 60, 2, 10, QLatin1Char('0')), false);
    const char* odd[] = {
        "13122026,080000,2300000S,04300000W,-12.00,000, ,1.0",
        "13122026,080000,2300000S,04300000W,123.45,359, ,1.0",
        "13122026,080000,2300000N,17900000E,5.00,000,Boia apagada perto da laje,1.0",
        "13122026,080000,2300000S,04300000W,5.00,000, ,-",
        "13122026,080000,2300000S,04300000W,5.00,000, ,1234.5",
        "1312202600,080000,2300000S,04300000W,5.00,000, ,1.0",
        "1,2,2230500S,04310250W,1,1, ",
        "13122026,080000,bad,04300000W,5.00,000,uma nota muito mais longa que todas as outras",
    };
    for (const char* body : odd)
        made->AppendRecord('G', QString::fromLatin1(body), false);
    // This record is added on its own because the euro sign is outside Latin-1 and would be lost
    // in the loop above.
    made->AppendRecord('W', QStringLiteral("13122026,080000,2300000S,04300000W,5.00,000,Ré € °,1.0"), false);
    tracks.push_back(std::move(made));
    for (const auto& track : tracks) {
        TrackPointsModel model(*track);
        ASSERT_EQ(model.rowCount(), track->RecordCount());
        // The model measures its own copy of the records. Checking the copy first means that a
        // width mismatch below points to the measuring and not to the copying.
        for (int r = 0; r < track->RecordCount(); ++r)
            ASSERT_EQ(model.Records().RecordAt(r), track->RecordAt(r)) << r;
        EXPECT_EQ(model.ColumnWidths(metrics), EveryCellWidths(*track, metrics)) << track->RecordCount();
    }
}

// ---- the windows

TEST_F(TrackDialogs, PropertiesOkRefusesADistanceThatDoesNotReadWhole)
{
    // The double has to be in place before the first click, as the refusal is shown through the
    // message service.
    MessagesDouble messages;
    auto* track = new Track();
    track->SetName(QStringLiteral("Ida"));
    track->SetDistanceDelta(0.5);
    TrackList.Append(track);
    TTrackCfgDlg dialog(nullptr, -1, track);
    dialog.Edit1->setText(QStringLiteral("Volta"));
    dialog.Edit4->setText(QStringLiteral("5x"));
    dialog.Button2->click();
    // The result is 0 before the dialog has been accepted too, so this shows that OK did not go
    // through. The name was valid, but it is not written either, because all entries are checked
    // before the first one is applied.
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text,
              QStringLiteral("Var.Distância: \"5x\" não é um número (vírgula ou ponto como separador decimal)."));
    EXPECT_EQ(track->DistanceDelta(), 0.5);
    EXPECT_EQ(track->GetName(), QStringLiteral("Ida")) << "nothing changes until the entry reads";
    dialog.Edit4->setText(QStringLiteral("5"));
    dialog.Button2->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(track->GetName(), QStringLiteral("Volta"));
}

TEST_F(TrackDialogs, PropertiesCouplingsAndOk)
{
    auto* track = new Track();
    track->SetName(QStringLiteral("Ida"));
    track->SetPenWidth(3);
    // A count of 0 stands for all points, so the box starts unticked and its field disabled.
    track->SetShownCount(0);
    Append(*track, {"13122026,080000,2300000S,04300000W,5.00,000, ", "13122026,080100,2259900S,04300000W,5.00,000, "});
    TrackList.Append(track);
    TTrackCfgDlg dialog(nullptr, -1, track);
    EXPECT_EQ(dialog.Edit5->text(), DisplayDecimalPoint(QStringLiteral("0.100 M - 01:00s - 6.0 nós - 000° T")));
    EXPECT_FALSE(dialog.CheckBox1->isChecked());
    EXPECT_FALSE(dialog.Edit6->isEnabled());
    EXPECT_EQ(dialog.StringGrid1->currentIndex().row(), 1);
    // The width list starts at 1, so width 3 is row 2, and row 4 chosen below is written back as
    // 5.
    EXPECT_EQ(dialog.ListBox3->currentRow(), 2);
    // Changing the row from code is not a click, so the handler is called by hand. Choosing
    // another line style sets the width back to the first row, and choosing a width sets the style
    // back to the first row.
    dialog.ListBox2->setCurrentRow(1);
    dialog.ListBox2Click();
    EXPECT_EQ(dialog.ListBox3->currentRow(), 0);
    dialog.ListBox3->setCurrentRow(4);
    dialog.ListBox3Click();
    EXPECT_EQ(dialog.ListBox2->currentRow(), 0);
    // The characters are typed as key presses so that the field's own filtering takes part. The
    // angle brackets are dropped and only the x is added.
    QTest::keyClicks(dialog.Edit1, QStringLiteral("<x>"));
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("Idax"));
    dialog.CheckBox1->click();
    EXPECT_TRUE(dialog.Edit6->isEnabled());
    dialog.Edit6->setText(QStringLiteral("50 pts"));
    dialog.Button2->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(track->GetName(), QStringLiteral("Idax"));
    EXPECT_EQ(track->PenWidth(), 5);
    EXPECT_EQ(track->PenStyle(), 0);
    EXPECT_EQ(track->ShownCount(), 50);
}

// The record format page is never shown: OK gives each track back the format
// it came with, with or without depths, even after other fields changed.
TEST_F(TrackDialogs, PropertiesOkKeepsTheRecordFormat)
{
    for (const bool depth : {false, true}) {
        auto* track = new Track();
        track->SetHasDepth(depth);
        Append(*track, {"13122026,080000,2300000S,04300000W,5.00,000, ,12.5"});
        TrackList.Append(track);
        TTrackCfgDlg dialog(nullptr, -1, track);
        // The page is hidden but its radio buttons are still read on OK. They must therefore be
        // set from the track at opening, or OK would change the format unnoticed.
        EXPECT_FALSE(dialog.PageControl1->isTabVisible(dialog.PageControl1->indexOf(dialog.TabSheet3)));
        EXPECT_EQ(dialog.RadioGroup2->checkedId(), depth ? 1 : 0);
        EXPECT_EQ(dialog.Button6->isEnabled(), depth);
        dialog.Edit1->setText(QStringLiteral("Outro"));
        dialog.Button2->click();
        EXPECT_EQ(dialog.result(), 1);
        EXPECT_EQ(track->HasDepth(), depth ? 1 : 0);
        EXPECT_EQ(track->GetName(), QStringLiteral("Outro"));
    }
    // the format, chosen, is written back; a format of neither kind stays
    Track track;
    track.SetHasDepth(false);
    const TrackCfgEdit edit(&track);
    TrackCfgFields typed = edit.Opened();
    typed.format = 1;
    edit.Apply(track, typed);
    EXPECT_EQ(track.HasDepth(), 1);
    // Only 0 and 1 are formats. Any other value, such as a group with no button checked might
    // give, leaves the track as it is.
    typed.format = 7;
    edit.Apply(track, typed);
    EXPECT_EQ(track.HasDepth(), 1);
}

TEST_F(TrackDialogs, PropertiesCloseBoxCancelsAndSameNameRenames)
{
    MessagesDouble messages;
    const QString path = TrackDataFolder(QStringLiteral("Tracks")) + QStringLiteral("/Ida.trk");
    auto* track = new Track(path);
    track->SetName(QStringLiteral("Ida"));
    TrackList.Append(track);
    TTrackCfgDlg dialog(nullptr, 0, track);
    // With the name unchanged the rename button neither asks nor touches the file.
    dialog.Button4->click();
    EXPECT_TRUE(messages.Questions().isEmpty());
    EXPECT_EQ(track->GetFileName(), path);
    dialog.Edit1->setText(QStringLiteral("Volta"));
    dialog.Edit2->setText(QStringLiteral("99 s"));
    // The rename takes effect at once on the file and is shown in the memo, while the name and
    // interval typed here wait for OK.
    dialog.Button4->click();
    EXPECT_TRUE(track->GetFileName().endsWith(QStringLiteral("/Volta.trk")));
    EXPECT_EQ(dialog.Memo1->toPlainText(), track->GetFileName());
    // The window has to be really on screen so that close() takes the same path as the user's
    // close box.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.close();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(track->GetName(), QStringLiteral("Ida"));
    EXPECT_NE(track->TimeInterval(), 99);
    EXPECT_TRUE(QFile::exists(track->GetFileName())); // the rename stays
}

TEST_F(TrackDialogs, PropertiesRouteXyzAndPrintFromTheSnapshot)
{
    OpenerFake opener;
    auto* track = new Track();
    track->SetName(QStringLiteral("Ida"));
    track->SetHasDepth(true);
    Append(*track, {"13122026,080000,2300000S,04300000W,5.00,000, ,4.20",
                    "13122026,080100,2258000S,04300000W,5.00,000, ,-"});
    TrackList.Append(track);
    TTrackCfgDlg dialog(nullptr, 0, track);
    // Added after the dialog took its copy. The depth of 3.00 must be absent from the exported
    // file below.
    track->AppendRecord('G', QStringLiteral("13122026,080200,2257000S,04300000W,5.00,000, ,3.00"), false);
    EXPECT_TRUE(dialog.Button6->isEnabled());
    dialog.Button5->click(); // no chart view: nothing
    EXPECT_EQ(RouteList.Count(), 0);
    dialog.RouteCanvas = &canvas;
    dialog.Button5->click();
    ASSERT_EQ(RouteList.Count(), 1);
    EXPECT_EQ(RouteList.GetAt(0)->WaypointCount(), 2);
    int printedRows = 0;
    QString title;
    dialog.Print = [&](const ListPrintGrid& grid, const QString& t) {
        printedRows = static_cast<int>(grid.rows.size());
        title = t;
        return true;
    };
    dialog.Button3->click();
    EXPECT_EQ(printedRows, 3);
    EXPECT_EQ(title, QStringLiteral("Ida"));
    // The dialog proposes the XYZ folder. The name returned here has no extension, so the .xyz in
    // the checks below is added by the dialog.
    dialog.SaveXyzFileName = [&](const QString& f) {
        EXPECT_TRUE(f.endsWith(QStringLiteral("/XYZ")));
        return folder.filePath(QStringLiteral("ida"));
    };
    dialog.Button6->click();
    // The second record's dash is skipped and the late record is not in the copy, which leaves one
    // line.
    EXPECT_EQ(ReadBytes(folder.filePath(QStringLiteral("ida.xyz"))), QByteArray("-23.000000,-43.000000,4.20\r\n"));
    EXPECT_EQ(opener.opened, QStringList{folder.filePath(QStringLiteral("ida.xyz"))});
}

TEST_F(TrackDialogs, PropertiesCloseWhenTheTrackGoes)
{
    auto* track = new Track();
    Append(*track, {"13122026,080000,2300000S,04300000W,5.00,000, "});
    TrackList.Append(track);
    TTrackCfgDlg dialog(nullptr, -1, track);
    dialog.show();
    // From here on the track pointer must not be used. The dialog has to notice the removal by
    // itself.
    ASSERT_TRUE(canvas.RemoveTrack(0));
    // Closing may need the event loop, so the test lets events run for up to five seconds instead
    // of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000));
    EXPECT_EQ(dialog.result(), 0);
    // every control acts on nothing now
    dialog.RouteCanvas = &canvas;
    dialog.Button4->click();
    dialog.Button5->click();
    dialog.Button2Click();
    EXPECT_EQ(RouteList.Count(), 0);
    // The dialog's own copy of the points outlives the track.
    EXPECT_EQ(dialog.Points().rowCount(), 1);
}

namespace {
// Answers the removal question after the cycle removed the row's track.
struct RemovingMessages final : MessageService {
    RemovingMessages(GeoCanvas& c) : canvas(c), previous(SetMessageService(this)) {}
    ~RemovingMessages() override { SetMessageService(previous); }
    int ShowMessage(const QString&, const QString&, int, int) override
    {
        // The track goes before the answer is returned, so the caller comes back from its question
        // to a list whose indexes have shifted.
        canvas.RemoveTrack(0);
        return IDYES;
    }
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
    GeoCanvas& canvas;
    MessageService* previous;
};
} // namespace

TEST_F(TrackDialogs, ListRemovesAsksAndFindsTheRowAgain)
{
    MessagesDouble messages;
    for (const char* name : {"A", "B", "C"}) {
        auto* track = new Track();
        track->SetName(QString::fromLatin1(name));
        TrackList.Append(track);
    }
    // An active track is one being recorded, and the dialog must refuse to remove it.
    TrackList.GetAt(0)->SetActive();
    TTracksListDlg dialog(nullptr, &canvas);
    ASSERT_EQ(dialog.StringGrid1->rowCount(), 3);
    EXPECT_EQ(dialog.StringGrid1->currentRow(), 0);
    dialog.Button2->click(); // recording: refused
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text, QStringLiteral("Rastro ativo! Não pode ser removido! Termine o rastro primeiro!"));
    EXPECT_EQ(TrackList.Count(), 3);
    dialog.StringGrid1->selectRow(1);
    messages.QueueAnswer(IDNO);
    dialog.Button2->click();
    EXPECT_EQ(TrackList.Count(), 3);
    messages.QueueAnswer(IDYES);
    dialog.Button2->click();
    ASSERT_EQ(TrackList.Count(), 2);
    // B was removed from row 1, so C has moved up to its place.
    EXPECT_EQ(TrackList.GetAt(1)->GetName(), QStringLiteral("C"));
    messages.QueueAnswer(IDYES);
    dialog.Button6->click(); // the recording one stays
    ASSERT_EQ(TrackList.Count(), 1);
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 1);
    // The track is no longer recording, so the last part of the test can remove it as well.
    TrackList.GetAt(0)->ClearActive();

    auto* other = new Track();
    other->SetName(QStringLiteral("D"));
    TrackList.Append(other);
    // The new track was added behind the dialog's back, so the grid must be refilled before row 1
    // exists.
    dialog.FillGrid();
    dialog.StringGrid1->selectRow(1);
    {
        // The list is A, D with D selected at row 1. A goes during the question and D moves to
        // index 0, so going by the old index would miss it. The inner block gives the message
        // service back to the first double at its end.
        RemovingMessages removing(canvas); // track 0 goes during the question
        dialog.Button2->click();
    }
    // row 1's track is now at 0 and is the one removed
    EXPECT_EQ(TrackList.Count(), 0);
}

TEST_F(TrackDialogs, ListLoadsEditsAndMakesWaypoints)
{
    auto* track = new Track();
    // The middle record does not parse. Waypoints are named after the record's index counted from
    // 000, so the second one is 002 and the gap at 001 stays.
    Append(*track, {"13122026,080000,2300000S,04300000W,5.00,000, ", "bad", "13122026,080200,2257000S,04300000W,5.00,000, "});
    TrackList.Append(track);
    TTracksListDlg dialog(nullptr, &canvas);
    dialog.Button7->click();
    ASSERT_EQ(WaypointList.Count(), 2);
    EXPECT_EQ(WaypointList.GetAt(0)->GetName(), QStringLiteral("000"));
    EXPECT_EQ(WaypointList.GetAt(1)->GetName(), QStringLiteral("002"));
    int edited = 0;
    // This stands in for the properties dialog. The list must pass the selected track itself, not
    // a copy, and refresh its row afterwards.
    dialog.EditTrack = [&](Track& t) {
        EXPECT_EQ(&t, track);
        t.SetName(QStringLiteral("Novo"));
        ++edited;
    };
    dialog.Button5->click();
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(dialog.StringGrid1->item(0, 0)->text(), QStringLiteral("Novo"));
    // An empty file name means the user cancelled the choice, so the list of tracks stays as it
    // is.
    dialog.OpenFileName = [](const QString&) { return QString(); };
    dialog.Button3->click();
    EXPECT_EQ(TrackList.Count(), 1);
}
