// Files replaced together: nothing moves before the commit, everything moves
// at it, and a failed write or a failed rename anywhere leaves every old file
// as it was and no temporary behind.
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/StagedFiles.h"
#include "platform/WrittenBeside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each case runs with the files synced one by one and with one sync at the
// commit: the set behaves the same either way.
class StagedFilesTest : public ::testing::TestWithParam<StagedFiles::Sync>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("Waypoints"));
        Put("Waypoints/A.wpt", "[Waypoint]\r\nName=A velho\r\n");
        Put("Waypoints/B.wpt", "[Waypoint]\r\nName=B velho\r\n");
        Put("last.wka", "[Waypoints]\r\nWp0=A.wpt\r\n");
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void Put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Every file below the folder and its bytes.
    QMap<QString, QByteArray> Files() const
    {
        QMap<QString, QByteArray> files;
        const QDir root(dir.path());
        for (const QString& sub : {QString("."), QString("Waypoints"), QString("Areas")}) {
            for (const QString& name : QDir(Path(sub)).entryList(QDir::Files)) {
                QFile f(Path(sub + "/" + name));
                if (f.open(QIODevice::ReadOnly))
                    files.insert(root.relativeFilePath(Path(sub + "/" + name)), f.readAll());
            }
        }
        return files;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_P(StagedFilesTest, NothingMovesBeforeTheCommitAndEverythingAtIt)
{
    const QMap<QString, QByteArray> before = Files();
    // a reader of the old file, as the profile layer keeps it
    EXPECT_EQ(GetPrivateProfileString("Waypoint", "Name", "", 80, Path("Waypoints/A.wpt")), "A velho");
    StagedFiles staged(GetParam());
    ASSERT_TRUE(staged.Write(Path("Waypoints/A.wpt"), "[Waypoint]\r\nName=primeiro\r\n"));
    ASSERT_TRUE(staged.Write(Path("Waypoints/C.wpt"), "[Waypoint]\r\nName=C novo\r\n"));
    ASSERT_TRUE(staged.Write(Path("last.wka"), "[Waypoints]\r\nWp0=A.wpt\r\nWp1=C.wpt\r\n"));
    ASSERT_TRUE(staged.Copy(Path("Waypoints/B.wpt"), Path("Waypoints/B copia.wpt")));
    // written again: the later bytes win, one temporary each
    ASSERT_TRUE(staged.Write(Path("waypoints/A.wpt"), "[Waypoint]\r\nName=A novo\r\n"));
    EXPECT_TRUE(staged.AllWritten());

    // the new bytes lie beside the old files, which are untouched
    const QString pending = staged.StagedPath(Path("last.wka"));
    ASSERT_FALSE(pending.isEmpty());
    QFile file(pending);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[Waypoints]\r\nWp0=A.wpt\r\nWp1=C.wpt\r\n");
    EXPECT_TRUE(staged.StagedPath(Path("Waypoints/B.wpt")).isEmpty());
    QMap<QString, QByteArray> now = Files();
    for (auto old = before.begin(); old != before.end(); ++old)
        EXPECT_EQ(now.value(old.key()), old.value()) << old.key().toStdString();
    EXPECT_EQ(now.size(), before.size() + 4);

    ASSERT_TRUE(staged.Commit());
    QMap<QString, QByteArray> expected = before;
    expected["Waypoints/A.wpt"] = "[Waypoint]\r\nName=A novo\r\n";
    expected["Waypoints/C.wpt"] = "[Waypoint]\r\nName=C novo\r\n";
    expected["Waypoints/B copia.wpt"] = before.value("Waypoints/B.wpt");
    expected["last.wka"] = "[Waypoints]\r\nWp0=A.wpt\r\nWp1=C.wpt\r\n";
    EXPECT_EQ(Files(), expected);
    EXPECT_EQ(GetPrivateProfileString("Waypoint", "Name", "", 80, Path("Waypoints/A.wpt")), "A novo");
    EXPECT_TRUE(staged.StagedPath(Path("last.wka")).isEmpty());
}

TEST_P(StagedFilesTest, AFailureAnywhereKeepsEveryOldFileAndLeavesNothing)
{
    // a file that cannot be written (its folder is missing) at the start, the
    // middle or the end; a set left uncommitted; a file that cannot be put in
    // place (a folder holds its name) at the start, the middle or the end,
    // after files already renamed
    enum class Fault { Write, Rename, Uncommitted };
    struct Case {
        const char* Name;
        Fault What;
        int At;
    };
    const Case cases[] = {
        {"write first", Fault::Write, 0},   {"write middle", Fault::Write, 2},   {"write last", Fault::Write, 4},
        {"rename first", Fault::Rename, 0}, {"rename middle", Fault::Rename, 2}, {"rename last", Fault::Rename, 4},
        {"never committed", Fault::Uncommitted, -1},
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath("Areas/Costa.zon"));
    Put("Areas/Costa.zon/kept", "a folder that is not empty");
    const QMap<QString, QByteArray> before = Files();
    const QStringList good {"Waypoints/A.wpt", "Waypoints/C.wpt", "last.wka", "Waypoints/B.wpt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            StagedFiles staged(GetParam());
            QStringList targets = good;
            if (c.What == Fault::Write)
                targets.insert(c.At, "Missing/Costa.zon");
            else if (c.What == Fault::Rename)
                targets.insert(c.At, "Areas/Costa.zon");
            bool allWritten = true;
            for (const QString& target : targets)
                allWritten = staged.Write(Path(target), "novo " + target.toUtf8()) && allWritten;
            EXPECT_EQ(allWritten, c.What != Fault::Write);
            EXPECT_EQ(staged.AllWritten(), c.What != Fault::Write);
            if (c.What != Fault::Uncommitted) {
                EXPECT_FALSE(staged.Commit());
            }
        }
        EXPECT_EQ(Files(), before);
        EXPECT_EQ(QDir(Path("Areas/Costa.zon")).entryList(QDir::Files), QStringList({"kept"}));
        EXPECT_FALSE(QDir(dir.path()).exists("Missing"));
    }

    // the same set commits once nothing is in its way
    StagedFiles staged(GetParam());
    for (const QString& target : good)
        ASSERT_TRUE(staged.Write(Path(target), "novo " + target.toUtf8()));
    ASSERT_TRUE(staged.Commit());
    const QMap<QString, QByteArray> after = Files();
    EXPECT_EQ(after.size(), before.size() + 1);
    for (const QString& target : good)
        EXPECT_EQ(after.value(target), "novo " + target.toUtf8());
}

// What a stage puts beside its files until the commit is told apart from
// anything the user keeps there: the start removes those and nothing else.
TEST_P(StagedFilesTest, WhatAStageLeavesBesideIsToldApartFromTheUsersFiles)
{
    StagedFiles staged(GetParam());
    ASSERT_TRUE(staged.Write(Path("Waypoints/Ida A.wpt"), "novo"));
    ASSERT_TRUE(staged.Write(Path("Waypoints/Vai e volta.rte"), QByteArray()));
    const QStringList temporaries {QFileInfo(staged.StagedPath(Path("Waypoints/Ida A.wpt"))).fileName(),
                                   QFileInfo(staged.StagedPath(Path("Waypoints/Vai e volta.rte"))).fileName()};
    for (const QString& name : temporaries)
        EXPECT_TRUE(IsLeftBesideName(name)) << name.toStdString();
    const struct {
        const char* name;
        bool left;
    } rows[] = {
        {"Ida A.wpt.velmora-7ycx2k", true},  {"Vai e volta.rte.velmora-EODXUS", true},
        {"redov.ini.velmora-a1B2c3", true},  {"Ida A.wpt.velmora-old0", true},
        {"Ida A.wpt.velmora-old12", true},   {"Ida A.wpt", false},
        {"Ida A.wpt.7ycx2k", false},         {"Ida A.wpt.backup", false},
        {"Ida A.wpt.velmora-7ycx2", false},  {"Ida A.wpt.velmora-7ycx2kk", false},
        {"Ida A.wpt.velmora-7yc.2k", false}, {".velmora-7ycx2k", false},
        {"Ida A.velmora-7ycx2k.wpt", false}, {"Ida A.wpt.velmora-oldx", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsLeftBesideName(QString::fromUtf8(row.name)), row.left) << row.name;

    // a kill leaves them: only they go
    for (const auto& row : rows)
        Put("Waypoints/" + QString::fromUtf8(row.name), "x");
    QDir(Path("Waypoints")).mkdir("pasta.wpt.velmora-abcdef");
    QStringList removed = RemoveLeftBeside(Path("Waypoints"));
    QStringList expected;
    for (const QString& name : temporaries)
        expected << Path("Waypoints/" + name);
    for (const auto& row : rows)
        if (row.left)
            expected << Path("Waypoints/" + QString::fromUtf8(row.name));
    expected.sort();
    EXPECT_EQ(removed, expected);
    for (const auto& row : rows)
        EXPECT_EQ(QFile::exists(Path("Waypoints/" + QString::fromUtf8(row.name))), !row.left) << row.name;
    EXPECT_TRUE(QDir(Path("Waypoints/pasta.wpt.velmora-abcdef")).exists());
    // the old files stay as they were
    EXPECT_EQ(Files().value("Waypoints/B.wpt"), "[Waypoint]\r\nName=B velho\r\n");
}

INSTANTIATE_TEST_SUITE_P(Sync, StagedFilesTest,
                         ::testing::Values(StagedFiles::Sync::EachFile, StagedFiles::Sync::AtCommit),
                         [](const ::testing::TestParamInfo<StagedFiles::Sync>& info) {
                             return info.param == StagedFiles::Sync::EachFile ? "EachFile" : "AtCommit";
                         });
