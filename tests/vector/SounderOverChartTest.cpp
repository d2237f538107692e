// A sounder that falls silent while a vector chart lies under the ship, run
// through the navigation cycle: the chart's depth keeps the depth alarm going
// but never ends the sounder's failure, which is raised again after every
// alarm interval until the sounder speaks again.
#include "../shell/CyclePortDouble.h"
#include "VectorWindowFixture.h"

#include <algorithm>

namespace {

int Count(const std::vector<int>& codes, int code)
{
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
}

} // namespace

class SounderOverChart : public VectorCellsInView {};

TEST_F(SounderOverChart, ChartDepthNeverEndsTheSounderFailure)
{
    // in a depth area of 0 to 2 m of the cell AA500006, no sounding near
    constexpr double kLat = -32.3435187, kLon = 60.906966429223;
    ClockDouble clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), 1000000);
    testsupport::EmptyObjectLists();
    Settings.GpsSerialPort = "COM1";
    Settings.AlarmInterval = 5;
    Settings.MinDepth = 10;
    Settings.AntiGround = false;
    Show(kLat, kLon, 5); // about 3 miles from top to bottom
    OwnVessel.SetPosition(kLat, kLon, 10);
    OwnVessel.SetSpeed(0);
    OwnVessel.SetPositionMode(4);
    double chartDepth = 0;
    GeoBounds bounds;
    ASSERT_TRUE(view->ScreenRectToGeoBounds(view->ClientRect(), bounds));
    ASSERT_TRUE(S57DepthAt(kLat, kLon, bounds.South, bounds.West, bounds.North, bounds.East, 0, chartDepth))
        << "the chart gives a depth under the ship";
    ASSERT_LT(chartDepth, Settings.MinDepth);

    CyclePortDouble port;
    Nmea nmea;
    port.nmea = &nmea;
    port.views = {view.get()};
    port.options.Alarms = true;
    NavigationCycle cycle(port);
    AlarmRing = AlarmRingTable{};
    auto update = [&] {
        clock.Advance(1000);
        EXPECT_TRUE(cycle.Timer2Timer());
        return port.alarmCodes.back();
    };

    // a deep sounding: neither alarm, the chart's shallows notwithstanding
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(FeedLine(nmea, Sounding(25)));
        EXPECT_EQ(update(), 0);
    }
    // silence: the failure comes and is raised again after every interval,
    // and the chart's depth tells of the shallows meanwhile
    port.alarmCodes.clear();
    for (int i = 0; i < 60; ++i)
        update();
    EXPECT_GE(Count(port.alarmCodes, 10), 4) << "the failure repeats while the sounder is silent";
    EXPECT_GE(Count(port.alarmCodes, 9), 4) << "the chart's depth keeps the depth alarm";
    const auto last10 = std::find(port.alarmCodes.rbegin(), port.alarmCodes.rend(), 10);
    EXPECT_LT(last10 - port.alarmCodes.rbegin(), 10) << "still raised at the end of the silence";
    EXPECT_TRUE(AlarmRing.SounderFailed());

    // the sounder speaks again: its failure ends
    port.alarmCodes.clear();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(FeedLine(nmea, Sounding(25)));
        update();
    }
    EXPECT_FALSE(AlarmRing.SounderFailed());
    EXPECT_EQ(Count(port.alarmCodes, 10), 0);
    EXPECT_EQ(Count(port.alarmCodes, 9), 0);
    testsupport::EmptyObjectLists();
    OwnVessel.SetPositionMode(2);
}
