// The GPS port dies while the program reads it (an adapter pulled out: the
// pseudo-terminal's other side closes) and the updates run on, on the fake
// clock: the loss is reported as a silent port's is, with one no-data alarm
// in red naming the port and its sound, the GPS state drops, and from the
// failure on no readout shows the last fix as current.
#include "CyclePortDouble.h"
#include "links/PtySupport.h"
#include "links/Serialdevice.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::string Sentence(const std::string& body)
{
    return "$" + body + "*" + NmeaChecksum(body) + "\r\n";
}

// The GPS port on a pseudo-terminal read by the input's own read thread; an
// update at every second of the fake clock, after the port's events.
class GpsPortLoss : public CycleFixture
{
protected:
    Pty pty;
    Nmea input;
    QString name;
    std::unique_ptr<NavigationCycle> cycle;

    void SetUp() override
    {
        CycleFixture::SetUp();
        ASSERT_TRUE(pty.ok());
        name = QString::fromStdString(pty.slavePath());
        ASSERT_TRUE(input.OpenPort(name, 4800));
        port.nmea = &input;
        port.optionsExist = true;
        cycle = std::make_unique<NavigationCycle>(port);
        port.gps = &cycle->Gps;
    }
    void TearDown() override
    {
        input.ClosePorts();
        port.nmea = &nmea;
        port.gps = nullptr;
        cycle.reset();
        CycleFixture::TearDown();
    }
    void Update()
    {
        RunEvents(20);
        clock.Advance(1000);
        ASSERT_TRUE(cycle->Timer2Timer());
    }
    // A fix of 5 knots on 045° on the wire, then the update that takes it.
    void Fix(int second)
    {
        const std::string time = "12000" + std::to_string(second);
        ASSERT_TRUE(pty.Write(Sentence("GPRMC," + time + ",A,2859.348,N,08908.009,W,5.0,45.0,160906,,")));
        ASSERT_TRUE(WaitFor([&] { return input.PendingFix == Nmea::FixNews::Valid; }, 10000));
        Update();
    }
    // The adapter goes: its side of the line closes, and the input hears of it.
    void PullOut()
    {
        pty.CloseMaster();
        ASSERT_TRUE(WaitFor([&] { return !input.FixValid; }, 10000));
    }
};

TEST_F(GpsPortLoss, DeadPortRaisesTheNoDataAlarmOnceAndTheReadoutsGoStale)
{
    for (int second = 0; second < 3; ++second)
        Fix(second);
    ASSERT_EQ(cycle->Gps.GpsState, 2);
    ASSERT_EQ(port.readoutInputs.back().Look, FixLook::Current);
    const qint64 lastFix = MonotonicMs() - 1000;

    PullOut();
    Update();
    // the failure is known at once: the last fix is shown stale from the next update
    EXPECT_EQ(port.readoutInputs.back().Look, FixLook::Stale);
    EXPECT_TRUE(port.banners.empty());
    for (int second = 0; second < 40; ++second)
        Update();

    ASSERT_EQ(port.BannersWith(QStringLiteral("Sem dados na interface!")), 1);
    const Banner& alarm = port.banners.front();
    EXPECT_EQ(alarm.text, QStringLiteral("Sem dados na interface! - ") + name);
    EXPECT_EQ(alarm.colour, 0xFFFF0000u);
    EXPECT_GT(alarm.atMs - lastFix, 10000);
    EXPECT_LE(alarm.atMs - lastFix, 12000);
    EXPECT_EQ(port.sounds, QStringList{QStringLiteral("gps.wav")});
    EXPECT_EQ(cycle->Gps.GpsState, 1);
    EXPECT_EQ(port.glyphs.back(), 1);
    // the ship stays where the last fix put it, shown as stale
    EXPECT_EQ(port.readoutInputs.back().Look, FixLook::Stale);
    EXPECT_NEAR(port.readoutInputs.back().Own.Lat.Degrees(), 28 + 59.348 / 60, 1e-6);
    EXPECT_DOUBLE_EQ(port.readoutInputs.back().Speed, 5.0);
}

// With dead reckoning on, the same loss switches the ship to it: the readouts
// show reckoned values, not the GPS's last ones.
TEST_F(GpsPortLoss, DeadPortWithDeadReckoningShowsTheReckonedPosition)
{
    Settings.DR = true;
    Fix(0);
    PullOut();
    for (int second = 0; second < 15; ++second)
        Update();
    ASSERT_EQ(port.BannersWith(QStringLiteral("Sem dados na interface! Navegação estimada ativada!")), 1);
    EXPECT_TRUE(cycle->Gps.GpsLossDeadReckoning);
    EXPECT_EQ(port.readoutInputs.back().Look, FixLook::DeadReckoned);
    EXPECT_GT(port.readoutInputs.back().Own.Lat.Degrees(), 28 + 59.348 / 60);
}

}  // namespace
