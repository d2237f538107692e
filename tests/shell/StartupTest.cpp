// The start's and the end's files: settings files, the instance lock, the
// chart folders, the log's machine description and exit summary.
#include "charts/Atlas.h"
#include "links/Nmea.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "shell/ChartDirectories.h"
#include "shell/MachineReport.h"
#include "shell/StartupFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ShellFiles.h"

using shelltest::Read;
using shelltest::Write;

namespace {



} // namespace

// Checks the files and texts of the program's start and end, each case in its own temporary
// folder. Settings travel from orvo.ini, or orvodef.ini when that is absent, to the working copy
// redov.ini; storing carries them back to orvo.ini and finishing removes the copy. Further tests
// cover the restricted switch, the folder lock, the chart folder list and the lines that describe
// the machine and the run. Files written directly are followed by ForgetProfileFile where the
// profile functions read them next.
TEST(StartupFiles, WorkingCopyComesFromStoredOrDefaults)
{
    struct Case {
        const char* name;
        QByteArray stored, defaults;          // empty: absent
        QByteArray storedAfter, workingAfter; // "<absent>" when missing
    };
    // With defaults alone, orvo.ini is created from them as well. With neither file, the stale
    // working copy must disappear and nothing replaces it.
    const Case cases[] = {
        {"both", "[A]\r\nk=stored\r\n", "[A]\r\nk=def\r\n", "[A]\r\nk=stored\r\n", "[A]\r\nk=stored\r\n"},
        {"only defaults", "", "[A]\r\nk=def\r\n", "[A]\r\nk=def\r\n", "[A]\r\nk=def\r\n"},
        {"only stored", "[A]\r\nk=stored\r\n", "", "[A]\r\nk=stored\r\n", "[A]\r\nk=stored\r\n"},
        {"neither", "", "", "<absent>", "<absent>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QDir d(dir.path());
        if (!c.stored.isEmpty())
            Write(d.filePath("orvo.ini"), c.stored);
        if (!c.defaults.isEmpty())
            Write(d.filePath("orvodef.ini"), c.defaults);
        // a working copy left by a run that died never survives the next start
        Write(d.filePath("redov.ini"), "[A]\r\nk=stale\r\n");
        PrepareSettingsFiles(dir.path());
        EXPECT_EQ(Read(d.filePath("orvo.ini")), c.storedAfter);
        EXPECT_EQ(Read(d.filePath("redov.ini")), c.workingAfter);
    }
}

TEST(StartupFiles, StoringReplacesOrvoWholeAndFinishingRemovesTheWorkingCopy)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    Write(d.filePath("orvo.ini"), "[A]\r\nk=old\r\n");
    PrepareSettingsFiles(dir.path());
    // The change goes to the working copy; orvo.ini still holds the old value until the settings
    // are stored.
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "new", d.filePath("redov.ini")));
    ASSERT_TRUE(StoreWorkingSettings(dir.path()));
    EXPECT_EQ(Read(d.filePath("orvo.ini")), "[A]\r\nk=new\r\n");
    EXPECT_TRUE(QFile::exists(d.filePath("redov.ini")));
    // no temporary file is left beside it
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    FinishSettingsFiles(dir.path());
    EXPECT_EQ(Read(d.filePath("orvo.ini")), "[A]\r\nk=new\r\n");
    EXPECT_FALSE(QFile::exists(d.filePath("redov.ini")));

    // without a working copy the stored settings stay
    FinishSettingsFiles(dir.path());
    EXPECT_EQ(Read(d.filePath("orvo.ini")), "[A]\r\nk=new\r\n");
    // With no working copy there is nothing to store, and the call reports it by returning false.
    EXPECT_FALSE(StoreWorkingSettings(dir.path()));
}

TEST(StartupFiles, RestrictedSwitchIsSoughtInTheArgumentsOnly)
{
    struct Case { QStringList arguments; bool restricted; };
    // The search ignores case and starts after the first argument. "--render-chart" counts because
    // it contains "-r", while "--chart" does not contain it.
    const Case cases[] = {
        {{"/opt/-r/velmora"}, false},          // the program's own path does not count
        {{"velmora", "-R"}, true},
        {{"velmora", "x-ry"}, true},           // a plain substring search
        {{"velmora", "--render-chart"}, true},
        {{"velmora", "--chart", "a.kap"}, false},
        {{"velmora"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasRestrictedSwitch(c.arguments), c.restricted) << c.arguments.join(' ').toStdString();
}

TEST(StartupFiles, ASecondLockOnTheFolderFailsUntilTheFirstIsReleased)
{
    QTemporaryDir dir;
    Write(QDir(dir.path()).filePath("orvo.ini"), "[A]\r\nk=1\r\n");
    // Two lock objects in one process are enough to stand for two running programs.
    InstanceLock first, second;
    ASSERT_TRUE(first.Take(dir.path()));
    EXPECT_FALSE(second.Take(dir.path()));
    // The refused attempt must leave the settings of the running instance as they were.
    EXPECT_EQ(Read(QDir(dir.path()).filePath("orvo.ini")), "[A]\r\nk=1\r\n");
    first.Release();
    EXPECT_TRUE(second.Take(dir.path()));
}

TEST(ChartDirectoriesTest, ListStopsAtTheFirstEmptyKeyAndAddsTheExtraFolderOnlyWhenMissing)
{
    struct Case {
        const char* name;
        QByteArray section;
        QStringList expected;  // relative to the folder; "*" the folder itself
        QString storedPath0;
    };
    // In the first row the default folder is also written back as path0. In the second, the empty
    // path2 hides path3. In the third, the listed path contains cartas\7cb in lower case, so the
    // extra folder is not added again.
    const Case cases[] = {
        {"empty list", "", {"Cartas", "Cartas/7cb"}, "Cartas"},
        {"gap ends the list", "path0=P0\r\npath1=P1\r\npath2=\r\npath3=P3\r\n", {"P0", "P1", "Cartas/7cb"}, "P0"},
        {"7cb listed in any case", "path0=P0\r\npath1=D:\\Mapas\\cartas\\7cb\\extra\r\n",
         {"P0", "D:\\Mapas\\cartas\\7cb\\extra"}, "P0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString working = folder + "redov.ini";
        Write(working, "[ChartDirectories]\r\n" + c.section);
        ForgetProfileFile(working);
        Atlas atlas;
        LoadChartDirectories(working, folder, atlas);
        QStringList got;
        for (int i = 0; i < atlas.DirectoryCount(); ++i) {
            QString path;
            ASSERT_TRUE(atlas.GetDirectory(i, path));
            // The temporary folder's name changes from run to run, so it is cut off; a path
            // outside it is kept whole.
            got << (path.startsWith(folder) ? path.mid(folder.size()) : path);
        }
        EXPECT_EQ(got, c.expected);
        // Read back from the working settings, to see what loading stored there and not just what
        // the atlas holds.
        QString path0 = GetPrivateProfileString("ChartDirectories", "path0", "", 254, working);
        if (path0.startsWith(folder))
            path0 = path0.mid(folder.size());
        EXPECT_EQ(path0, c.storedPath0);
        // one level only: the extra folder exists where "Cartas" was made for path0
        EXPECT_EQ(QDir(folder + "Cartas/7cb").exists(), c.storedPath0 == "Cartas");
    }
}

TEST(MachineReportTest, StartLinesInOrderWithPointDecimals)
{
    MachineInfo info;
    info.ProgramName = "velmora";
    info.ProgramFolder = "/opt/velmora/";
    info.ProgramDate = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    info.LocalTime = QDateTime(QDate(2026, 12, 12), QTime(23, 0, 1));
    info.CpuFamily = 6; info.CpuModel = 85; info.CpuStepping = 7;
    info.KernelMajor = 6; info.KernelMinor = 1; info.KernelPatch = 70; info.SystemText = "Debian GNU/Linux 12";
    info.ScreenWidth = 1920; info.ScreenHeight = 1080;
    // Already in megabytes and rounded to one decimal, 1234.6. The memory figures below are in
    // bytes: 2048 * 1024 is shown as 2048.0 KB, and 3 * 1048576 as 3.0 MB.
    info.DiskFreeMB = 1234.56;
    info.MemoryTotalBytes = 2048.0 * 1024; info.MemoryFreeBytes = 1024.0 * 1024;
    info.VirtualTotalBytes = 3.0 * 1048576; info.VirtualFreeBytes = 1.5 * 1048576;
    const QStringList expected {
        "Programa velmora", "Diretorio /opt/velmora/", "Data EXE 02/01/2026 03:04:05", "Versao 20101116",
        "Hora local 12/12/2026 23:00:01", "Processador 6 85 7", "Sistema Operacional 0 6 1 70 Debian GNU/Linux 12",
        "Resolucao 1920 1080", "Disco livre 1234.6 MB", "Memoria total 2048.0 KB", "Memoria livre 1024.0 KB",
        "Memoria virtual 3.0 MB", "Memoria virt livre 1.5 MB",
    };
    EXPECT_EQ(MachineDescriptionLines(info), expected);
}

TEST(MachineReportTest, ExitSummaryNamesEveryKindAndNeverReceivedOnesWithTheZeroDate)
{
    MachineInfo info;
    std::array<std::string, 13> texts {};
    std::array<QDateTime, 13> times {};
    // The line ending must be dropped, or it would split the summary line in two.
    texts[LAST_RMC] = "$GPRMC,1\r\n";
    times[LAST_RMC] = QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0));
    texts[LAST_ANY] = "$GPRMC,1";
    times[LAST_ANY] = times[LAST_RMC];
    // The elapsed time is in milliseconds: 5400000 / 3600000 gives 1.5 hours.
    const QStringList lines = ExitSummaryLines(info, texts, times, 5400000);
    // Five lines come before the kinds, so the kinds fill indexes 5 to 17 and the two closing
    // lines are 18 and 19.
    ASSERT_EQ(lines.size(), 5 + 13 + 2);
    EXPECT_EQ(lines.at(5), "RMC $GPRMC,1 (12/12/2026 10:00:00)");
    // The empty sentence leaves two spaces in a row, and the unset time is printed as 30/12/1899.
    EXPECT_EQ(lines.at(6), "GLL  (30/12/1899 00:00:00)");
    QStringList kinds;
    for (int i = 5; i < 18; ++i)
        kinds << lines.at(i).section(' ', 0, 0);
    EXPECT_EQ(kinds, QStringList({"RMC", "GLL", "VTG", "GGA", "VDO", "VDM", "HDM", "HDT", "TTM", "TLL", "DBT",
                                  "DPT", "NMEA"}));
    // The slot for the last sentence of any kind comes last, under the name NMEA.
    EXPECT_EQ(lines.at(17), "NMEA $GPRMC,1 (12/12/2026 10:00:00)");
    EXPECT_EQ(lines.at(18), "Tempo decorrido 1.5 h");
    EXPECT_EQ(lines.last(), "Fim.");
}
