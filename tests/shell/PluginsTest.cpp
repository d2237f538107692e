// Plug-ins found in a folder, started detached with the ship's position, and
// the position file beside them. The fixtures are small shell scripts that
// report what they were given and what they hold.
#include "MessagesDouble.h"
#include "platform/Text.h"
#include "shell/Plugins.h"
#include "shell/StartupFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

const QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Waits for a file a plug-in writes last; a plug-in that never writes it fails
// the test after a generous while, not a timing assertion.
bool AwaitFile(const QString& path)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(path)) {
        if (waited.elapsed() > 20000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Our children that are zombies: a started plug-in must leave none.
int ZombieChildren()
{
    int zombies = 0;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        const QString stat = ReadText(QStringLiteral("/proc/%1/stat").arg(pid));
        const qsizetype close = stat.lastIndexOf(QLatin1Char(')'));
        if (close < 0)
            continue;
        const QStringList fields = stat.mid(close + 2).split(QLatin1Char(' '));
        if (fields.size() > 1 && fields.at(1).toLongLong() == ::getpid() && fields.at(0) == QLatin1String("Z"))
            ++zombies;
    }
    return zombies;
}

// A plug-in that reports its arguments, folder, descriptors, parent and
// session into its working folder, then does what tail says.
QByteArray ReportingScript(const QByteArray& tail)
{
    return "#!/bin/sh\n"
           "find /proc/$$/fd -mindepth 1 -fprintf fds.tmp '%f %l\\n'\n"
           "printf '%s\\n%s\\n%s\\n' \"$1\" \"$2\" \"$(pwd)\" > args.tmp\n"
           "stat=$(cat /proc/$$/stat); set -- ${stat##*) }; echo \"$$ $2 $4\" > ids.tmp\n"
           "mv fds.tmp fds.txt; mv ids.tmp ids.txt; mv args.tmp args.txt\n" + tail;
}

class PluginFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        folder = root.filePath(QStringLiteral("program folder/plugins"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    QString In(const QString& name) const { return QDir(folder).filePath(name); }

    QTemporaryDir root;
    QString folder;
};

} // namespace

TEST_F(PluginFolderTest, DescriptionFilesGiveTheMenuInNameOrder)
{
    // a title-less first file takes no place; extensions in any case count;
    // titles in UTF-8 and in Windows-1252 both read right
    WriteBytes(In("a.pli"), "[Plugin]\r\nTitle=\r\n");
    WriteBytes(In("b tide.PLI"), "[plugin]\r\ntitle = Marés (UTF-8)\r\n");
    WriteBytes(In("c.Pli"), "[Plugin]\nTitle=Mar\xe9s 1252\n");
    WriteBytes(In("d.pli"), "[Other]\r\nTitle=none\r\n");
    WriteBytes(In("e.txt"), "[Plugin]\r\nTitle=not a description\r\n");
    const QList<PluginEntry> plugins = FindPlugins(folder);
    ASSERT_EQ(plugins.size(), 2);
    EXPECT_EQ(plugins.at(0).Title, QStringLiteral("Marés (UTF-8)"));
    EXPECT_EQ(plugins.at(0).Program, In("b tide.plg"));
    EXPECT_EQ(plugins.at(1).Title, QStringLiteral("Marés 1252"));
    EXPECT_EQ(plugins.at(1).Program, In("c.plg"));
    EXPECT_TRUE(FindPlugins(root.filePath(QStringLiteral("no such folder"))).isEmpty());
}

TEST(PluginArguments, CompactDegreesAndMinutesWhateverTheCoordinateFormat)
{
    const struct {
        double latitude, longitude;
        const char* lat;
        const char* lon;
    } cases[] = {
        {-(22 + 54.5 / 60), -(43 + 10.2 / 60), "2254500S", "04310200W"},
        {57.7, 11.9667, "5742000N", "01158002E"},
        {0.0, 179.99999, "0000000N", "17959999E"},
    };
    for (const auto& c : cases) {
        const QStringList args = PluginArguments(c.latitude, c.longitude);
        EXPECT_EQ(args, (QStringList {QString::fromLatin1(c.lat), QString::fromLatin1(c.lon)})) << c.lat;
    }
}

TEST_F(PluginFolderTest, PositionFileIsRewrittenWholeOnlyWhenItChanges)
{
    const QString path = In("pos.ini");
    int calls = 0;
    double latitude = -(22 + 54.5 / 60), longitude = -(43 + 10.2 / 60);
    PositionFileUpdater updater(path, [&](double& lat, double& lon) {
        ++calls;
        lat = latitude;
        lon = longitude;
        return true;
    });
    updater.Tick(); // automatic update off: nothing
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(updater.UpdateNow());
    EXPECT_EQ(ReadText(path), QStringLiteral("[Posicao]\r\nlatitude=2254500S\r\nlongitude=04310200W\r\n"));

    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    updater.SetAutomatic(true);
    updater.Tick(); // same position: the file stays the one a plug-in may hold open
    struct stat same {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &same), 0);
    EXPECT_EQ(same.st_ino, before.st_ino);

    // the ship moves between two ticks: each tick gives a new, whole file
    for (int tick = 1; tick <= 3; ++tick) {
        latitude += 0.01;
        updater.Tick();
        const QString text = ReadText(path);
        EXPECT_TRUE(text.startsWith(QStringLiteral("[Posicao]\r\nlatitude=22"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nlongitude=04310200W\r\n"))) << text.toStdString();
    }
    EXPECT_NE(ReadText(path), QStringLiteral("[Posicao]\r\nlatitude=2254500S\r\nlongitude=04310200W\r\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList {QStringLiteral("pos.ini")}) << "no temporary left";

    // without a position the file keeps the last one
    const QString last = ReadText(path);
    PositionFileUpdater unknown(path, [](double&, double&) { return false; });
    unknown.SetAutomatic(true);
    unknown.Tick();
    EXPECT_FALSE(unknown.UpdateNow());
    EXPECT_EQ(ReadText(path), last);
}

TEST_F(PluginFolderTest, PluginsThatCannotStartAreToldWithTheCommandAndTheReason)
{
    WriteBytes(In("not executable.plg"), "#!/bin/sh\nexit 0\n", QFile::ReadOwner | QFile::WriteOwner);
    WriteBytes(In("plain text.plg"), "just words\n", kExecutable);
    const struct {
        const char* program;
        int reason; // told in the user's language ("execv: Permission denied")
    } cases[] = {
        {"not executable.plg", EACCES},
        {"missing.plg", ENOENT},
        {"plain text.plg", ENOEXEC},
    };
    for (const auto& c : cases) {
        MessagesDouble messages;
        const QString program = In(QString::fromLatin1(c.program));
        const bool ran = RunPlugin(program, [](double& lat, double& lon) {
            lat = -(22 + 54.5 / 60);
            lon = -(43 + 10.2 / 60);
            return true;
        });
        EXPECT_FALSE(ran) << c.program;
        ASSERT_EQ(messages.Questions().size(), 1) << c.program;
        EXPECT_EQ(messages.Questions().at(0).text.toStdString(),
                  QStringLiteral("Erro ao chamar plugin  %1 2254500S 04310200W  (%2)")
                      .arg(program, QStringLiteral("execv: ") + QString::fromLocal8Bit(std::strerror(c.reason)))
                      .toStdString());
        EXPECT_EQ(messages.Questions().at(0).caption, QStringLiteral("Erro"));
    }
    // no program or no position: nothing runs and nothing is said
    MessagesDouble quiet;
    EXPECT_FALSE(RunPlugin(QString(), [](double&, double&) { return true; }));
    EXPECT_FALSE(RunPlugin(In("missing.plg"), [](double&, double&) { return false; }));
    EXPECT_TRUE(quiet.Questions().isEmpty());
}

TEST_F(PluginFolderTest, StartedPluginGetsThePositionAndNoneOfOurDescriptors)
{
    // a descriptor opened without close-on-exec, as the detached start would pass it on
    const QString leak = root.filePath(QStringLiteral("leaky file"));
    const int leaky = ::open(QFile::encodeName(leak).constData(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(leaky, 0);
    InstanceLock lock;
    ASSERT_TRUE(lock.Take(root.path()));

    const QString program = In("reports.plg");
    WriteBytes(In("reports.plg"), ReportingScript("exec sleep 600\n"), kExecutable);
    MessagesDouble messages;
    ASSERT_TRUE(RunPlugin(program, [](double& lat, double& lon) {
        lat = -(22 + 54.5 / 60);
        lon = -(43 + 10.2 / 60);
        return true;
    }));
    EXPECT_TRUE(messages.Questions().isEmpty());
    ASSERT_TRUE(AwaitFile(In("args.txt")));
    EXPECT_EQ(ReadText(In("args.txt")),
              QStringLiteral("2254500S\n04310200W\n%1\n").arg(QFileInfo(folder).canonicalFilePath()));

    const QStringList fds = ReadText(In("fds.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : fds) {
        const QString target = line.section(QLatin1Char(' '), 1);
        EXPECT_NE(target, QFileInfo(leak).canonicalFilePath()) << line.toStdString();
        EXPECT_NE(target, QFileInfo(InstanceLock::LockPath(root.path())).canonicalFilePath()) << line.toStdString();
        const int fd = line.section(QLatin1Char(' '), 0, 0).toInt();
        if (fd <= 2) {
            EXPECT_EQ(target, QStringLiteral("/dev/null")) << line.toStdString();
        }
    }
    EXPECT_EQ(fcntl(leaky, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);

    // it runs on its own: not our child, in a session of its own
    const QStringList ids = ReadText(In("ids.txt")).split(QLatin1Char(' '));
    ASSERT_EQ(ids.size(), 3);
    const pid_t pid = ids.at(0).toInt();
    EXPECT_NE(ids.at(1).toInt(), ::getpid());
    EXPECT_NE(ids.at(2).trimmed().toInt(), ::getsid(0));

    // the plotter ends and starts again while the plug-in runs: the lock is free
    lock.Release();
    ::close(leaky);
    InstanceLock restarted;
    EXPECT_TRUE(restarted.Take(root.path()));
    EXPECT_EQ(::kill(pid, 0), 0) << "the plug-in still runs";
    ::kill(pid, SIGKILL);
    EXPECT_EQ(ZombieChildren(), 0);
}

TEST_F(PluginFolderTest, PluginThatCrashesAtOnceOrIsABinaryLeavesNoZombie)
{
    WriteBytes(In("crashes at start.plg"), ReportingScript("kill -SEGV $$\n"), kExecutable);
    QFile::remove(In("true.plg"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), In("true.plg")));
    QFile(In("true.plg")).setPermissions(kExecutable);
    for (const char* name : {"crashes at start.plg", "true.plg"}) {
        QString error;
        EXPECT_TRUE(StartPlugin(In(QString::fromLatin1(name)), PluginArguments(1, 2), folder, error))
            << name << " " << error.toStdString();
    }
    ASSERT_TRUE(AwaitFile(In("args.txt")));
    const pid_t pid = ReadText(In("ids.txt")).section(QLatin1Char(' '), 0, 0).toInt();
    QElapsedTimer waited;
    waited.start();
    while (::kill(pid, 0) == 0 && waited.elapsed() < 20000)
        QThread::msleep(20);
    EXPECT_NE(::kill(pid, 0), 0) << "the crashed plug-in is gone";
    EXPECT_EQ(ZombieChildren(), 0);
}
