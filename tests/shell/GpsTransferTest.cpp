// The GPS transfer commands' core: what the dialog opens with, the ports
// handed over and given back, the silence of held ports, and the track
// files a reception must not write over.
#include "CyclePortDouble.h"
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "config/Settings.h"
#include "config/SettingsFakes.h"
#include "geo/Linkedlist.h"
#include "links/Sentence.h"
#include "links/TransferRules.h"
#include "objects/Track.h"
#include "platform/Profile.h"
#include "shell/GpsFix.h"
#include "shell/GpsTransfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ShellFiles.h"

TEST(GpsTransferSetup, CaptionMakersAndPortByMode)
{
    // With an empty transfer port the GPS input's port is offered instead, as in the first row.
    // The row in the list counts from 0 for COM1, so COM12 gives 11 and " com16 " gives 15: blanks
    // around the name and lower case are accepted. Only COM1 to COM16 have a row. COM0, COM17, the
    // zero-padded COM01, a device path and the non-COM words TCPIP, EXT and NULL all give -1.
    const struct {
        int mode;
        const char* transferPort;
        const char* gpsPort;
        const char* caption;
        QStringList makers;
        int row;
    } cases[] = {
        {2, "", "COM12", "Envio de wpts e rotas para o GPS",
         {"Garmin®", "Furuno®", "Garmin Etrex®", "NMEA WPL/RTE"}, 11},
        {3, "", "TCPIP", "Recepção de wpts e rotas do GPS", {"Garmin®", "Garmin Etrex®"}, -1},
        {1, "", "EXT", "Recepção do rastro do GPS", {"Garmin®", "Garmin Etrex®"}, -1},
        // the port of the last transfer is offered, not the GPS input's
        {2, "COM3", "TCPIP", "Envio de wpts e rotas para o GPS",
         {"Garmin®", "Furuno®", "Garmin Etrex®", "NMEA WPL/RTE"}, 2},
        {3, " com16 ", "COM1", "Recepção de wpts e rotas do GPS", {"Garmin®", "Garmin Etrex®"}, 15},
        {3, "/dev/ttyUSB0", "COM1", "Recepção de wpts e rotas do GPS", {"Garmin®", "Garmin Etrex®"}, -1},
        {3, "COM17", "COM1", "Recepção de wpts e rotas do GPS", {"Garmin®", "Garmin Etrex®"}, -1},
        {3, "COM0", "COM1", "Recepção de wpts e rotas do GPS", {"Garmin®", "Garmin Etrex®"}, -1},
        {3, "COM01", "COM1", "Recepção de wpts e rotas do GPS", {"Garmin®", "Garmin Etrex®"}, -1},
        {1, "", "NULL", "Recepção do rastro do GPS", {"Garmin®", "Garmin Etrex®"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.transferPort) + "/" + c.gpsPort);
        const GpsTransferSetup setup = TransferSetupFor(c.mode, QString::fromUtf8(c.transferPort),
                                                        QString::fromUtf8(c.gpsPort));
        EXPECT_EQ(setup.Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(setup.Makers, c.makers);
        EXPECT_EQ(setup.PortRow, c.row);
    }
}

TEST(GpsTransferSetup, TheTransferPortKeepsItsOwnKey)
{
    QTemporaryDir dir;
    const QString working = dir.filePath("redov.ini");
    shelltest::Write(working, "[GPS]\r\nSerialPort=TCPIP\r\n");
    // The file was written behind the profile functions' back, so the profile is told to forget it
    // before the first read.
    ForgetProfileFile(working);
    EXPECT_EQ(StoredTransferPort(working), QString());
    ASSERT_TRUE(StoreTransferPort(working, "COM2"));
    ForgetProfileFile(working);
    EXPECT_EQ(StoredTransferPort(working), "COM2");
    // Storing the transfer port must leave the GPS input's own key alone, or the next start would
    // read the GPS from the port last used for a transfer.
    EXPECT_EQ(GetPrivateProfileString("GPS", "SerialPort", "", 20, working), "TCPIP");
}

namespace {

// The ports as the main window holds them, with what the dialog saw.
struct HandOver
{
    QTemporaryDir dir;
    QString working;
    SettingsRecord settings {};
    // Must stay declared before links: members are initialised in declaration order, and links is
    // built from the log.
    CallLog log;
    FakeLinks links {log};
    std::array<ExtraPortChoice, 16> extra;
    // Each value the hold callback receives, in order, so a missing, repeated or swapped notice
    // shows up.
    QList<bool> holds;

    HandOver(const char* gps, const char* pilot)
    {
        working = dir.filePath("redov.ini");
        // SerialPort=x differs on purpose from the port given in the settings: if a transfer wrote
        // the settings back to the file, the x would be gone.
        shelltest::Write(working, "[GPS]\r\nSerialPort=x\r\n[ExtItf]\r\nCOM5=9600\r\nCOM7=4800\r\n");
        ForgetProfileFile(working);
        settings.GpsSerialPort = gps;
        settings.GpsSerialSpeed = "4800";
        settings.AutoPilotSerialPort = pilot;
        settings.AutoPilotSerialSpeed = "4800";
        // Starts on, so that the DR=0 noted by the dialog proves it was switched off meanwhile,
        // and a true afterwards proves it was put back.
        settings.DR = true;
    }

    // Runs a transfer; returns the calls made while the dialog was open.
    QStringList Run()
    {
        // The one fake serves as both link arguments, so the calls on the GPS input and on the
        // autopilot land in a single log and their order can be compared.
        MainTransferPorts ports(links, links, settings, working, extra, [this](bool held) { holds << held; });
        RunWithPortsHeld(ports, settings, [this] {
            // The dialog is replaced by a log entry, which marks the point between the closing and
            // the reopening calls. QList::value gives false for an index out of range, so a dialog
            // opened before any hold notice would be logged as held=0 instead of crashing.
            log.Note(QStringLiteral("dialog DR=%1 held=%2").arg(settings.DR).arg(holds.value(holds.size() - 1)));
        });
        return log.Calls;
    }
};

} // namespace

// The ports closed for the dialog open again as the start opened them: the
// GPS port, the autopilot and every ticked extra input, with each failure
// told once and no setting, tick or key changed.
TEST(GpsTransferHandOver, PortsComeBackAsTheStartOpenedThem)
{
    // A port missing from present fails to open and is told with its name and speed, except TCPIP,
    // which opens without being listed. In the first row COM7 is absent, so it is still tried
    // after COM5 and gives the one message. In the last two rows no port is closed or opened, not
    // even the extras, although both are ticked for every row; the dialog still runs with the hold
    // on and dead reckoning off.
    const struct {
        const char* name;
        const char* gps;
        const char* pilot;
        QStringList present;
        QStringList calls;
        QStringList messages;
    } cases[] = {
        {"network GPS and ticked extras", "TCPIP", "NULL", {"COM5"},
         {"ClosePorts", "dialog DR=0 held=1", "OpenPort TCPIP 4800", "OpenAuxPort 4 COM5 9600",
          "OpenAuxPort 6 COM7 4800"},
         {"Porta serial não disponível para leitura do GPS! - COM7 @ 4800"}},
        {"serial GPS and autopilot", "COM3", "COM4", {"COM3", "COM4", "COM5", "COM7"},
         {"ClosePorts", "AutoPilotClose", "dialog DR=0 held=1", "OpenPort COM3 4800", "AutoPilotOpen COM4 4800",
          "OpenAuxPort 4 COM5 9600", "OpenAuxPort 6 COM7 4800"},
         {}},
        {"every port fails, each told once", "COM3", "COM4", {},
         {"ClosePorts", "AutoPilotClose", "dialog DR=0 held=1", "OpenPort COM3 4800", "AutoPilotOpen COM4 4800",
          "OpenAuxPort 4 COM5 9600", "OpenAuxPort 6 COM7 4800"},
         {"Porta serial não disponível para leitura do GPS! - COM3 @ 4800",
          "Porta serial não disponível para leitura do GPS! - COM4 @ 4800",
          "Porta serial não disponível para leitura do GPS! - COM5 @ 9600",
          "Porta serial não disponível para leitura do GPS! - COM7 @ 4800"}},
        {"no GPS port: its inputs stay as they are", "NULL", "", {},
         {"dialog DR=0 held=1"}, {}},
        {"lower-case null is no port either", "null", "null", {}, {"dialog DR=0 held=1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandOver h(c.gps, c.pilot);
        for (const QString& port : c.present)
            h.links.Present.insert(port);
        // The index is one less than the COM number: entry 4 is COM5 and entry 6 is COM7, with the
        // speeds the profile file also holds.
        h.extra[4] = {true, "9600"};
        h.extra[6] = {true, "4800"};
        MessagesDouble messages;
        EXPECT_EQ(h.Run(), c.calls);
        QStringList told;
        for (const auto& asked : messages.Questions())
            told << asked.text;
        EXPECT_EQ(told, c.messages);
        EXPECT_EQ(h.settings.GpsSerialPort.toQString(), QString::fromLatin1(c.gps));
        EXPECT_EQ(h.settings.AutoPilotSerialPort.toQString(), QString::fromLatin1(c.pilot));
        EXPECT_TRUE(h.settings.DR);
        // Exactly one hold and one release, in that order, even when no port was closed or every
        // port failed to reopen.
        EXPECT_EQ(h.holds, (QList<bool> {true, false}));
        ForgetProfileFile(h.working);
        // COM7 is absent in some rows, and its key must outlive the failed opening.
        EXPECT_EQ(GetPrivateProfileString("ExtItf", "COM7", "", 20, h.working), "4800");
        EXPECT_EQ(GetPrivateProfileString("GPS", "SerialPort", "", 20, h.working), "x");
    }
}

// Shows that the earlier value is restored, not that dead reckoning is simply switched on after
// the dialog.
TEST(GpsTransferHandOver, DeadReckoningOffStaysOff)
{
    HandOver h("TCPIP", "");
    h.settings.DR = false;
    MessagesDouble messages;
    h.Run();
    EXPECT_FALSE(h.settings.DR);
}

namespace {

std::string Sentence(const std::string& body)
{
    // The NMEA checksum covers only the characters between $ and *, so it is computed on the bare
    // body.
    return "$" + body + "*" + NmeaChecksum(body);
}

class HeldPortsSilence : public CycleFixture
{
protected:
    // Can be built from port here because the base class, which owns it, is constructed before
    // this member.
    GpsFix gps {port};
    void SetUp() override
    {
        CycleFixture::SetUp();
        port.optionsExist = true;
    }
};

} // namespace

// A transfer of minutes leaves the input silent: no "Sem dados na
// interface!" while the ports are held, and the count starts again when they
// come back.
TEST_F(HeldPortsSilence, NoNoDataAlarmWhileATransferHoldsThePorts)
{
    FeedLine(nmea, Sentence("GPRMC,120000,A,2254.500,S,04310.200,W,6.5,123.0,010124,10.0,E"));
    gps.GpsStep();
    ASSERT_EQ(gps.GpsState, 2);
    nmea.HoldPorts(true);
    // 60 steps of 500 ms make 30 s of silence, far beyond the 10 to 12 s after which the alarm is
    // due.
    for (int i = 0; i < 60; ++i) {
        clock.Advance(500);
        gps.GpsStep();
    }
    EXPECT_TRUE(port.banners.empty());
    EXPECT_TRUE(port.sounds.empty());
    EXPECT_EQ(gps.GpsState, 2);
    nmea.HoldPorts(false);
    // 20 steps bring the time since the release to 10 s, still without an alarm. Had the 30 s of
    // the hold been counted, the first of these steps would have raised it.
    for (int i = 0; i < 20; ++i) {
        clock.Advance(500);
        gps.GpsStep();
    }
    EXPECT_TRUE(port.banners.empty());
    // Four more steps reach 12 s after the release. The alarm must come within them, and only
    // once.
    for (int i = 0; i < 4; ++i) {
        clock.Advance(500);
        gps.GpsStep();
    }
    ASSERT_EQ(port.banners.size(), 1u);
    EXPECT_TRUE(port.banners[0].text.startsWith(QStringLiteral("Sem dados na interface!")));
}

// A reception writes its track file anew: the files of loaded tracks and of
// recorders (in a list or not) are refused, by any path to them.
TEST(GpsTransferTrackFiles, FilesOfLoadedAndRecordedTracksAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Tracks"));
    const QString loaded = dir.filePath("Tracks/loaded.trk");
    const QString recorded = dir.filePath("Tracks/track_20240102_030405.trk");
    for (const QString& file : {loaded, recorded}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A second way to the same folder, so that a track file can be named by a path whose text
    // differs from the stored one.
    ASSERT_TRUE(QFile::link(dir.filePath("Tracks"), dir.filePath("link")));
    LinkedList<Track> tracks;
    auto* inList = new Track();
    inList->SetFileName(loaded);
    tracks.Append(inList);
    // The recorders are locals passed by address and never appended to the list, so the DeleteAll
    // at the end does not touch them.
    Track recorder;
    recorder.SetFileName(recorded);
    Track unnamed;
    // Of the four candidates only two count: a track without a file name and a null pointer are
    // skipped.
    const QStringList inUse = TrackFilesInUse(tracks, {&recorder, &unnamed, nullptr});
    EXPECT_EQ(inUse.size(), 2);
    // Paths through the link or through ".." are refused because they lead to a file in use. The
    // comparison keeps upper and lower case apart, so LOADED.trk is free, and an empty path is
    // never in use.
    const struct {
        QString path;
        bool refused;
    } cases[] = {
        {loaded, true},
        {recorded, true},
        {dir.filePath("link/track_20240102_030405.trk"), true},
        {dir.filePath("Tracks/../Tracks/loaded.trk"), true},
        {dir.filePath("Tracks/new.trk"), false},
        {dir.filePath("Tracks/LOADED.trk"), false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrackFileInUse(c.path, inUse), c.refused) << c.path.toStdString();
    tracks.DeleteAll();
}
