// The feeder's two built-in scripts run whole through the input object:
// every line is fed once and in order, every sentence carries a valid
// checksum, and what the input takes from them ends where the scripts end.
#include "links/Nmea.h"
#include "links/NmeaFeeder.h"
#include "links/Sentence.h"

#include <gtest/gtest.h>

namespace {

struct FeederRun {
    QStringList fed;
    int ticks = 0;
};

// Ticks until the feeder stops by itself (bounded, so a feeder that never
// stops fails instead of hanging).
FeederRun RunWhole(NmeaFeeder& feeder, Nmea& input)
{
    FeederRun run;
    feeder.Run();
    while (feeder.Running() && run.ticks < 10000) {
        feeder.Tick(&input);
        ++run.ticks;
    }
    const QStringList output = feeder.Output().split(QLatin1Char('\n'));
    for (const QString& line : output)
        if (!line.isEmpty() && line != QStringLiteral("The end!"))
            run.fed << line;
    return run;
}

TEST(NmeaFeederScripts, EachScriptRunsWhole)
{
    const struct {
        int which;
        int lines;
        int nonEmpty;
    } scripts[] = {{1, 152, 151}, {2, 85, 85}};
    for (const auto& s : scripts) {
        SCOPED_TRACE(s.which);
        const QStringList script = NmeaFeeder::SampleScript(s.which);
        ASSERT_EQ(script.size(), s.lines);
        QStringList nonEmpty;
        for (const QString& line : script) {
            if (line.isEmpty())
                continue;
            nonEmpty << line;
            ASSERT_TRUE(line.startsWith(QLatin1Char('$')) || line.startsWith(QLatin1Char('!'))) << line.toStdString();
            ASSERT_TRUE(line.contains(QLatin1Char('*'))) << line.toStdString();
            EXPECT_TRUE(ChecksumMatches(line.mid(1).toStdString())) << line.toStdString();
            EXPECT_LE(line.size() + 2, 82) << line.toStdString();
        }
        EXPECT_EQ(nonEmpty.size(), s.nonEmpty);

        NmeaFeeder feeder;
        feeder.SetScript(script);
        Nmea input;
        input.UseVDO = true;
        const FeederRun run = RunWhole(feeder, input);
        EXPECT_FALSE(feeder.Running());
        EXPECT_EQ(run.ticks, s.lines + 1) << "one tick per line and one to end";
        EXPECT_EQ(run.fed, nonEmpty);
        EXPECT_TRUE(feeder.Output().endsWith(QStringLiteral("\n\nThe end!")));
    }
}

TEST(NmeaFeederScripts, WhatTheInputTakesEndsWhereTheScriptsEnd)
{
    {
        // own ship at 6 kn on 045 from the first report, a report every 10 s
        NmeaFeeder feeder;
        feeder.SetScript(NmeaFeeder::SampleScript(1));
        Nmea input;
        input.UseVDO = true;
        RunWhole(feeder, input);
        EXPECT_TRUE(input.VdoSeen);
        EXPECT_NEAR(input.Latitude, -1.41229, 1e-4);
        EXPECT_NEAR(input.Longitude, -48.46823, 1e-4);
    }
    {
        NmeaFeeder feeder;
        feeder.SetScript(NmeaFeeder::SampleScript(2));
        Nmea input;
        RunWhole(feeder, input);
        EXPECT_TRUE(input.WplValid);
        EXPECT_EQ(input.WplName, "WPT8");
        EXPECT_NEAR(input.WplLatitude, -(1 + 26.35 / 60), 1e-6);
        EXPECT_NEAR(input.WplLongitude, -(48 + 29.28 / 60), 1e-6);
        // the own-ship reports come first: the fix is the position sentences'
        EXPECT_TRUE(input.FixValid);
        EXPECT_NEAR(input.Latitude, -(1 + 26.364 / 60), 1e-6);
        EXPECT_NEAR(input.Longitude, -(48 + 29.72 / 60), 1e-6);
    }
}

} // namespace
