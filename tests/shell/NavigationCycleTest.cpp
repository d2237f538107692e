// The navigation cycle on the fake clock: the update gate, the deferred
// start's messages, the autopilot timer, the track offers, silent targets,
// target activation, the recorders' failure notice, one repaint per update and
// the arrival question held open while the updates go on.
#include "CyclePortDouble.h"
#include "links/Sentence.h"
#include "objects/ActiveLeg.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "platform/AppDir.h"
#include "shell/BlackBox.h"
#include "traffic/Target.h"
#include "traffic/TargetIdIndex.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <gtest/gtest.h>

namespace {

class NavigationCycleTest : public CycleFixture
{
protected:
    // Ticks every 500 ms for the given time; the clock readings of the updates.
    std::vector<qint64> Run(NavigationCycle& cycle, qint64 ms, const std::function<void()>& beforeTick = {})
    {
        std::vector<qint64> updates;
        for (qint64 t = 0; t < ms; t += NavigationCycle::kTickMs) {
            clock.Advance(NavigationCycle::kTickMs);
            if (beforeTick)
                beforeTick();
            if (cycle.Timer2Timer())
                updates.push_back(MonotonicMs());
        }
        return updates;
    }
};

TEST_F(NavigationCycleTest, UpdatesFollowTheUpdatePeriodOnHalfSecondTicks)
{
    const struct {
        int period;
        qint64 shortest, longest;
    } cases[] = {{1000, 1000, 1500}, {400, 500, 500}, {2000, 2000, 2500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        NavigationCycle cycle(port);
        cycle.UpdateTimer = c.period;
        const std::vector<qint64> updates = Run(cycle, 30000);
        ASSERT_GT(updates.size(), 5u);
        for (std::size_t i = 1; i < updates.size(); ++i) {
            EXPECT_GE(updates[i] - updates[i - 1], c.shortest);
            EXPECT_LE(updates[i] - updates[i - 1], c.longest);
        }
    }
}

// The half-second timer never ticks exactly on its grid: a tick a few
// milliseconds early must not push the update to the next tick, and exact
// ticks must give the period itself when it is a whole number of ticks.
TEST_F(NavigationCycleTest, UpdatePeriodHoldsOnExactAndJitteredTicks)
{
    const struct {
        int period;
        int jitterMs; // each tick early or late by up to this
        qint64 shortest, longest;
    } cases[] = {
        {1000, 0, 1000, 1000},   {1000, 20, 960, 1040}, {400, 0, 500, 500},   {400, 20, 460, 540},
        {2000, 0, 2000, 2000},   {2000, 20, 1960, 2040}, {700, 0, 1000, 1000}, {1200, 0, 1500, 1500},
        {1200, 20, 1460, 1540},
    };
    std::mt19937 random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " ms, jitter " << c.jitterMs);
        NavigationCycle cycle(port);
        cycle.UpdateTimer = c.period;
        std::uniform_int_distribution<int> jitter(-c.jitterMs, c.jitterMs);
        // ticks keep to the timer's grid: the jitter moves each one, not the grid
        qint64 grid = 0, at = 0;
        std::vector<qint64> updates;
        for (int tick = 0; tick < 120; ++tick) {
            grid += NavigationCycle::kTickMs;
            const qint64 next = grid + jitter(random);
            clock.Advance(next - at);
            at = next;
            if (cycle.Timer2Timer())
                updates.push_back(MonotonicMs());
        }
        ASSERT_GT(updates.size(), 10u);
        for (std::size_t i = 1; i < updates.size(); ++i) {
            EXPECT_GE(updates[i] - updates[i - 1], c.shortest);
            EXPECT_LE(updates[i] - updates[i - 1], c.longest);
        }
    }
}

// The start's update (ports, work areas), made due, runs at the first tick
// however soon after the cycle was made; the next one waits for the period.
TEST_F(NavigationCycleTest, UpdateMadeDueRunsAtTheNextTick)
{
    Settings.StartApp = false;
    Settings.ExtItfEnabled = false;
    NavigationCycle cycle(port);
    clock.Advance(1);
    EXPECT_FALSE(cycle.Timer2Timer());
    cycle.UpdateDueNow();
    EXPECT_TRUE(cycle.Timer2Timer());
    EXPECT_TRUE(cycle.FirstUpdateDone);
    EXPECT_EQ(port.posted, (std::vector<int>{8, 1}));
    clock.Advance(NavigationCycle::kTickMs);
    EXPECT_FALSE(cycle.Timer2Timer());
    clock.Advance(NavigationCycle::kTickMs);
    EXPECT_TRUE(cycle.Timer2Timer());
}

TEST_F(NavigationCycleTest, DeferredStartPostsItsMessagesOnceInOrder)
{
    const struct {
        bool startApp, extItf;
        std::vector<int> posted;
    } cases[] = {
        {true, true, {2, 7, 8, 1}}, {false, true, {7, 8, 1}}, {true, false, {2, 8, 1}}, {false, false, {8, 1}}};
    for (const auto& c : cases) {
        port.posted.clear();
        port.optionsExist = false;
        Settings.StartApp = c.startApp;
        Settings.ExtItfEnabled = c.extItf;
        NavigationCycle cycle(port);
        Run(cycle, 10000);
        EXPECT_EQ(port.posted, c.posted);
        EXPECT_TRUE(cycle.FirstUpdateDone);
        EXPECT_TRUE(port.optionsExist);
    }
}

TEST_F(NavigationCycleTest, OneRepaintPerUpdate)
{
    NavigationCycle cycle(port);
    const std::size_t updates = Run(cycle, 20000).size();
    EXPECT_EQ(port.repaints, static_cast<int>(updates));
}

TEST_F(NavigationCycleTest, AutopilotTimerFollowsItsPortAndGpsState)
{
    NavigationCycle cycle(port);
    Settings.AutoPilotTimer = 2000;
    Settings.AutoPilotSerialPort = "NULL";
    Run(cycle, 2000);
    EXPECT_EQ(port.timer3, 2000);
    Settings.AutoPilotSerialPort = "";
    Run(cycle, 2000);
    EXPECT_EQ(port.timer3, 0);

    Settings.AutoPilotSerialPort = "COM2";
    Settings.AutoPilotGPSOnly = true;
    cycle.Gps.GpsState = 1;
    cycle.Timer3Timer();
    EXPECT_EQ(port.autopilotSends, 0);
    cycle.Gps.GpsState = 4;
    cycle.Timer3Timer();
    EXPECT_EQ(port.autopilotSends, 1);
}

TEST_F(NavigationCycleTest, GpsRecordsOnlyWhenTheUpdateAppliedAFix)
{
    QTemporaryDir dir;
    Track track(dir.filePath(QStringLiteral("t.trk")));
    track.SetTimeInterval(1);
    track.SetMaxRecords(1000);
    TrackRecorder.Attach(&track);
    NavigationCycle cycle(port);
    int fixes = 0;
    int tick = 0;
    // A fix every other second for 20 s, then nothing for 20 s.
    Run(cycle, 40000, [&] {
        ++tick;
        if (tick <= 40 && tick % 4 == 0) {
            FeedLine(nmea, "$GPRMC,120000,A,2254.500,S,04310.200,W,6.5,123.0,010124,,*14");
            ++fixes;
        }
    });
    TrackRecorder.Detach();
    EXPECT_EQ(track.RecordCount(), fixes);
}

// A fix of the ship sailing north along 43°06'W at 7.2 knots (a thousandth
// of a minute every half second). Whole numbers: the decimal
// point of the locale must not reach the sentences.
std::string NorthboundFix(int southThousandths)
{
    char body[96];
    std::snprintf(body, sizeof body, "GPRMC,120000,A,22%02d.%03d,S,04306.000,W,7.2,0.0,010124,,",
                  southThousandths / 1000, southThousandths % 1000);
    return std::string("$") + body + "*" + NmeaChecksum(body);
}

// The arrival question at A is held open for 30 s while the ship sails on:
// every update goes on meanwhile (readouts, own ship, track, black box, the
// shallow-water alarm), and the answer, when it comes, acts on the navigation
// as it is then.
TEST_F(NavigationCycleTest, ArrivalQuestionHeldOpenLeavesTheUpdatesRunning)
{
    struct Names
    {
        WayPoint *a, *b, *c, *d;
        Route* route;
    };
    const struct {
        const char* what;
        // done by the user while the question is open
        std::function<void(GeoCanvas&, const Names&)> meanwhile;
        bool answer;
        // the destination and route after the answer, by name ("" for none)
        const char* waypoint;
        bool routeKept;
    } rows[] = {
        {"Yes: on to B", {}, true, "B", true},
        {"No: the navigation ends", {}, false, "", false},
        {"Yes after C was put between A and B: on to C",
         [](GeoCanvas&, const Names& n) { n.route->InsertWaypoint(1, n.c); }, true, "C", true},
        {"Yes after the navigation was ended: it stays ended",
         [](GeoCanvas& view, const Names&) {
             view.SetActiveWaypoint(nullptr);
             view.SetActiveRoute(nullptr);
         },
         true, "", false},
        {"No after the user went to D: D stays the destination",
         [](GeoCanvas& view, const Names& n) {
             view.SetActiveRoute(nullptr);
             view.SetActiveWaypoint(n.d);
         },
         false, "D", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::EmptyObjectLists();
        QTemporaryDir dir;
        SetAppDir(dir.path());
        Settings.AutoNavNextWpt = false;
        Settings.MinDepth = 10;
        Settings.AlarmInterval = 5;
        ViewServices services;
        GeoCanvas view(services);
        port.views = {&view};
        port.holdAnswers = true;
        port.questions.clear();
        port.pendingAnswers.clear();
        port.readouts.clear();
        port.readoutInputs.clear();
        port.alarmCodes.clear();
        AlarmRing = AlarmRingTable {};

        Names n {};
        n.a = new WayPoint(-22.9, -43.1, 2, QStringLiteral("A"));
        n.b = new WayPoint(-22.8, -43.1, 2, QStringLiteral("B"));
        n.c = new WayPoint(-22.85, -43.05, 2, QStringLiteral("C"));
        n.d = new WayPoint(-22.7, -43.2, 2, QStringLiteral("D"));
        n.a->SetArrivalRadius(0.05);
        for (WayPoint* w : {n.a, n.b, n.c, n.d})
            WaypointList.Append(w);
        n.route = new Route();
        n.route->AddWaypoint(n.a);
        n.route->AddWaypoint(n.b);
        RouteList.Append(n.route);
        view.SetActiveRoute(n.route);
        view.SetActiveWaypoint(n.a);
        ResolveFirstVisit();

        NavigationCycle cycle(port);
        BlackBox box(cycle.BlackBoxRecorder, cycle.BlackBoxNavigatingOnly);
        ASSERT_TRUE(box.Start(AppDir() + QStringLiteral("redov.ini")));
        const QString boxFile = box.CurrentTrack()->GetFileName();
        Track track(dir.filePath(QStringLiteral("t.trk")));
        track.SetTimeInterval(1);
        track.SetMaxRecords(1000);
        TrackRecorder.Attach(&track);

        // from 0.1' south of A northwards, a fix and a 3 m sounding every tick
        int thousandths = 54100;
        const auto sail = [&] {
            ASSERT_TRUE(FeedLine(nmea, NorthboundFix(thousandths--)));
            ASSERT_TRUE(FeedLine(nmea, Sounding(3)));
        };
        for (int i = 0; i < 120 && port.questions.isEmpty(); ++i)
            Run(cycle, NavigationCycle::kTickMs, sail);
        ASSERT_EQ(port.questions.size(), 1) << "the arrival question was asked";
        EXPECT_TRUE(port.questions[0].contains(QStringLiteral("B"))) << port.questions[0].toStdString();
        ASSERT_EQ(port.pendingAnswers.size(), 1u) << "and is waiting for its answer";

        // what the updates had done when the question came
        const std::size_t readouts = port.readouts.size();
        const std::size_t alarms = port.alarmCodes.size();
        const int records = track.RecordCount();
        const qint64 boxSize = QFileInfo(boxFile).size();
        double asked = 0, longitude = 0;
        ASSERT_TRUE(OwnVessel.GetPositionDegrees(asked, longitude));

        Run(cycle, 30000, sail);

        EXPECT_EQ(port.questions.size(), 1) << "asked once";
        EXPECT_GE(port.readouts.size() - readouts, 29u) << "the readouts went on";
        const double readFrom = port.readoutInputs[readouts - 1].Own.Lat.Degrees();
        EXPECT_NEAR((port.readoutInputs.back().Own.Lat.Degrees() - readFrom) * 60, 30 * 7.2 / 3600, 0.005)
            << "the position readout followed the fixes";
        double now = 0;
        ASSERT_TRUE(OwnVessel.GetPositionDegrees(now, longitude));
        EXPECT_NEAR((now - asked) * 60, 30 * 7.2 / 3600, 0.005) << "the own ship followed the fixes";
        EXPECT_GE(track.RecordCount() - records, 28) << "the track went on";
        EXPECT_GT(QFileInfo(boxFile).size(), boxSize) << "the black box went on";
        const std::vector<int> held(port.alarmCodes.begin() + static_cast<std::ptrdiff_t>(alarms),
                                    port.alarmCodes.end());
        EXPECT_GE(held.size(), 29u) << "the alarm check ran at every update";
        EXPECT_GE(std::count(held.begin(), held.end(), 9), 4) << "the shallow-water alarm went on";
        EXPECT_EQ(ActiveWaypoint, n.a) << "nothing changed before the answer";

        if (row.meanwhile)
            row.meanwhile(view, n);
        port.pendingAnswers.front()(row.answer);
        EXPECT_EQ(ActiveWaypoint ? ActiveWaypoint->GetName() : QString(), QString::fromUtf8(row.waypoint));
        EXPECT_EQ(ActiveRoute, row.routeKept ? n.route : nullptr);
        if (row.routeKept) {
            EXPECT_EQ(n.route->WaypointAt(CurrentLeg()), ActiveWaypoint) << "the leg follows the destination";
        }

        // the updates carry on after the answer, with no second question for A
        Run(cycle, 3000, sail);
        EXPECT_EQ(port.questions.size(), 1);
        TrackRecorder.Detach();
        box.Stop();
        SetAppDir(QString());
        port.views.clear();
    }
}

TEST_F(NavigationCycleTest, SilentAisAndRadarTargetsGoUserTargetsStay)
{
    ViewServices services;
    GeoCanvas view(services);
    port.views = {&view};
    port.optionsExist = true;
    const double now = DateTimeToDays(LocalNow());
    const double minute = 1.0 / 1440;
    const double second = 1.0 / 86400;
    const struct {
        const char* name;
        bool ais, ttm;
        double age;
        bool stays;
    } cases[] = {
        {"ais silent", true, false, 10 * minute + 2 * second, false},
        {"ais recent", true, false, 9 * minute, true},
        {"radar silent", false, true, 11 * minute, false},
        {"user", false, false, 60 * minute, true},
    };
    for (const auto& c : cases) {
        auto* target = new Target();
        target->SetName(QString::fromUtf8(c.name));
        target->IsAis = c.ais;
        target->IsTtm = c.ttm;
        target->SetTime(now - c.age);
        TargetList.Add(target);
    }
    NavigationCycle cycle(port);
    Run(cycle, 1500);
    QStringList left;
    for (int i = 0; i < TargetList.Count(); ++i)
        left << TargetList.Get(i)->GetName();
    EXPECT_EQ(left, (QStringList{QStringLiteral("ais recent"), QStringLiteral("user")}));
}

// Thousands of targets falling silent at once: exactly those go, each
// destroyed as a single removal destroys it, and a report still finds every
// target that stays by its identifier.
TEST_F(NavigationCycleTest, FleetFallingSilentAtOnceLosesExactlyTheSilentOnes)
{
    constexpr int kFleet = 4000;
    TargetIdIndex index(TargetList);
    const double now = DateTimeToDays(LocalNow());
    const double silentFor = 11.0 / 1440;
    ViewServices services;
    GeoCanvas view(services);
    port.views = {&view};
    port.optionsExist = true;
    std::vector<std::string> stays, goes;
    std::vector<TargetHandle> gone;
    for (int i = 0; i < kFleet; ++i) {
        auto* target = new Target();
        target->Identifier = std::to_string(710000000 + i);
        target->IsAis = i % 5 != 4;
        target->IsTtm = i % 5 == 4;
        const bool silent = i % 3 != 0 && i % 5 != 2;
        target->SetTime(silent ? now - silentFor : now);
        TargetList.Add(target);
        (silent ? goes : stays).emplace_back(target->Identifier.view());
        if (silent)
            gone.push_back(target->Handle());
    }
    ASSERT_NE(index.Find(stays.back()), nullptr);
    NavigationCycle cycle(port);
    Run(cycle, 1500);

    ASSERT_EQ(TargetList.Count(), static_cast<int>(stays.size()));
    for (int i = 0; i < TargetList.Count(); ++i)
        ASSERT_EQ(TargetList.Get(i)->Identifier.view(), stays[static_cast<std::size_t>(i)]) << i;
    for (const TargetHandle handle : gone)
        ASSERT_EQ(ResolveTarget(handle), nullptr) << "destroyed";
    for (const std::string& id : stays)
        ASSERT_NE(index.Find(id), nullptr) << id;
    for (const std::string& id : goes)
        ASSERT_EQ(index.Find(id), nullptr) << id;
}

TEST_F(NavigationCycleTest, TargetWhoseActivationTimeJustCameStartsAndItsGroupStops)
{
    const double now = DateTimeToDays(LocalNow());
    const double second = 1.0 / 86400;
    const struct {
        double activate;  // seconds ago; 0 none
        int group;
        bool autonomousBefore, autonomousAfter;
    } cases[] = {
        {5, 1, false, true},    // its time came 5 s ago
        {20, 1, true, false},   // same group: stops
        {12, 1, false, false},  // passed 10 s ago or more: not started
        {0, 1, true, true},     // no activation time: untouched
        {30, 2, true, true},    // another group
    };
    for (const auto& c : cases) {
        auto* target = new Target();
        target->ActivateTime = c.activate ? now - c.activate * second : 0;
        target->Group = c.group;
        target->SetAutonomous(c.autonomousBefore);
        TargetList.Add(target);
    }
    NavigationCycle cycle(port);
    cycle.MarkRecentTarget();
    for (int i = 0; i < TargetList.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TargetList.Get(i)->IsAutonomous(), cases[i].autonomousAfter);
    }
}

TEST_F(NavigationCycleTest, RecorderFailureIsToldOncePerTrack)
{
    QTemporaryDir dir;
    Track first(dir.filePath(QStringLiteral("a.trk")));
    Track second(dir.filePath(QStringLiteral("b.trk")));
    NavigationCycle cycle(port);
    cycle.RecordNotWritten(TrackRecorder, first);
    cycle.RecordNotWritten(TrackRecorder, first);
    ASSERT_EQ(port.told.size(), 1);
    EXPECT_TRUE(port.told[0].contains(QStringLiteral("a.trk")));
    cycle.RecordNotWritten(cycle.BlackBoxRecorder, second);
    EXPECT_EQ(port.told.size(), 2);
}

}  // namespace

namespace {

TEST_F(NavigationCycleTest, SimulationFileMovesTheShipLineByLineAndLoops)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("simula.trk"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1,,2,3,2254500S,04310200W,6.5,123\r\n"
            "1,2,3,2254X00S,04310200W,7,10\r\n"  // no position: skipped
            "1,2,3,2300000S,04300000W,5,90\r\n");
    f.close();
    Settings.CoordinateFormat = 0;
    Settings.CoordinatesDecPlaces = 3;
    OwnVessel.SetPositionMode(1);
    NavigationCycle cycle(port);
    ASSERT_TRUE(cycle.Simulation.Open(path));
    const auto position = [] {
        double latitude = 0, longitude = 0;
        OwnVessel.GetPositionDegrees(latitude, longitude);
        return std::pair(latitude, longitude);
    };
    const struct {
        double latitude, longitude, speed, course;
    } expected[] = {
        {-22.908333, -43.17, 6.5, 123},  // first line
        {-22.908333, -43.17, 6.5, 123},  // unparsable: unchanged
        {-23, -43, 5, 90},               // third line
        {-23, -43, 5, 90},               // end: rewound, nothing set
        {-22.908333, -43.17, 6.5, 123},  // the first line again
    };
    for (const auto& e : expected) {
        clock.Advance(1001);
        ASSERT_TRUE(cycle.Timer2Timer());
        EXPECT_NEAR(position().first, e.latitude, 1e-6);
        EXPECT_NEAR(position().second, e.longitude, 1e-6);
        EXPECT_DOUBLE_EQ(OwnVessel.GetSpeed(), e.speed);
        EXPECT_DOUBLE_EQ(OwnVessel.GetCourse(), e.course);
    }
    cycle.Simulation.Close();
    EXPECT_FALSE(SimulationFile.IsOpen());
}

}  // namespace

namespace {

TEST_F(NavigationCycleTest, EachGarminUsbPacketStartsOneEarlyUpdate)
{
    port.optionsExist = true;
    port.options.GarminUsb = true;
    NavigationCycle cycle(port);
    qint64 now = 0, nextPacket = 700;
    int packets = 0;
    std::vector<qint64> updates;
    qint64 previous = 0;
    for (int tick = 0; tick < 40; ++tick) {
        for (int ms = 0; ms < NavigationCycle::kTickMs; ms += 100) {
            clock.Advance(100);
            now += 100;
            if (now == nextPacket) {
                // The packet handler: a new fix, not taken yet.
                cycle.Gps.GarminPvt = {true, false, -22.9, -43.1, 5, 90};
                ++packets;
                nextPacket += 700;
            }
        }
        if (cycle.Timer2Timer()) {
            EXPECT_GE(now - previous, 500);
            previous = now;
            updates.push_back(now);
        }
    }
    EXPECT_EQ(static_cast<int>(updates.size()), packets);
    EXPECT_EQ(cycle.Gps.GpsState, 2);
}

}  // namespace

namespace {

TEST_F(NavigationCycleTest, HeadingIsMadeTrueAndFolded)
{
    const struct {
        const char* sentence;
        double variation;  // west positive
        double heading;
    } cases[] = {
        {"$HCHDM,100.0,M*28", 10, 90},
        {"$HCHDM,100.0,M*28", -15, 115},
        {"$HEHDT,45.5,T*1B", 10, 45.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        Nmea input;
        port.nmea = &input;
        ASSERT_TRUE(FeedLine(input, c.sentence));
        OwnVessel.SetMagneticVariation(c.variation);
        OwnVessel.SetHeading(0, false);
        NavigationCycle cycle(port);
        clock.Advance(1001);
        ASSERT_TRUE(cycle.Timer2Timer());
        double heading = 0;
        bool valid = false;
        ASSERT_TRUE(OwnVessel.GetHeading(heading, valid));
        EXPECT_TRUE(valid);
        EXPECT_NEAR(heading, c.heading, 1e-9);
    }
    port.nmea = &nmea;
}

// The own ship's AIS report gives its length and beam, and the antenna's
// place only where both distances of a pair are known.
TEST_F(NavigationCycleTest, OwnShipsAisDimensionsSetItsOutlineAndAntenna)
{
    const struct {
        bool seen;
        std::array<int, 4> abcd;  // antenna to bow, stern, port, starboard
        double length, beam, offsetY, offsetX;
    } cases[] = {
        {true, {10, 20, 3, 5}, 30, 8, 5, -1},
        {true, {0, 20, 0, 5}, 20, 5, 7, 7},   // half known: the antenna stays
        {true, {0, 0, 0, 0}, 11, 4, 7, 7},    // nothing known: nothing changes
        {false, {10, 20, 3, 5}, 11, 4, 7, 7}, // no report heard
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.abcd));
        Nmea input;
        port.nmea = &input;
        input.VdoSeen = c.seen;
        input.VdoDimensions = c.abcd;
        OwnVessel.SetVectorHeightMeters(11);
        OwnVessel.SetVectorWidthMeters(4);
        OwnVessel.SetAntennaOffsetY(7);
        OwnVessel.SetAntennaOffsetX(7);
        NavigationCycle cycle(port);
        clock.Advance(1001);
        ASSERT_TRUE(cycle.Timer2Timer());
        EXPECT_EQ(OwnVessel.GetVectorHeightMeters(), c.length);
        EXPECT_EQ(OwnVessel.GetVectorWidthMeters(), c.beam);
        EXPECT_EQ(OwnVessel.AntennaOffsetY(), c.offsetY);
        EXPECT_EQ(OwnVessel.AntennaOffsetX(), c.offsetX);
    }
    port.nmea = &nmea;
}

// The touch panel's navigation button says what pressing it does: end the
// navigation while there is a destination, start one while there is none.
TEST_F(NavigationCycleTest, NavigationButtonCaptionFollowsTheDestination)
{
    NavigationCycle cycle(port);
    WayPoint destination(28.9, -89.1, 2, QStringLiteral("D"));
    port.captions.clear();
    clock.Advance(1001);
    ASSERT_TRUE(cycle.Timer2Timer());
    ActiveWaypoint = &destination;
    clock.Advance(1001);
    ASSERT_TRUE(cycle.Timer2Timer());
    ActiveWaypoint = nullptr;
    clock.Advance(1001);
    ASSERT_TRUE(cycle.Timer2Timer());
    EXPECT_EQ(port.captions, QStringList({QStringLiteral("NAVEGAÇÃO"), QStringLiteral("CANCELAR NAVEGAÇÃO"),
                                          QStringLiteral("NAVEGAÇÃO")}));
}

}  // namespace
