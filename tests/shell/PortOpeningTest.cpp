// The deferred start's ports against fake links: what is opened, what is
// reported, and what the settings keep afterwards.
#include "MessagesDouble.h"
#include "config/Settings.h"
#include "config/SettingsFakes.h"
#include "platform/Profile.h"
#include "shell/GpsPortRetry.h"
#include "shell/PortOpening.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ShellFiles.h"

// Checks which ports are opened at the start and how a missing GPS port is tried again. In the
// table test OpenMainPorts works on FakeLinks, whose Present set names the ports that can be
// opened and whose log keeps the attempts in order; a failed GPS port goes to a callback and stays
// in the settings. The second test takes up from such a failure and calls GpsPortRetry's Attempt()
// itself, so it need not wait for a device.
TEST(PortOpeningTest, PortsOpenOrFallBackAsTheTableSays)
{
    struct Case {
        const char* name;
        const char* gps;
        const char* pilot;
        QStringList present;
        QList<int> ticked;           // extra slots ticked (COM n = slot + 1)
        QStringList calls;
        int messages;
        const char* gpsAfter;
        const char* pilotAfter;
        QList<int> unticked;
    };
    // In the com2 case slots 1 and 4 are COM2 and COM5. COM2 equals the GPS port but for its case,
    // so slot 1 is unticked without a call, although COM2 is present, and only slot 4 is opened.
    // In the last case slot 6, COM7, fails: it is unticked without a message, whereas a failed GPS
    // or autopilot port gives one message and keeps its setting.
    const Case cases[] = {
        {"NULL opens nothing", "NULL", "", {}, {}, {}, 0, "NULL", "", {}},
        {"TCPIP succeeds without a device", "TCPIP", "NULL", {}, {}, {"OpenPort TCPIP 4800"}, 0, "TCPIP", "NULL", {}},
        {"GPS port that fails is kept and tried again", "COM3", "COM4", {"COM4"}, {},
         {"OpenPort COM3 4800", "AutoPilotOpen COM4 4800"}, 1, "COM3", "COM4", {}},
        {"autopilot that fails is kept", "COM3", "COM4", {"COM3"}, {},
         {"OpenPort COM3 4800", "AutoPilotOpen COM4 4800"}, 1, "COM3", "COM4", {}},
        {"extra port equal to the GPS port is not tried", "com2", "", {"com2", "COM2", "COM5"}, {1, 4},
         {"OpenPort com2 4800", "OpenAuxPort 4 COM5 9600"}, 0, "com2", "", {1}},
        {"extra port that fails", "TCPIP", "", {}, {6}, {"OpenPort TCPIP 4800", "OpenAuxPort 6 COM7 9600"}, 0,
         "TCPIP", "", {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString working = dir.path() + "/redov.ini";
        // The file's SerialPort differs from each port in the table, so writing the setting back
        // would show.
        shelltest::Write(working, "[GPS]\r\nSerialPort=x\r\n[ExtItf]\r\nCOM2=9600\r\nCOM5=9600\r\nCOM7=9600\r\n");
        ForgetProfileFile(working);
        SettingsRecord settings {};
        settings.GpsSerialPort = c.gps;
        settings.GpsSerialSpeed = "4800";
        settings.AutoPilotSerialPort = c.pilot;
        settings.AutoPilotSerialSpeed = "4800";
        CallLog log;
        FakeLinks links(log);
        for (const QString& port : c.present)
            links.Present.insert(port);
        std::array<ExtraPortChoice, 16> extra;
        for (int slot : c.ticked)
            extra[static_cast<std::size_t>(slot)] = {true, "9600"};
        QList<int> unticked;
        QStringList retried;
        MessagesDouble messages;
        // One fake serves as both link arguments, so the GPS, autopilot and extra port calls land
        // in one log and their order can be compared.
        OpenMainPorts(links, links, settings, working, extra, [&unticked](int slot) { unticked << slot; },
                      PortFailure::Retry,
                      [&retried](const QString& port, int speed) { retried << QStringLiteral("%1 %2").arg(port).arg(speed); });
        EXPECT_EQ(log.Calls, c.calls);
        EXPECT_EQ(messages.Questions().size(), c.messages);
        EXPECT_EQ(settings.GpsSerialPort.toQString(), QString::fromLatin1(c.gpsAfter));
        EXPECT_EQ(settings.AutoPilotSerialPort.toQString(), QString::fromLatin1(c.pilotAfter));
        EXPECT_EQ(unticked, c.unticked);
        // The default "x" would come back if the key were missing, so an empty answer means the
        // entry is there but blank. Slot 1 is read as COM2.
        for (int slot : c.unticked)
            EXPECT_EQ(GetPrivateProfileString("ExtItf", QStringLiteral("COM%1").arg(slot + 1), "x", 20, working), "");
        // nothing is given up in the file either
        EXPECT_EQ(GetPrivateProfileString("GPS", "SerialPort", "", 20, working), "x");
        // Worked out from the table: the GPS port was tried, is not present and is a COM port. The
        // last condition leaves out TCPIP, which opens without being in Present.
        const bool gpsFailed = c.calls.contains(QStringLiteral("OpenPort %1 4800").arg(c.gps))
                               && !links.Present.contains(QString::fromLatin1(c.gps))
                               && QString::fromLatin1(c.gps).contains("COM");
        EXPECT_EQ(retried, gpsFailed ? QStringList{QStringLiteral("%1 4800").arg(c.gps)} : QStringList());
        if (gpsFailed) {
            EXPECT_EQ(messages.Questions().first().text, GpsPortRetryText(c.gps, "4800"));
        }
    }
}

// A port tried again: each attempt opens the GPS port alone until it is
// there; a port the user changed meanwhile is not tried any more.
TEST(PortOpeningTest, AGpsPortIsTriedAgainUntilItOpensOrIsNoLongerChosen)
{
    CallLog log;
    FakeLinks links(log);
    // Read through the lambda at a later time, so assigning to it plays the user changing the
    // setting between attempts.
    QString chosen = "COM3";
    QStringList opened;
    GpsPortRetry retry(links, [&chosen] { return chosen; });
    retry.SetOpened([&opened](const QString& port) { opened << port; });
    retry.Start("COM3", 4800);
    EXPECT_TRUE(retry.Trying());
    retry.Attempt();
    retry.Attempt();
    EXPECT_TRUE(retry.Trying());
    EXPECT_TRUE(opened.isEmpty());
    // The port is present from here on, so only the hold can keep the next attempt from opening
    // it.
    retry.SetHeld(true);
    links.Present.insert("COM3");
    retry.Attempt();
    EXPECT_TRUE(retry.Trying()) << "no attempt while a transfer holds the port";
    retry.SetHeld(false);
    retry.Attempt();
    EXPECT_FALSE(retry.Trying());
    EXPECT_EQ(opened, QStringList{"COM3"});
    // Four attempts leave three entries: two that failed, none for the one made while held, and
    // the one that opened. Start() itself tries nothing.
    EXPECT_EQ(log.Calls, (QStringList{"RetryPort COM3 4800", "RetryPort COM3 4800", "RetryPort COM3 4800"}));

    log.Calls.clear();
    retry.Start("COM5", 4800);
    chosen = "com5";
    retry.Attempt();
    EXPECT_TRUE(retry.Trying()) << "the same port in another case";
    chosen = "COM7";
    retry.Attempt();
    EXPECT_FALSE(retry.Trying());
    // One entry from two attempts: "com5" still counts as the chosen port and is tried under the
    // name given to Start(), while COM7 ends the retry before the port is touched.
    EXPECT_EQ(log.Calls, QStringList{"RetryPort COM5 4800"});
}
