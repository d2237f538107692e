// The main window's close against a fake window: its order, the work areas
// for the next start and the settings file, also when the close is cut short
// at any step.
#include "CyclePortDouble.h"
#include "KilledSaves.h"
#include "ObjectListsReset.h"
#include "RealChartView.h"
#include "TestSupport.h"
#include "config/SettingsTable.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "platform/StagedFiles.h"
#include "shell/Globals.h"
#include "shell/GpsFix.h"
#include "shell/MainWindowClose.h"
#include "shell/StartupFiles.h"
#include "view/MapViewChart.h"
#include "objects/WorkAreaFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "ShellFiles.h"

using shelltest::Read;
using shelltest::Write;

namespace {

struct CutShort {};



QStringList AutoloadNames(const QString& folder)
{
    return QDir(folder).entryList({"*.wka"}, QDir::Files, QDir::Name);
}

class FakeWindow final : public MainWindowClosing
{
public:
    FakeWindow(QString autoload, int windows) : autoload_(std::move(autoload)), windows_(windows) {}

    QStringList calls;
    QStringList logged;
    int cutAt = -1;            // the call that never returns (the program is killed there)
    int killAt = -1;           // the call at which the process dies at once (SIGKILL)
    bool nightVision = false;
    int failAt = -1;           // the window whose save fails
    QStringList told;          // what the user was told
    QList<QStringList> autoloadAtSave;  // the autoload folder's names at each save

    void Log(const QString& line) override { logged << line; }
    GeoCanvas* ActiveView() override { return nullptr; }
    Nmea* Input() override { return nullptr; }
    bool GarminUsbTicked() const override { return false; }
    const GarminPvtFix* GarminUsbFix() const override { return nullptr; }
    void StopTimers() override { Step("StopTimers"); }
    void FreeUtmDialog() override { Step("FreeUtmDialog"); }
    bool NightVisionOn() const override { return nightVision; }
    void SwitchOffNightVision() override { Step("SwitchOffNightVision"); }
    void StopSharing() override { Step("StopSharing"); }
    int ChartWindowCount() const override { return windows_; }
    bool SaveChartWindow(int index, const QString& file, bool withObjects, StagedFiles& staged) override
    {
        Step(QStringLiteral("Save%1%2").arg(index).arg(withObjects ? "+objects" : ""));
        autoloadAtSave << AutoloadNames(autoload_);
        if (failAt == index)
            return false;
        return staged.Write(file, QStringLiteral("area%1").arg(index).toLatin1());
    }
    void TellUser(const QString& text) override
    {
        Step("TellUser");
        told << text;
    }
    void CloseCompanion() override { Step("CloseCompanion"); }
    void FreePlugins() override { Step("FreePlugins"); }
    void SaveSettings(const QString& workingFile) override
    {
        Step("SaveSettings");
        Write(workingFile, "[A]\r\nk=new\r\n");
        ForgetProfileFile(workingFile);
    }
    void FreeToolWindows() override { Step("FreeToolWindows"); }
    void CloseSockets() override { Step("CloseSockets"); }
    void ClosePorts() override { Step("ClosePorts"); }
    void CloseAutoPilot() override { Step("CloseAutoPilot"); }
    void CloseSimulation() override { Step("CloseSimulation"); }
    void StopKernel() override { Step("StopKernel"); }
    void DetachRecordings(GeoCanvas&) override { Step("DetachRecordings"); }
    void DetachBlackBox() override { Step("DetachBlackBox"); }

private:
    void Step(const QString& name)
    {
        if (calls.size() == cutAt)
            throw CutShort {};
        if (calls.size() == killAt)
            ::raise(SIGKILL);
        calls << name;
    }
    QString autoload_;
    int windows_;
};

class MainWindowCloseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        autoload = folder + "Data/autoload";
        ASSERT_TRUE(QDir().mkpath(autoload));
        BackToBeforeTheClose();
        choices.ProgramFolder = folder;
        choices.DataFolder = folder + "Data";
        choices.AutoloadFolder = autoload;
    }

    // The settings file and the work-area set a close starts from.
    void BackToBeforeTheClose()
    {
        for (const QString& name : AutoloadNames(autoload))
            QFile::remove(autoload + "/" + name);
        Write(autoload + "/old1.wka", "old");
        Write(autoload + "/old2.wka", "old");
        Write(folder + "orvo.ini", "[A]\r\nk=old\r\n");
        PrepareSettingsFiles(folder);
    }

    // The contents of the auto-load set, in the order of its names.
    QStringList AutoloadContents()
    {
        QStringList contents;
        for (const QString& name : AutoloadNames(autoload))
            contents << QString::fromLatin1(Read(autoload + "/" + name));
        return contents;
    }

    // Whatever step a close stopped at, the settings file and the work-area
    // set are each the old one or the new one, never a mix or a part.
    void ExpectOldOrNewWhole(const QStringList& newSet)
    {
        const QByteArray stored = Read(folder + "orvo.ini");
        EXPECT_TRUE(stored == "[A]\r\nk=old\r\n" || stored == "[A]\r\nk=new\r\n") << stored.constData();
        // as the next start finds it
        RecoverAutoloadSet(autoload);
        const QStringList contents = AutoloadContents();
        EXPECT_TRUE(contents == QStringList({"old", "old"}) || contents == newSet)
            << contents.join(',').toStdString();
    }

    QTemporaryDir dir;
    QString folder, autoload;
    CloseChoices choices;
};

} // namespace

TEST_F(MainWindowCloseTest, StepsRunInOrderAndTheNewWorkAreasAreWrittenBeforeTheOldGo)
{
    choices.RestoreWorkArea = true;
    choices.StartApp = true;
    choices.NightMode = true;
    FakeWindow window(autoload, 3);
    window.nightVision = true;
    RunMainWindowClose(window, choices);
    EXPECT_EQ(window.calls, QStringList({"StopTimers", "FreeUtmDialog", "SwitchOffNightVision", "StopSharing",
                                         "Save2+objects", "Save1", "Save0", "CloseCompanion", "FreePlugins",
                                         "SaveSettings", "FreeToolWindows", "CloseSockets", "ClosePorts",
                                         "CloseAutoPilot", "CloseSimulation", "StopKernel", "DetachBlackBox"}));
    // the old set was still there while the new one was written
    for (const QStringList& names : window.autoloadAtSave)
        EXPECT_TRUE(names.contains("old1.wka") && names.contains("old2.wka"));
    // the new set, in the order the windows were saved (the one with the objects first)
    EXPECT_EQ(AutoloadContents(), QStringList({"area2", "area1", "area0"}));
    for (const QString& name : AutoloadNames(autoload))
        EXPECT_TRUE(name.startsWith("autoload")) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(autoload + ".new"));
    EXPECT_FALSE(QFileInfo::exists(autoload + ".old"));
    EXPECT_FALSE(QFileInfo::exists(autoload + ".tmp"));
    EXPECT_TRUE(window.told.isEmpty());
    EXPECT_TRUE(QFile::exists(folder + "Data/lastSession0.wka"));
    EXPECT_TRUE(QFile::exists(folder + "Data/lastSession2.wka"));
    // orvo.ini holds the new settings as soon as they are written
    EXPECT_EQ(Read(folder + "orvo.ini"), "[A]\r\nk=new\r\n");
    // no view: no view lines, and the log starts with the object counts; the
    // black box still stops (above) while the user's recording has no window to stop it
    ASSERT_FALSE(window.logged.isEmpty());
    EXPECT_EQ(window.logged.first(), "Tot. alvs 0");
    EXPECT_FALSE(window.logged.join('\n').contains("Tela s="));
}

TEST_F(MainWindowCloseTest, AFailedSaveKeepsTheOldSetAndTellsTheUser)
{
    choices.RestoreWorkArea = true;
    Write(autoload + "/notes.txt", "kept");
    Write(folder + "Data/lastSession0.wka", "last0");
    Write(folder + "Data/lastSession1.wka", "last1");
    FakeWindow window(autoload, 2);
    window.failAt = 0;
    RunMainWindowClose(window, choices);
    RecoverAutoloadSet(autoload);
    EXPECT_EQ(AutoloadNames(autoload), QStringList({"old1.wka", "old2.wka"}));
    EXPECT_EQ(Read(autoload + "/notes.txt"), "kept");
    // the window saved before the failure neither replaces nor leaves anything
    EXPECT_EQ(Read(folder + "Data/lastSession0.wka"), "last0");
    EXPECT_EQ(Read(folder + "Data/lastSession1.wka"), "last1");
    EXPECT_EQ(QDir(folder + "Data").entryList(QDir::Files), QStringList({"lastSession0.wka", "lastSession1.wka"}));
    ASSERT_EQ(window.told.size(), 1);
    EXPECT_TRUE(window.told[0].contains("lastSession0.wka")) << window.told[0].toStdString();
    EXPECT_TRUE(window.told[0].contains(QString::fromUtf8("última área de trabalho gravada")));
    // and the close goes on to its end
    EXPECT_TRUE(window.calls.contains("DetachBlackBox"));

    // saved whole the next time: the new set, the folder's other files with it
    FakeWindow again(autoload, 2);
    RunMainWindowClose(again, choices);
    EXPECT_EQ(AutoloadContents().mid(0, 2), QStringList({"area1", "area0"}));
    EXPECT_EQ(Read(autoload + "/notes.txt"), "kept");
    EXPECT_EQ(Read(folder + "Data/lastSession0.wka"), "area0");
    EXPECT_EQ(Read(folder + "Data/lastSession1.wka"), "area1");
    EXPECT_EQ(QDir(folder + "Data").entryList(QDir::Files), QStringList({"lastSession0.wka", "lastSession1.wka"}));
    EXPECT_TRUE(again.told.isEmpty());
}

TEST_F(MainWindowCloseTest, KilledWhileTheSetIsReplacedTheNextStartFindsOneWholeSet)
{
    const QString a = folder + "Data/a.wka", b = folder + "Data/b.wka", c = folder + "Data/c.wka";
    Write(a, "A");
    Write(b, "B");
    Write(c, "C");
    const QDateTime now = QDateTime::currentDateTime();
    const auto publishNew = [&] { PublishAutoloadSet(autoload, {a, b, c}, now); };
    const auto publishOld = [&] { PublishAutoloadSet(autoload, {c}, now); };
    const auto nextStart = [&] {
        QByteArray state;
        for (const QString& area : AutoloadWorkAreasAtStart())
            state += Read(area) + "|";
        return state;
    };
    SetAppDir(folder);
    Write(folder + "redov.ini", ("[Directories]\r\nData=" + folder + "Data\r\n").toUtf8());
    ForgetProfileFile(folder + "redov.ini");
    ASSERT_EQ(AutoloadFolder(), autoload);
    publishOld();
    testsupport::ExpectKilledSavesLeaveOldOrNewState(nextStart, publishNew, publishOld, "C|", "A|B|C|", 40, 100,
                                                     4000);
    SetAppDir(QString());
}

TEST_F(MainWindowCloseTest, WithoutTheBoxTheAutoloadFolderIsEmptiedAndNothingIsAskedOfOffParts)
{
    FakeWindow window(autoload, 2);
    RunMainWindowClose(window, choices);
    EXPECT_TRUE(AutoloadNames(autoload).isEmpty());
    EXPECT_FALSE(window.calls.contains("Save0"));
    EXPECT_FALSE(window.calls.contains("CloseCompanion"));
    EXPECT_FALSE(window.calls.contains("SwitchOffNightVision"));
}

TEST_F(MainWindowCloseTest, CutShortAtAnyStepLeavesAWholeSettingsFileAndAWholeWorkAreaSet)
{
    choices.RestoreWorkArea = true;
    FakeWindow full(autoload, 2);
    RunMainWindowClose(full, choices);
    const qsizetype steps = full.calls.size();
    const QStringList newSet {"area1", "area0"};

    for (int cut = 0; cut <= steps; ++cut) {
        SCOPED_TRACE(cut);
        BackToBeforeTheClose();

        FakeWindow window(autoload, 2);
        window.cutAt = cut;
        try {
            RunMainWindowClose(window, choices);
        } catch (const CutShort&) {
        }
        ExpectOldOrNewWhole(newSet);
    }
}

TEST_F(MainWindowCloseTest, KilledAtAnyStepLeavesAWholeSettingsFileAndAWholeWorkAreaSet)
{
    // A process killed outright runs no destructor and flushes nothing: what
    // each step wrote before it must already be whole on disk.
    choices.RestoreWorkArea = true;
    FakeWindow full(autoload, 3);
    RunMainWindowClose(full, choices);
    const qsizetype steps = full.calls.size();
    const QStringList newSet {"area2", "area1", "area0"};

    for (int kill = 0; kill <= steps; ++kill) {
        SCOPED_TRACE(kill);
        BackToBeforeTheClose();

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FakeWindow window(autoload, 3);
            window.killAt = kill;
            RunMainWindowClose(window, choices);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (kill < steps)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ExpectOldOrNewWhole(newSet);
        if (kill == steps) {
            EXPECT_EQ(Read(folder + "orvo.ini"), "[A]\r\nk=new\r\n");
            EXPECT_EQ(AutoloadContents(), newSet);
        }
    }
}

// The lines the close writes into the log, with the demo chart in view, a
// ship under way, a sounder and a compass heard, and a Garmin USB fix.
TEST(CloseSummary, LinesNameTheViewTheShipTheUsbFixAndTheSensors)
{
    // one chart in the view, not a quilt, whatever an earlier test left set
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    MapChartFactory charts;
    testsupport::ChartViewServices services(charts);
    const auto view = testsupport::CentredChartView(services.services, testsupport::SourceDir() + "/demo/11361_3.KAP");
    ASSERT_NE(view, nullptr);
    testsupport::EmptyObjectLists();
    OwnVessel.SetPosition(28.99, -89.13, 10);
    OwnVessel.SetPositionMode(4);
    OwnVessel.SetCourse(77.3);
    OwnVessel.SetSpeed(5.2);
    Nmea input;
    ASSERT_TRUE(FeedLine(input, "$SDDPT,5.3,0.4,*79"));
    ASSERT_TRUE(FeedLine(input, "$HEHDT,229.8,T*2E"));
    GarminPvtFix usb;
    usb.Valid = true;
    usb.Latitude = 28.5;
    usb.Longitude = -89.25;
    usb.Course = 90;
    usb.Speed = 6.5;

    const QStringList lines = CloseSummaryLines(view.get(), &input, true, &usb, 0.5);
    const QString file = QFileInfo(testsupport::SourceDir() + "/demo/11361_3.KAP")
                             .lastModified()
                             .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QString n = QStringLiteral("-?\\d+\\.\\d{6}");  // a number as %f writes it
    const QStringList patterns {
        "Tot\\. alvs 0", "Tot\\. wpts 0", "Tot\\. rtes 0", "Tot\\. zons 0", "Tot\\. trks 0", "Tot\\. txts \\d+",
        "Tot\\. icns 0",
        QStringLiteral("Tela s=%1M  \\(%1 %1 %1 %1\\)").arg(n),
        QStringLiteral("Centro %1 %1 \\((AL)? (AS)? (MR)? (MC)?\\)").arg(n),
        QStringLiteral("Carta 11361_3 s=%1 d=%1 ed=.* \\(%2\\)").arg(n, QRegularExpression::escape(file)),
        QStringLiteral("Nave lat=28\\.990000 lon=-89\\.130000 G  (SIMB|VECTOR) \\(W=%1 H=%1 aX=%1 aY=%1\\) "
                       "cog=77\\.300000 sog=5\\.200000 hdg=%1 [SN] magdcl=%1 wpt= rte=")
            .arg(n),
        "USB S S lat=28\\.500000 lon=-89\\.250000 cog=90\\.000000 sog=6\\.500000",
        QStringLiteral("NmeaGetDepth depth=%1 offset=0\\.500000 timeout=N avail=S").arg(n),
        "NmeaGetHeading hdg=229\\.800000 timeout=N avail=S",
    };
    ASSERT_EQ(lines.size(), patterns.size()) << lines.join('\n').toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(QRegularExpression("^" + patterns[i] + "$").match(lines[i]).hasMatch())
            << lines[i].toStdString() << "\n  against " << patterns[i].toStdString();

    // no view: no view lines; no USB fix: "N" and zeros
    const QStringList bare = CloseSummaryLines(nullptr, &input, false, nullptr, 0);
    EXPECT_FALSE(bare.join('\n').contains("Tela s="));
    EXPECT_FALSE(bare.join('\n').contains("Tot. txts"));
    EXPECT_TRUE(bare.contains("USB N N lat=0.000000 lon=0.000000 cog=0.000000 sog=0.000000"));
    OwnVessel.SetPositionMode(2);
}
