/*
 * Checks that a value-initialised settings record reads zero, false or empty in a sample of its
 * fields, and that plain assignment carries its values over.
 */
#include <gtest/gtest.h>

#include "config/Settings.h"
#include "shell/Globals.h"

#include <type_traits>

TEST(SettingsRecord, ValueInitialisedRecordIsAllZero)
{
    const SettingsRecord record{};
    EXPECT_EQ(record.DistanceFactor, 0.0);
    EXPECT_EQ(record.CoordinateFormat, 0);
    EXPECT_EQ(record.CoordinatesDecPlaces, 0);
    EXPECT_FALSE(record.ChartQuilt);
    EXPECT_TRUE(record.GpsSerialPort.empty());
    EXPECT_TRUE(record.AppPath.empty());
    EXPECT_EQ(record.NightVisionCoef, 0.0f);
}

TEST(SettingsRecord, RecordIsCopyable)
{
    // Fails to compile once a member such as std::string joins the record.
    static_assert(std::is_trivially_copyable_v<SettingsRecord>);
    SettingsRecord a{};
    a.GpsSerialPort = "COM3";
    a.MinDepth = 4.5;
    SettingsRecord b = a;
    EXPECT_EQ(b.GpsSerialPort, "COM3");
    EXPECT_EQ(b.MinDepth, 4.5);
}
