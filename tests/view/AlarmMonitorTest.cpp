// The navigation alarm monitor over scripted updates: the order of its
// checks, repeat suppression by the ring of recent alarms, the alarm raised
// longest ago winning, zone groups, the sounder's held failure and the closest
// point of approach of targets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "AlarmWorld.h"
#include "ClockDouble.h"
#include "geo/Geopoint.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "shell/Globals.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"

using namespace alarmworld;

namespace {

constexpr qint64 StartMs = 1000000;
// The LL keeps the product out of 32-bit arithmetic: 2,592,000,000 is more than a signed 32-bit
// integer holds.
constexpr qint64 ThirtyDaysMs = 30LL * 24 * 3600 * 1000;

// What one check gives back. Code 0 means no alarm, and the zone stays null for alarms that no
// zone raised.
struct Result {
    int code = 0;
    QString text;
    QString name;
    Zone* zone = nullptr;
};

class AlarmMonitor : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        // The view remembers the alarms already raised, so a new one starts with no text
        // suppressed.
        view = std::make_unique<GeoCanvas>(ViewServices{});
    }
    Result Check(bool depthKnown = false, double depth = 0, bool sounderFailure = false)
    {
        // Each call starts from an empty result, so a name or zone seen afterwards was set by this
        // check and not left over from the one before.
        Result r;
        r.code = view->CheckAlarms(r.text, r.name, depthKnown, depth, sounderFailure, &r.zone);
        return r;
    }

    // Members are destroyed in reverse order: the view goes first, while the clock and the scope
    // still exist.
    Scope scope;
    ClockDouble clock{QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), StartMs};
    std::unique_ptr<GeoCanvas> view;
};

// One update of a scenario: the clock moves on, the world may change, and the
// monitor returns the code (and the name, when one is given).
struct Update {
    // Time since the previous update, not since the start of the scenario.
    qint64 afterMs = 0;
    int code = 0;
    // Null means that the name is not compared; an empty string demands an empty name.
    const char* name = nullptr;
    bool depthKnown = false;
    double depth = 0;
    bool failure = false;
    std::function<void()> change = {};
};

struct Scenario {
    const char* what;
    std::function<void()> setup;
    std::vector<Update> updates;
};

// Nautical miles north and east of a position, as degrees.
GeoPoint Offset(double latitude, double longitude, double northNm, double eastNm)
{
    // A flat estimate with 60 nm to the degree, narrowed east-west by the cosine of the starting
    // latitude. At 23 degrees south, 0.3 nm east is 0.3 / (60 * 0.9205) = 0.00543 degrees. The
    // longitude is not wrapped at 180.
    return GeoPoint(latitude + northNm / 60.0, longitude + eastNm / (60.0 * std::cos(latitude * M_PI / 180.0)));
}

void MoveOwn(const GeoPoint& p)
{
    OwnVessel.SetPosition(p.Lat.Degrees(), p.Lon.Degrees(), 4);
}

// A box of half a mile either way about a point.
Zone* BoxAbout(const QString& name, const GeoPoint& c, int scope, bool inside)
{
    // In the scenarios scope 1 watches the own ship and scope 2 the targets. With inside true the
    // zone alarms for a ship in it, with false for a ship out of it.
    const GeoPoint sw = Offset(c.Lat.Degrees(), c.Lon.Degrees(), -0.5, -0.5);
    const GeoPoint ne = Offset(c.Lat.Degrees(), c.Lon.Degrees(), 0.5, 0.5);
    return AddBoxZone(name, sw.Lat.Degrees(), sw.Lon.Degrees(), ne.Lat.Degrees(), ne.Lon.Degrees(), scope, inside);
}

// Where Reset without arguments puts the own ship; the offsets written with -23, -43 start from
// this same point.
const GeoPoint Own(-23.0, -43.0);

} // namespace

TEST_F(AlarmMonitor, ScenarioTable)
{
    // Each row gives a world and the code expected at each update. The first row shows the 10
    // second interval: raised at 0, silent at 1000 and 9999 ms, raised again at 10000. In the
    // second the failure sounds at 0, is held through 1000 and 2000, and sounds again at 10000
    // although the flag came only once. The depth that returns at 11000 ends it and gives 9.
    const std::vector<Scenario> scenarios = {
        {"a fresh shallow depth: 9, again only when the interval has passed",
         [] {},
         {{0, 9, nullptr, true, 5.0}, {1000, 0, nullptr, true, 5.0}, {8999, 0, nullptr, true, 5.0},
          {1, 9, nullptr, true, 5.0}}},
        {"the sounder fails over shallows: 10 first and held, the stale depth never gives 9 until a depth "
         "returns",
         [] {},
         {{0, 10, nullptr, true, 5.0, true},
          {1000, 0},
          {1000, 0},
          {8000, 10},
          {1000, 9, nullptr, true, 5.0},
          {10000, 9, nullptr, true, 5.0}}},
        {"a sounder flag without any depth raises nothing",
         [] {},
         {{0, 0, nullptr, false, 0, true}, {1000, 0}, {1000, 0, nullptr, true, 20.0}}},
        {"no own position: nothing, whatever holds",
         [] {
             BoxAbout("Baia", Own, 1, true);
             AddTarget("T", Own.Lat.Degrees() + 0.5 / 60, Own.Lon.Degrees(), 180, 10);
             // Taken away last, when a zone, a closing target and a shallow depth would each have
             // raised an alarm.
             TakeOwnPositionAway();
         },
         {{0, 0, nullptr, true, 1.0, false}}},
        {"reached and passed at once: 1, then 5 (its own text), then nothing",
         [] {
             // The leg starts where the ship stands when the destination is followed, so starting
             // 6 nm south makes it run due north.
             MoveOwn(Offset(-23, -43, -6, 0));
             FollowDestination("WPT1", -23, -43, 0.1, 0.05);
             // 0.06 nm beyond and 0.03 nm west is 0.067 nm from the waypoint: within the 0.1 nm
             // arrival radius, past the mark, and under the 0.05 nm cross-track limit, so 2 stays
             // out.
             MoveOwn(Offset(-23, -43, 0.06, -0.03));
         },
         {{0, 1, "WPT1"}, {1000, 5, "WPT1"}, {1000, 0}}},
        {"while the arrival question is pending only the cross-track error sounds",
         [] {
             MoveOwn(Offset(-23, -43, -6, 0));
             WayPoint* w = FollowDestination("WPT1", -23, -43, 0.2, 0.05);
             w->SetArrivalAsked(true);
             // About 0.125 nm from the waypoint, inside the 0.2 nm radius and past it, so 1 and 5
             // would hold but for the pending question. The 0.11 nm off the leg exceeds 0.05 and
             // gives 2.
             MoveOwn(Offset(-23, -43, 0.06, -0.11));
         },
         {{0, 2, "WPT1"}, {1000, 0}}},
        {"two same-named alarm-if-outside zones: inside either nothing, outside both 3",
         [] {
             BoxAbout("Baia", Own, 1, false);
             // Names that differ only in case form one group. The boxes reach from -0.5 to 0.5 and
             // from 0.3 to 1.3 nm east, so the ship is in the first, then in the second, then, 3
             // nm north, in neither.
             BoxAbout("BAIA", Offset(-23, -43, 0, 0.8), 1, false);
         },
         {{0, 0},
          {1000, 0, nullptr, false, 0, false, [] { MoveOwn(Offset(-23, -43, 0, 1.2)); }},
          {1000, 3, "BAIA", false, 0, false, [] { MoveOwn(Offset(-23, -43, 3, 0)); }}}},
        {"a group of alarm-if-inside zones: inside one member 3",
         [] {
             BoxAbout("Recife", Offset(-23, -43, 0, 3), 1, true);
             BoxAbout("recife", Own, 1, true);
         },
         {{0, 3, "recife"}}},
        {"a group of both modes: in its alarm-if-outside member nothing, in its alarm-if-inside member 3 "
         "named by the last member that holds",
         [] {
             BoxAbout("Banco", Offset(-23, -43, 0, 3), 1, true);
             // 3 nm to the east the ship is inside the first box and outside the second. Both
             // members then hold, and the one added last gives the name.
             BoxAbout("banco", Own, 1, false);
         },
         {{0, 0}, {1000, 3, "banco", false, 0, false, [] { MoveOwn(Offset(-23, -43, 0, 3)); }}}},
        {"an unnamed zone: 3 with an empty name", [] { BoxAbout("", Own, 1, true); }, {{0, 3, ""}}},
        {"own ship at anchor: a target coming at it is too close",
         [] { AddTarget("T", Own.Lat.Degrees() + 0.5 / 60, Own.Lon.Degrees(), 180, 10); },
         {{0, 8, "T"}}},
        {"a target at anchor ahead is too close",
         [] {
             OwnVessel.SetSpeed(10);
             // 0.5 nm at 10 knots is met in 3 minutes, by the own ship's movement alone.
             AddTarget("T", Own.Lat.Degrees() + 0.5 / 60, Own.Lon.Degrees(), 180, 0);
         },
         {{0, 8, "T"}}},
        {"a target abeam on the own course at the own speed (TCPA 0) is never too close",
         [] {
             OwnVessel.SetSpeed(10);
             const GeoPoint p = Offset(-23, -43, 0, 0.2);
             // Equal course and speed leave no relative motion. The 0.2 nm is close enough for an
             // alarm, but the time to the closest point must be above zero.
             AddTarget("T", p.Lat.Degrees(), p.Lon.Degrees(), 0, 10);
         },
         {{0, 0}}},
        {"two targets passing at 0.3 and 0.2 nm: the closer one",
         [] {
             OwnVessel.SetSpeed(10);
             const GeoPoint a = Offset(-23, -43, 1, 0.3);
             const GeoPoint b = Offset(-23, -43, 1, -0.2);
             // Added first but farther off, so the result shows that the distance decides and not
             // the order in the list.
             AddTarget("A", a.Lat.Degrees(), a.Lon.Degrees(), 180, 10);
             AddTarget("B", b.Lat.Degrees(), b.Lon.Degrees(), 180, 10);
         },
         {{0, 8, "B"}}},
        {"a target beyond the time limit is not too close",
         [] {
             OwnVessel.SetSpeed(10);
             const GeoPoint a = Offset(-23, -43, 2, 0.3); // 6 minutes away
             AddTarget("A", a.Lat.Degrees(), a.Lon.Degrees(), 180, 10);
         },
         {{0, 0}, {60000, 8, "A", false, 0, false, [] {
                       // 1.6 nm remain at a closing speed of 20 knots, 4.8 minutes, which is
                       // inside the limit where 6 minutes was not.
                       MoveOwn(Offset(-23, -43, 0.4, 0));
                   }}}},
        {"head-on across 180 degrees: 8",
         [] {
             // Replaces the default world. The ships are 0.02 degrees apart, about 1.18 nm at this
             // latitude, though their longitudes differ by almost 360.
             Reset(10.0, 179.99, 90, 10);
             AddTarget("Antipoda", 10.0, -179.99, 270, 10);
         },
         {{0, 8, "Antipoda"}}},
        {"a target in a named zone: 6 with the zone and the target",
         [] {
             // 3 nm from the own ship, with nothing moving, so the closest approach adds no alarm
             // of its own.
             BoxAbout("Canal", Offset(-23, -43, 3, 0), 2, true);
             AddTarget("Zefir", Own.Lat.Degrees() + 3 / 60.0, Own.Lon.Degrees(), 0, 0);
         },
         {{0, 6, "Canal [Zefir]"}}},
        {"a target in an unnamed zone: 6 with the target alone",
         [] {
             BoxAbout("", Offset(-23, -43, 3, 0), 2, true);
             AddTarget("Zefir", Own.Lat.Degrees() + 3 / 60.0, Own.Lon.Degrees(), 0, 0);
         },
         {{0, 6, "Zefir"}}},
        {"a target zone across 180 degrees holds the target inside it, not the one beyond",
         [] {
             Reset(10.0, 179.0, 0, 0);
             AddPolygonZone("Data", {GeoPoint(9.9, 179.5), GeoPoint(10.1, 179.5), GeoPoint(10.1, -179.5),
                                     GeoPoint(9.9, -179.5)},
                            2, true);
             // Added first, so it would be named first if the polygon were taken the wrong way
             // round the globe. It must stay silent in the second update too, when the other
             // target's text is suppressed.
             AddTarget("Fora", 10.0, -179.0, 0, 0);
             AddTarget("Dentro", 10.0, -179.9, 0, 0);
         },
         {{0, 6, "Data [Dentro]"}, {1000, 0}}},
        {"an alarm-if-outside target zone holds a target far from it",
         [] {
             BoxAbout("Porto", Offset(-23, -43, 3, 0), 2, false);
             AddTarget("Dentro", Own.Lat.Degrees() + 3 / 60.0, Own.Lon.Degrees(), 0, 0);
             AddTarget("Longe", Own.Lat.Degrees() - 1, Own.Lon.Degrees() + 2, 0, 0);
         },
         {{0, 6, "Porto [Longe]"}, {1000, 0}}},
        {"zones that do not watch the targets, or are not armed, stay silent",
         [] {
             // A target lies in both boxes, but the first watches only the own ship, which is 3 nm
             // away, and the second is disarmed.
             BoxAbout("Canal", Offset(-23, -43, 3, 0), 1, true);
             BoxAbout("Porto", Offset(-23, -43, 3, 0), 2, true)->ClearActive();
             AddTarget("Zefir", Own.Lat.Degrees() + 3 / 60.0, Own.Lon.Degrees(), 0, 0);
         },
         {{0, 0}}},
        {"an alarm that appears goes ahead of one re-raised after its interval",
         [] {},
         {{0, 9, nullptr, true, 5.0},
          {10000, 6, "Canal [Zefir]", true, 5.0, false,
           [] {
               // At 10000 ms the depth alarm may sound again, but the zone text has never been
               // raised and goes first. The depth follows at 11000, and at 12000 both are inside
               // their intervals.
               BoxAbout("Canal", Offset(-23, -43, 3, 0), 2, true);
               AddTarget("Zefir", Own.Lat.Degrees() + 3 / 60.0, Own.Lon.Degrees(), 0, 0);
           }},
          {1000, 9, nullptr, true, 5.0},
          {1000, 0, nullptr, true, 5.0}}},
        {"an entry 30 days old does not suppress",
         [] {},
         {{0, 9, nullptr, true, 5.0}, {ThirtyDaysMs, 9, nullptr, true, 5.0}, {1000, 0, nullptr, true, 5.0}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        Reset();
        // The clock runs on from one scenario to the next, and the same depth text occurs in
        // several, so a view kept from the last scenario could suppress it.
        view = std::make_unique<GeoCanvas>(ViewServices{});
        s.setup();
        int n = 0;
        for (const Update& u : s.updates) {
            SCOPED_TRACE(n++);
            // The order matters: the time passes, the world changes, and only then is the monitor
            // asked.
            clock.Advance(u.afterMs);
            if (u.change)
                u.change();
            const Result r = Check(u.depthKnown, u.depth, u.failure);
            EXPECT_EQ(r.code, u.code) << r.text.toStdString();
            if (u.name) {
                EXPECT_EQ(r.name.toStdString(), u.name);
            }
        }
    }
}

TEST_F(AlarmMonitor, TextsNamesAndZonesReported)
{
    MoveOwn(Offset(-23, -43, -6, 0));
    FollowDestination("007", -23, -43, 0.1, 0.05);
    // 0.05 nm short of the waypoint, inside its 0.1 nm arrival radius but not past it.
    MoveOwn(Offset(-23, -43, -0.05, 0));
    Result r = Check();
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.text, QStringLiteral("Waypoint atingido ! - WPT 007"));
    EXPECT_EQ(r.name, QStringLiteral("007"));
    EXPECT_EQ(r.zone, nullptr);

    Clear();
    // The ship is still 0.05 nm south of the point, well within this box. Both zones therefore
    // hold at once: the first check gives 3, and the second, with no time passed, finds that text
    // suppressed and gives 6.
    Zone* own = BoxAbout("", Own, 1, true);
    Zone* watch = BoxAbout("Canal", Offset(-23, -43, 3, 0), 2, true);
    AddTarget("Zefir", Own.Lat.Degrees() + 3 / 60.0, Own.Lon.Degrees(), 0, 0);
    r = Check();
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.text, QStringLiteral("Área violada ! "));
    EXPECT_EQ(r.zone, own);
    r = Check();
    EXPECT_EQ(r.code, 6);
    EXPECT_EQ(r.text, QStringLiteral("Área violada por alvo! Canal [Zefir]"));
    EXPECT_EQ(r.zone, watch) << "the shell plays the zone's own sound";

    // the depth alarms concern no object: the name is left as it was
    r.name = QStringLiteral("antes");
    // Called directly, because Check would start from an empty result and could not show that the
    // name is kept. The zone still points to the one from the last check and must be cleared.
    r.code = view->CheckAlarms(r.text, r.name, true, 2.0, false, &r.zone);
    EXPECT_EQ(r.code, 9);
    EXPECT_EQ(r.text, QStringLiteral("Profundidade menor que a mínima!"));
    EXPECT_EQ(r.name, QStringLiteral("antes"));
    EXPECT_EQ(r.zone, nullptr);
}

TEST_F(AlarmMonitor, CrossTrackErrorAtTheMaximumIsNoAlarm)
{
    MoveOwn(Offset(-23, -43, -6, 0));
    WayPoint* w = FollowDestination("WPT1", -23, -43, 0.1, 0.05);
    MoveOwn(Offset(-23, -43, -3, 0.2));
    GeoPoint destination;
    ASSERT_TRUE(w->GetPosition(destination));
    const double xte = std::fabs(OwnVessel.CrossTrackError(destination));
    // Makes sure there is a real error to compare; the ship was put about 0.2 nm off the leg.
    ASSERT_GT(xte, 0.15);
    w->SetMaxXte(xte);
    EXPECT_EQ(Check().code, 0);
    // The next smaller double, so the error is above the maximum by the least possible amount.
    // Together with the equal case this shows that the comparison is strict.
    w->SetMaxXte(std::nextafter(xte, 0.0));
    EXPECT_EQ(Check().code, 2);
}

// A ship on an equal-latitude leg sails the rhumb line itself: no cross-track
// error anywhere along it.
TEST_F(AlarmMonitor, EqualLatitudeLegsReadNoCrossTrackError)
{
    // A great circle over 20 nm along 58 degrees bulges about 0.023 nm from the parallel, more
    // than the 0.01 allowed, so a leg measured on it would fail here.
    for (const double latitude : {-23.0, 58.0}) {
        SCOPED_TRACE(latitude);
        Reset(latitude, 10.0, 90, 0);
        view = std::make_unique<GeoCanvas>(ViewServices{});
        const GeoPoint end = Offset(latitude, 10.0, 0, 20.0);
        // Offset works with 60 nm to the degree and the program's distance does not have to, hence
        // the tolerance.
        ASSERT_NEAR(GeoPoint(latitude, 10.0).RhumbDistance(end), 20.0, 0.2);
        WayPoint* w = FollowDestination("Fim", end.Lat.Degrees(), end.Lon.Degrees(), 0.1, 0.01);
        GeoPoint destination;
        ASSERT_TRUE(w->GetPosition(destination));
        // The last position is 19.5 nm along, half a mile short of the end and clear of the
        // arrival radius.
        for (double run = 0.5; run < 19.8; run += 0.5) {
            MoveOwn(Offset(latitude, 10.0, 0, run));
            EXPECT_LT(std::fabs(OwnVessel.CrossTrackError(destination)), 0.01) << run;
            clock.Advance(1000);
            EXPECT_NE(Check().code, 2) << run;
        }
    }
}

// Eight alarms that hold for a minute, one update every 1.5 s, each text
// suppressed for 10 s after it shows: all eight take turns.
TEST_F(AlarmMonitor, EightPersistingAlarmsAllShow)
{
    // Course 0 at 10 knots. The position is set by hand and does not change during the updates, so
    // every alarm keeps holding.
    Reset(-23, -43, 0, 10);
    view = std::make_unique<GeoCanvas>(ViewServices{});
    MoveOwn(Offset(-23, -43, -6, 0));
    FollowDestination("WPT1", -23, -43, 0.1, 0.05);
    MoveOwn(Offset(-23, -43, -3, 0.2));                          // 2: off the leg
    const GeoPoint here = Offset(-23, -43, -3, 0.2);
    CpaMarker.SetPosition(here.Lat.Degrees(), here.Lon.Degrees());
    CpaMarker.SetRadius(0.5);
    view->ShowPma();                                              // 4: at the marker
    BoxAbout("Fundeio", here, 1, true);                          // 3: in a zone
    // 1 nm ahead of the ship and 0.5 - 0.2 = 0.3 nm to its east; at a closing speed of 20 knots it
    // passes in 3 minutes.
    const GeoPoint meeting = Offset(-23, -43, -2, 0.5);
    AddTarget("Proa", meeting.Lat.Degrees(), meeting.Lon.Degrees(), 180, 10); // 8: passes 0.3 nm off
    const GeoPoint channel = Offset(-23, -43, 5, 0);
    BoxAbout("Canal", channel, 2, true);
    // The target's name is part of the alarm text, so the three targets count as three alarms with
    // intervals of their own.
    for (const char* name : {"T1", "T2", "T3"})                  // 6, three times
        AddTarget(name, channel.Lat.Degrees(), channel.Lon.Degrees(), 0, 0);

    std::map<QString, int> shown;
    std::map<QString, int> firstUpdate;
    for (int update = 0; update < 40; ++update) {
        const Result r = Check(true, 5.0, false);                // 9: shallow
        // Eight texts at 1.5 s each take 12 s, longer than the 10 s interval, so at least one of
        // them is free at each update.
        ASSERT_NE(r.code, 0) << "something holds at every update: " << update;
        if (!firstUpdate.count(r.text))
            firstUpdate[r.text] = update;
        ++shown[r.text];
        clock.Advance(1500);
    }
    ASSERT_EQ(shown.size(), 8u);
    for (const auto& [text, count] : shown) {
        // 40 updates shared by eight alarms make five turns each; one less is allowed.
        EXPECT_GE(count, 4) << text.toStdString();
        // At update 7, after 10.5 s, the first text is free again while the eighth has not yet
        // shown. The eighth must win, or it would come too late for this limit.
        EXPECT_LT(firstUpdate[text], 8) << text.toStdString();
    }
}

TEST_F(AlarmMonitor, RingForgetsTheOldestOfMoreThanTwentyTexts)
{
    AlarmRingTable ring;
    // One text more than the ring holds: with twenty places, "alarme 20" takes the place of
    // "alarme 0".
    for (int i = 0; i < AlarmRingTable::Size + 1; ++i)
        ring.Remember(QStringLiteral("alarme %1").arg(i), StartMs + i);
    // Within the 10 second interval of every entry, so a false answer can only mean that the entry
    // is gone.
    const qint64 now = StartMs + 100;
    EXPECT_FALSE(ring.RecentlyRaised(QStringLiteral("alarme 0"), now, 10000)) << "overwritten: may sound at once";
    EXPECT_TRUE(ring.RecentlyRaised(QStringLiteral("ALARME 1"), now, 10000)) << "case is ignored";
    EXPECT_TRUE(ring.RecentlyRaised(QStringLiteral("alarme 20"), now, 10000));
    // a raise at time 0 is a raise: the entry's own flag tells it is used
    AlarmRingTable zero;
    zero.Remember(QStringLiteral("x"), 0);
    EXPECT_TRUE(zero.RecentlyRaised(QStringLiteral("x"), 1000, 10000));
    // only the first 255 characters are kept, and compared
    zero.Remember(QString(300, QLatin1Char('a')), 0);
    // The text asked for has a "b" as character 256; it is cut like the stored one, and the two
    // match.
    EXPECT_TRUE(zero.RecentlyRaised(QString(255, QLatin1Char('a')) + QStringLiteral("b"), 1000, 10000));
}

TEST_F(AlarmMonitor, ANewViewForgetsRecentAlarmsButNotTheSounder)
{
    EXPECT_EQ(Check(true, 5.0).code, 9);
    clock.Advance(1000);
    // The capitals, with the accented one among them, match the text raised in normal case.
    EXPECT_TRUE(view->AlarmRecentlyRaised(QStringLiteral("PROFUNDIDADE MENOR QUE A MÍNIMA!")));
    EXPECT_EQ(Check(true, 5.0).code, 0);
    view = std::make_unique<GeoCanvas>(ViewServices{});
    EXPECT_FALSE(view->AlarmRecentlyRaised(QStringLiteral("Profundidade menor que a mínima!")));
    // No time has passed since the suppressed check, so only the new view's empty memory lets the
    // alarm sound.
    EXPECT_EQ(Check(true, 5.0).code, 9);

    // without a chart window nothing is checked, but the sounder's one-update
    // failure flag is kept for the next check
    QString text, name;
    // With no view a shallow depth gives 0 as well.
    EXPECT_EQ(GeoCanvas::CheckAlarmsOf(nullptr, text, name, true, 5.0, true), 0);
    view = std::make_unique<GeoCanvas>(ViewServices{});
    // Neither a depth nor a failure is passed in here, and the view is new. The 10 can only come
    // from the flag given in the call without a view.
    EXPECT_EQ(GeoCanvas::CheckAlarmsOf(view.get(), text, name, false, 0, false), 10);
    EXPECT_EQ(text, QStringLiteral("Falha de comunicação com a sonda de profundidade!"));
}
