// A new chart view empties the ring of recently raised alarms.
#include <gtest/gtest.h>

#include "view/Geocanvas.h"
#include "view/ViewServices.h"

namespace {
struct CountingAlarmRing : ViewAlarmRing {
    void ClearTimes() override { ++Clears; }
    int Clears = 0;
};
} // namespace

TEST(ViewAlarmRing, ANewViewClearsItOnce)
{
    CountingAlarmRing ring;
    ViewServices services;
    services.Alarms = &ring;
    {
        GeoCanvas view(services);
        EXPECT_EQ(ring.Clears, 1);
    }
    EXPECT_EQ(ring.Clears, 1) << "closing a view leaves the ring alone";
    services.Alarms = nullptr;
    GeoCanvas without(services); // no monitor wired: nothing to clear
}
