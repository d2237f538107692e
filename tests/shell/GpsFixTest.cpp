// The own ship's GPS fix and state: valid and invalid fixes, the absent
// values, the differential GGA qualities, the loss to dead reckoning and the
// no-data timeout, fed as a receiver sends them.
#include "CyclePortDouble.h"
#include "links/Sentence.h"
#include "shell/GpsFix.h"

#include <gtest/gtest.h>

namespace {

// A sentence with its checksum from the body between "$" and "*".
std::string Sentence(const std::string& body)
{
    // The checksum covers only the text between "$" and "*"; FeedLine returns false, without
    // handing the line on, for one that is not recognised as a sentence.
    return "$" + body + "*" + NmeaChecksum(body);
}

// The two sentences differ only in the status field, "A" or "V", so a different outcome comes from
// validity and not from position, speed or course.
const std::string kRmc = Sentence("GPRMC,120000,A,2254.500,S,04310.200,W,6.5,123.0,010124,10.0,E");
const std::string kVoidRmc = Sentence("GPRMC,120000,V,2254.500,S,04310.200,W,6.5,123.0,010124,10.0,E");

class GpsFixTest : public CycleFixture
{
protected:
    // Built on the base fixture's port, which therefore exists before this member and outlives it.
    GpsFix gps{port};

    void SetUp() override
    {
        CycleFixture::SetUp();
        port.optionsExist = true;
    }

    // One update's GPS step after the lines arrived.
    void Step(std::initializer_list<std::string> lines)
    {
        // All lines are handed over before the single GpsStep, so several sentences in one call
        // make one update, and an empty list is an update with nothing new.
        for (const std::string& line : lines)
            FeedLine(nmea, line);
        gps.GpsStep();
    }
};

TEST_F(GpsFixTest, ThirdInvalidFixSwitchesToDeadReckoningUntilAValidFix)
{
    Settings.DR = true;
    Step({kRmc});
    ASSERT_EQ(gps.GpsState, 2);
    Step({kVoidRmc});
    Step({kVoidRmc});
    EXPECT_TRUE(port.banners.empty());  // two in a row pass silently
    // The state holds through two void fixes; the third in a row is the one that changes it.
    EXPECT_EQ(gps.GpsState, 2);
    Step({kVoidRmc});
    ASSERT_EQ(port.banners.size(), 1u);
    EXPECT_EQ(port.banners[0].text, QStringLiteral("GPS sem posição! Navegação estimada ativada!"));
    // Opaque yellow, which tells the loss of position from the red no-data banner.
    EXPECT_EQ(port.banners[0].colour, 0xFFFFFF00u);
    // The fixture's VisualAlarmDuration of 5 seconds, in milliseconds.
    EXPECT_EQ(port.banners[0].durationMs, 5000);
    EXPECT_EQ(port.sounds, QStringList{QStringLiteral("gps.wav")});
    EXPECT_EQ(gps.GpsState, 3);
    EXPECT_TRUE(gps.GpsLossDeadReckoning);
    EXPECT_EQ(OwnVessel.GetPositionMode(), 2);
    // A fourth void fix belongs to the same loss, so neither a second banner nor a state change
    // may follow.
    Step({kVoidRmc});
    EXPECT_EQ(port.banners.size(), 1u);
    EXPECT_EQ(gps.GpsState, 3);
    Step({kRmc});
    EXPECT_EQ(gps.GpsState, 2);
    EXPECT_FALSE(gps.GpsLossDeadReckoning);
    // The loss moved the ship from mode 4 to mode 2, so the first valid fix has to bring mode 4
    // back.
    EXPECT_EQ(OwnVessel.GetPositionMode(), 4);
}

TEST_F(GpsFixTest, NothingNewAppliesNothingAndALossIsReportedOncePerLoss)
{
    Step({kRmc});
    // Taking the flag here lets the next check speak for the empty update alone.
    ASSERT_TRUE(gps.TakeFixApplied());
    Step({});
    EXPECT_FALSE(gps.TakeFixApplied());
    // An update without a sentence is silence, not an invalid fix, and must not count towards the
    // three.
    EXPECT_EQ(gps.InvalidFixCount, 0);
    // Void sentences keep coming after the no-data timeout: one loss, one
    // timeout, never a banner at every update.
    for (int i = 0; i < 30; ++i) {
        // Thirty void fixes one second apart span 30 s: enough for the third-fix loss and, well
        // past 10 s without a valid fix, for the no-data timeout as well.
        clock.Advance(1000);
        Step({kVoidRmc});
    }
    EXPECT_EQ(port.BannersWith(QStringLiteral("GPS sem posição!")), 1);
    EXPECT_EQ(port.BannersWith(QStringLiteral("Sem dados na interface!")), 1);
    EXPECT_EQ(gps.GpsState, 1);
    EXPECT_FALSE(gps.TakeFixApplied());
}

TEST_F(GpsFixTest, GllOnlyReceiverPlacesTheShip)
{
    Step({Sentence("ECGLL,2254.500,S,04310.200,W,120000,A")});
    EXPECT_EQ(gps.GpsState, 2);
    double latitude = 0, longitude = 0;
    ASSERT_TRUE(OwnVessel.GetPositionDegrees(latitude, longitude));
    // 2254.500 S is 22 degrees and 54.5 minutes: 22 + 54.5 / 60 = 22.908333, negative for south.
    EXPECT_NEAR(latitude, -22.908333, 1e-6);
    EXPECT_NEAR(longitude, -43.17, 1e-6);
    Step({Sentence("ECGLL,2254.500,S,04310.200,W,120001,V")});
    EXPECT_EQ(gps.InvalidFixCount, 1);
}

TEST_F(GpsFixTest, GgaQualityDecidesFixAndDifferentialState)
{
    const struct {
        int quality;
        bool fix;
        int state;  // after the GGA alone
    } cases[] = {
        {0, false, 1}, {1, true, 2}, {2, true, 4}, {3, true, 2}, {4, true, 4},
        {5, true, 4},  {6, false, 1}, {7, false, 1}, {8, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        // The cases share one set of objects, so what the previous one left behind is put back
        // before each quality is tried.
        gps.GpsState = 0;
        gps.InvalidFixCount = 0;
        gps.TakeFixApplied();
        nmea.GgaValid = false;
        OwnVessel.SetPosition(-22.5, -43.0, 10);
        const std::string gga = Sentence("GPGGA,120000,2254.500,S,04310.200,W," + std::to_string(c.quality)
                                         + ",08,0.9,5.0,M,-5.0,M,,");
        Step({gga});
        EXPECT_EQ(gps.GpsState, c.state);
        double latitude = 0, longitude = 0;
        OwnVessel.GetPositionDegrees(latitude, longitude);
        // A latitude still at the starting -22.5 means that the GGA did not place the ship; the
        // sentence's own latitude is about -22.908.
        EXPECT_EQ(latitude != -22.5, c.fix);
        EXPECT_EQ(gps.InvalidFixCount, c.fix ? 0 : 1);
        // The RMC that follows is a fix; the state is 4 only after a
        // differential GGA.
        Step({kRmc});
        // With quality 2 the state is 4 after the GGA and stays 4 after the RMC; with quality 0 it
        // goes from 1 to 2.
        EXPECT_EQ(gps.GpsState, c.state == 4 ? 4 : 2);
    }
}

TEST_F(GpsFixTest, AbsentValuesLeaveWhatTheyLack)
{
    OwnVessel.SetSpeed(3);
    OwnVessel.SetCourse(45);
    // A valid fix with all four values absent still raises the state to 2, but returns false and
    // moves nothing.
    EXPECT_FALSE(gps.ApplyGpsFix(true, GpsFix::kNoLatitude, GpsFix::kNoLongitude, GpsFix::kNoSpeed,
                                 GpsFix::kNoCourse, 0));
    double latitude = 0, longitude = 0;
    OwnVessel.GetPositionDegrees(latitude, longitude);
    EXPECT_DOUBLE_EQ(latitude, -22.5);
    EXPECT_DOUBLE_EQ(OwnVessel.GetSpeed(), 3);
    EXPECT_DOUBLE_EQ(OwnVessel.GetCourse(), 45);
    EXPECT_EQ(gps.GpsState, 2);
    EXPECT_FALSE(gps.TakeFixApplied());
    EXPECT_TRUE(gps.ApplyGpsFix(true, -23, -44, 5, 90, 0));
    EXPECT_DOUBLE_EQ(OwnVessel.GetSpeed(), 5);
    EXPECT_DOUBLE_EQ(OwnVessel.GetCourse(), 90);
}

TEST_F(GpsFixTest, GpsVariationSetsTheShownDeclinationWhenCoursesAreMagnetic)
{
    Settings.GPSMagDecl = true;
    Settings.CourseRefLabel = "M";
    Step({kRmc});  // 10 degrees east
    // Variation is kept negative for east, so "10.0,E" becomes -10.
    EXPECT_DOUBLE_EQ(OwnVessel.MagneticVariation(), -10);
    EXPECT_DOUBLE_EQ(Settings.MagneticDeclination, -10);
}

TEST_F(GpsFixTest, SilentPortRaisesOneRedNoDataAlarmAfterTenSeconds)
{
    Step({kRmc});
    const qint64 lastFix = MonotonicMs();
    // The banner text ends with this value, after " - ".
    nmea.LastError = "COM1";
    // Forty steps of 500 ms make 20 s, twice the timeout, so a repeated alarm would show up in the
    // banner count.
    for (int i = 0; i < 40; ++i) {
        clock.Advance(500);
        gps.GpsStep();
    }
    ASSERT_EQ(port.banners.size(), 1u);
    EXPECT_EQ(port.banners[0].text, QStringLiteral("Sem dados na interface! - COM1"));
    EXPECT_EQ(port.banners[0].colour, 0xFFFF0000u);
    EXPECT_GT(port.banners[0].atMs - lastFix, 10000);
    // The upper bound leaves 1.5 s, three steps, for the timeout to be noticed.
    EXPECT_LE(port.banners[0].atMs - lastFix, 11500);
    EXPECT_EQ(gps.GpsState, 1);
    EXPECT_TRUE(port.monitorLines.contains(QStringLiteral("TIMEOUT")));
}

TEST_F(GpsFixTest, AlarmsOffChangeTheStateSilently)
{
    port.options.Alarms = false;
    port.optionsExist = true;
    Settings.DR = true;
    Step({kRmc});
    Step({kVoidRmc});
    Step({kVoidRmc});
    Step({kVoidRmc});
    // The state reaches 3 just as with alarms on; only the banner and the sound are left out,
    // while the monitor line is still written.
    EXPECT_EQ(gps.GpsState, 3);
    EXPECT_TRUE(port.banners.empty());
    EXPECT_TRUE(port.sounds.empty());
    EXPECT_TRUE(port.monitorLines.contains(QStringLiteral("GPSVALIDITYCOUNT")));
}

TEST_F(GpsFixTest, ShipLeavingGpsModeEndsTheGpsState)
{
    Step({kRmc});
    ASSERT_EQ(port.glyphs.back(), 2);
    OwnVessel.SetPositionMode(1);
    // The mode change is picked up by the next GPS step, which also sends the new state to the
    // port.
    gps.GpsStep();
    EXPECT_EQ(gps.GpsState, 0);
    EXPECT_EQ(port.glyphs.back(), 0);
}

TEST_F(GpsFixTest, BlockFromTheNetworkGivesItsNewsOnce)
{
    const struct {
        const char* name;
        std::string block;
        Nmea::FixNews news;
    } cases[] = {
        {"valid RMC", kRmc + "\r\n", Nmea::FixNews::Valid},
        {"void RMC", kVoidRmc + "\r\n", Nmea::FixNews::Void},
        {"no position sentence", Sentence("HEHDT,45.5,T") + "\r\n", Nmea::FixNews::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh input for each block keeps one case's news out of the next.
        Nmea scratch;
        scratch.ParseBlock(c.block);
        EXPECT_EQ(scratch.TakeFixNews(), c.news);
        // Taking the news clears it, so a second take without a new block gives None.
        EXPECT_EQ(scratch.TakeFixNews(), Nmea::FixNews::None);
    }
}

}  // namespace
