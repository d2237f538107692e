// A depth sounder on a pseudo-terminal feeding the program's NMEA input: its
// shallow depth raises the depth alarm; when its sentences stop, the input
// reports the failure once and the monitor holds it, with no depth alarm from
// the stale depth, until a depth comes again.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <string>

#include "AlarmWorld.h"
#include "ClockDouble.h"
#include "links/Nmea.h"
#include "links/PtySupport.h"
#include "shell/Globals.h"
#include "platform/Log.h"
#include "view/Geocanvas.h"

namespace {

std::string Dpt(double metres)
{
    char body[64];
    std::snprintf(body, sizeof body, "SDDPT,%d.%d,0.0", static_cast<int>(metres),
                  static_cast<int>(std::lround(metres * 10)) % 10);
    unsigned sum = 0;
    for (const char* c = body; *c; ++c)
        sum ^= static_cast<unsigned char>(*c);
    char line[96];
    std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, sum);
    return line;
}

} // namespace

TEST(AlarmSounder, ACutSounderIsAFailureUntilADepthReturns)
{
    const alarmworld::Scope scope;
    ClockDouble clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), 1000000);
    QTemporaryDir logDir;
    ASSERT_TRUE(logDir.isValid());
    SetLogFilePath(logDir.filePath(QStringLiteral("log.txt")));
    alarmworld::Reset();
    GeoCanvas view(ViewServices{});
    Pty pty;
    ASSERT_TRUE(pty.ok());
    Nmea nmea;
    QString port = QString::fromStdString(pty.slavePath());
    ASSERT_TRUE(nmea.OpenPort(port, 4800));

    // one update of the navigation cycle: the depth, then the alarm check
    bool stale = false;
    auto update = [&] {
        double depth = 0;
        const bool known = nmea.GetDepth(depth, 1, stale, 0.0);
        QString text, name;
        const int code = GeoCanvas::CheckAlarmsOf(&view, text, name, known, depth, stale);
        clock.Advance(1000);
        return code;
    };
    auto send = [&](double metres) {
        ASSERT_TRUE(pty.Write(Dpt(metres)));
        ASSERT_TRUE(WaitFor([&] { return nmea.DptValid == 1.0 && std::fabs(nmea.DptDepth - metres) < 1e-9; }));
    };

    std::vector<int> connected;
    for (int i = 0; i < 5; ++i) {
        send(4.0 + 0.1 * i); // below the 10 m minimum
        connected.push_back(update());
    }
    EXPECT_EQ(connected, (std::vector<int>{9, 0, 0, 0, 0}));

    // the cut: the input keeps the last depth until it times out once
    int cutAt = -1;
    std::vector<int> afterFailure;
    for (int i = 0; i < 40; ++i) {
        const int code = update();
        if (cutAt < 0 && stale)
            cutAt = i;
        if (cutAt >= 0)
            afterFailure.push_back(code);
    }
    ASSERT_GE(cutAt, 0) << "the input never told of the silence";
    ASSERT_FALSE(afterFailure.empty());
    EXPECT_EQ(afterFailure.front(), 10) << "the failure at once, ahead of the stale shallow depth";
    int failures = 0;
    for (const int code : afterFailure) {
        EXPECT_NE(code, 9) << "a stale depth never tells of shallows";
        failures += code == 10;
    }
    EXPECT_GE(failures, 3) << "the failure stands, raised again after every interval";

    send(4.5);
    EXPECT_EQ(update(), 9) << "a depth again: the failure ends";
    EXPECT_EQ(update(), 0);
    nmea.ClosePorts();
    SetLogFilePath(QString());
}
