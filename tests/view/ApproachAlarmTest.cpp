// The target-too-close alarm over a table of approaches: the own ship at
// anchor, adrift and under way; targets crossing, overtaking, coming head on,
// passing clear or keeping station. The program's closest point of approach
// and the alarm are held against a simulation of both ships on the WGS-84
// ellipsoid (GeographicLib), case by case and in turn on one view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "AlarmWorld.h"
#include "ApproachOracle.h"
#include "ClockDouble.h"
#include "geo/Utilities.h"
#include "shell/Globals.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"

using namespace alarmworld;

namespace {

constexpr double kLat = -23.0, kLon = -43.0;

// Nautical miles north and east of the own ship, as a position.
GeoPoint Off(double northNm, double eastNm)
{
    return GeoPoint(kLat + northNm / 60.0, kLon + eastNm / (60.0 * std::cos(kLat * M_PI / 180.0)));
}

} // namespace

TEST(ApproachAlarm, OwnShipAtAnchorAdriftAndUnderWay)
{
    const Scope scope;
    const ClockDouble clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), 1000000);
    const struct {
        const char* what;
        double ownCourse, ownSpeed;
        double north, east, course, speed; // the target
        bool alarm;
    } cases[] = {
        {"at anchor, target crossing 0.12 M ahead at 12 kn", 0, 0, 0.12, 0.8, 270, 12, true},
        {"at anchor, target coming head on", 0, 0, 0.6, 0, 180, 10, true},
        {"at anchor, target crossing 1.5 M off", 0, 0, 1.5, 0.8, 270, 12, false},
        {"at anchor, target going away", 0, 0, 0.3, 0, 0, 10, false},
        {"at anchor, target at anchor beside it", 0, 0, 0.1, 0.1, 0, 0, false},
        {"adrift at 0.4 kn, target crossing close", 90, 0.4, 0.15, 0.8, 270, 12, true},
        {"adrift at 0.4 kn, target crossing 1.4 M off", 90, 0.4, 1.4, 0.8, 270, 12, false},
        {"under way, overtaken by a faster target", 0, 8, -0.4, 0.1, 0, 14, true},
        {"under way, overtaking a slower target 1.3 M abeam", 0, 8, 0.3, 1.3, 0, 4, false},
        {"under way, target crossing on a collision course", 0, 8, 0.6, 0.6, 270, 8, true},
        {"under way, target crossing beyond the time limit", 0, 8, 1.0, 1.0, 270, 8, false},
        {"under way, target at anchor ahead", 0, 8, 0.4, 0.05, 0, 0, true},
        {"under way, target keeping station abeam", 0, 8, 0, 0.2, 0, 8, false},
    };
    const StepSimulation oracle;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset(kLat, kLon, c.ownCourse, c.ownSpeed);
        const GeoPoint at = Off(c.north, c.east);
        AddTarget(QStringLiteral("ALVO"), at.Lat.Degrees(), at.Lon.Degrees(), c.course, c.speed);

        const Approach expected = oracle.Run(GeoPoint(kLat, kLon), c.ownCourse, c.ownSpeed, at, c.course, c.speed);
        // an approach brings the two closer than they are now: a least
        // distance in the first second, or no closing at all, is none
        double range = 0;
        GeographicLib::Geodesic::WGS84().Inverse(kLat, kLon, at.Lat.Degrees(), at.Lon.Degrees(), range);
        const bool closing = expected.cpa < range / kMetresPerNm - 0.001;
        const bool oracleAlarm = closing && expected.cpa < Settings.MinPMA && expected.tcpa > 1
                                 && expected.tcpa / 60 < Settings.MinTPMA;
        ASSERT_EQ(oracleAlarm, c.alarm) << "the case is what it says: cpa " << expected.cpa << " tcpa "
                                        << expected.tcpa;
        GeoPoint ownAtCpa;
        double cpa = 0, tcpa = 0;
        if (Utilities().ComputeCPA(ownAtCpa, GeoPoint(kLat, kLon), c.ownCourse, c.ownSpeed, at, c.course, c.speed,
                                   nullptr, nullptr, &cpa, nullptr, &tcpa)
            && closing && expected.tcpa > 1) {
            // the tolerances of the alarm monitor's replay of real logs
            EXPECT_NEAR(cpa, expected.cpa, 0.01);
            EXPECT_NEAR(tcpa, expected.tcpa, 0.02 * expected.tcpa);
        }

        GeoCanvas view(ViewServices{});
        QString text, name;
        const int code = view.CheckAlarms(text, name, false, 0, false);
        EXPECT_EQ(code, c.alarm ? 8 : 0) << text.toStdString();
        if (c.alarm) {
            EXPECT_EQ(name, QStringLiteral("ALVO"));
        }
    }

    // One view and one target through every case in turn, as the updates
    // check them one after another: each change of either ship's motion or
    // position counts at once.
    Reset(kLat, kLon);
    Target* target = AddTarget(QStringLiteral("ALVO"), kLat, kLon, 0, 0);
    GeoCanvas view(ViewServices{});
    const auto check = [&view] {
        AlarmRing = AlarmRingTable{};
        QString text, name;
        return view.CheckAlarms(text, name, false, 0, false);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("in turn: ") + c.what);
        OwnVessel.SetCourse(c.ownCourse);
        OwnVessel.SetSpeed(c.ownSpeed);
        target->SetPositionPoint(Off(c.north, c.east));
        target->SetCourse(c.course);
        target->SetSpeed(c.speed);
        EXPECT_EQ(check(), c.alarm ? 8 : 0);
    }
    // a target coming head on, then the own ship 5 M away from its path
    OwnVessel.SetCourse(0);
    OwnVessel.SetSpeed(0);
    target->SetPositionPoint(Off(0.6, 0));
    target->SetCourse(180);
    target->SetSpeed(10);
    EXPECT_EQ(check(), 8);
    const GeoPoint away = Off(0, 5);
    OwnVessel.SetPosition(away.Lat.Degrees(), away.Lon.Degrees(), 4);
    EXPECT_EQ(check(), 0);
}
