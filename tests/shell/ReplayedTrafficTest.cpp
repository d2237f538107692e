// A boat network's log (Hakefjord.log: GPS, instruments, radar and AIS on one
// wire) served by the demo's replay tool through a pseudo-terminal and read
// as the program reads its GPS port: the port's read thread, the hand-over to
// this thread, the input object and the NMEA events. The AIS vessels of the
// log's first seconds become targets of the chart window beside the radar
// target, where the log's own reports place them.
#include "ObjectListsReset.h"
#include "TestSupport.h"
#include "links/Nmea.h"
#include "links/PtySupport.h"
#include "links/Sentence.h"
#include "platform/AppDir.h"
#include "shell/NmeaEvents.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ChartWindowDouble final : public NmeaEventsPort
{
public:
    GeoCanvas* ActiveCanvas() override { return view; }
    void MarkChartWindows() override {}
    GeoCanvas* view = nullptr;
};

const Target* TargetOfMmsi(unsigned mmsi)
{
    for (int i = 0; i < TargetList.Count(); ++i)
        if (const Target* t = TargetList.Get(i); t && t->IsAis && t->Mmsi == mmsi)
            return t;
    return nullptr;
}

const Target* RadarTarget()
{
    for (int i = 0; i < TargetList.Count(); ++i)
        if (const Target* t = TargetList.Get(i); t && t->IsTtm)
            return t;
    return nullptr;
}

class ReplayedTraffic : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::EmptyObjectLists(); }
    void TearDown() override
    {
        SetAppDir(QString());
        if (replay.state() != QProcess::NotRunning) {
            replay.terminate();
            if (!replay.waitForFinished(5000))
                replay.kill();
            replay.waitForFinished(5000);
        }
        testsupport::EmptyObjectLists();
    }
    QProcess replay;
};

TEST_F(ReplayedTraffic, AisVesselsOfTheServedLogBecomeTargetsBesideTheRadarTarget)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/raw"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 to run the replay tool";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString link = folder.filePath(QStringLiteral("gps"));
    replay.start(python, {QDir(testsupport::SourceDir()).filePath(QStringLiteral("scripts/nmea-replay")),
                          QStringLiteral("serve"), QDir(dir).filePath(QStringLiteral("Hakefjord.log")), link});
    ASSERT_TRUE(replay.waitForStarted(10000));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(link); }, 20000)) << "the replay made no pseudo-terminal";

    ViewServices services;
    GeoCanvas view(services);
    ChartWindowDouble window;
    window.view = &view;
    Nmea input;
    NmeaEvents events(input, window);
    input.SetHandler([&](int code, const SentenceEvent& e) { return events.OnNmeaEvent(code, e); });
    input.Subscribe(NMEA_DATA);
    // COM1 mapped to the replay's terminal, as the demo session maps it
    SetAppDir(folder.path());
    WriteFile(folder.filePath(QStringLiteral("redov.ini")), "[Ports]\nCOM1=" + link.toLocal8Bit() + "\n");
    QString port = QStringLiteral("COM1");
    ASSERT_TRUE(input.OpenPort(port, 4800));

    // The log's first two AIS position reports (message 1), decoded by hand:
    // MMSI and position in degrees.
    struct Vessel
    {
        unsigned mmsi;
        double latitude;
        double longitude;
    };
    const Vessel vessels[] = {
        {265514850, 57.9154700, 11.5743483},  // !AIVDM,1,1,,B,13u=gHP3CWPlvs2Q8sHW:5fD0h6a,0*1B
        {246397000, 57.8732517, 11.4697250},  // !AIVDM,1,1,,A,13bvpB001f0lPAFQ7HKptoBF00Sa,0*66
    };
    const bool arrived = WaitFor(
        [&] {
            for (const Vessel& v : vessels)
                if (!TargetOfMmsi(v.mmsi))
                    return false;
            return RadarTarget() != nullptr;
        },
        60000);
    input.SetHandler({});
    input.ClosePorts();
    ASSERT_TRUE(arrived) << TargetList.Count() << " targets; the radar target "
                         << (RadarTarget() ? "came" : "did not come");
    for (const Vessel& v : vessels) {
        SCOPED_TRACE(v.mmsi);
        const Target* target = TargetOfMmsi(v.mmsi);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->Identifier.toQString(), QString::number(v.mmsi));
        double latitude = 0, longitude = 0;
        ASSERT_TRUE(target->GetPositionDegrees(latitude, longitude));
        // later reports of the same vessel may have moved it a little
        EXPECT_NEAR(latitude, v.latitude, 0.01);
        EXPECT_NEAR(longitude, v.longitude, 0.01);
    }
    EXPECT_EQ(RadarTarget()->GetName(), QStringLiteral("TTM11"));
}

}  // namespace
