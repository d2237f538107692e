/*
 * Checks the file layer against a real folder on disk: resolving paths in any letter case,
 * matching and finding names, copying, moving and deleting files, making folders and asking for
 * free space. Before each test the fixture builds the same small tree in a temporary folder of its
 * own. Put and Bytes reach the disk through QFile and not through the functions under test, so an
 * error there cannot hide itself. The names differ in letter case on purpose, and one test needs
 * two names that differ in nothing else, so the temporary folder must be on a case-sensitive file
 * system.
 */
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir root(dir.path());
        // mkpath also creates Charts. A failed ASSERT in SetUp keeps the test body from running on
        // half a tree.
        ASSERT_TRUE(root.mkpath("Charts/CHARTHDR"));
        ASSERT_TRUE(root.mkpath("Charts/Sub"));
        // Each file holds its own relative name, so its content tells which file a copy came from,
        // and its size is known: "Charts/c.txt" is 12 bytes.
        for (const char* name : {"Charts/CHARTHDR/Chart1.Hdr", "Charts/a.KAP", "Charts/b.kap",
                                 "Charts/c.txt", "Charts/noext", "Charts/ab.kap"})
            Put(name, name);
    }
    // Replaces earlier content and needs the parent folder to exist. A failed ASSERT ends only
    // Put, and the calling test goes on with the failure recorded.
    void Put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, so an empty result does not tell a missing file
    // from an empty one.
    QByteArray Bytes(const QString& name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Keeps the order of the results, so comparing the names checks the sorting too.
    static QStringList Names(const QList<FoundFile>& found)
    {
        QStringList names;
        for (const FoundFile& f : found)
            names.append(f.name);
        return names;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FilesTest, ResolvesCaseAndSeparators)
{
    const QString root = dir.path();
    // Both separators are accepted, and each part below the root takes the spelling found on disk.
    EXPECT_EQ(ResolvePath(root + "\\charts\\charthdr\\CHART1.HDR"), root + "/Charts/CHARTHDR/Chart1.Hdr");
    EXPECT_EQ(ResolvePath(root + "/CHARTS/sub"), root + "/Charts/Sub");
    // parts that do not exist yet stay as given after the last existing folder
    EXPECT_EQ(ResolvePath(root + "/CHARTS/New/Chart1.Hdr"), root + "/Charts/New/Chart1.Hdr");
    // An empty path stays empty and does not become the current folder.
    EXPECT_EQ(ResolvePath(""), "");
    EXPECT_TRUE(FileExists(root + "\\CHARTS\\A.kap"));
    // The path does resolve to Charts/Sub, but a folder is not a file.
    EXPECT_FALSE(FileExists(root + "\\CHARTS\\sub"));
    EXPECT_TRUE(FolderExists(root + "\\CHARTS\\sub"));
}

// A folder's names read once give every name the spelling ResolvePath finds
// on disk, before and after files are added (to the disk and to the names).
TEST_F(FilesTest, FolderNamesReadOnceResolveAsTheDisk)
{
    const QString charts = dir.filePath("Charts");
    // Now AB.kap stands beside ab.kap. A request for "aB.KAP" equals neither, and the first in
    // code order wins: 'A' is 65 and 'a' is 97, so AB.kap.
    Put("Charts/AB.kap", "upper");
    FolderNames names(charts);
    EXPECT_EQ(names.Folder(), charts);
    // The expected value is whatever ResolvePath finds at that moment, so the two lookups are held
    // to the same answer and no spelling is written down here.
    const auto agree = [&](const char* name) {
        SCOPED_TRACE(name);
        EXPECT_EQ(names.PathOf(QString::fromUtf8(name)), ResolvePath(charts + '/' + QString::fromUtf8(name)));
        EXPECT_EQ(names.Holds(QString::fromUtf8(name)), QFileInfo::exists(ResolvePath(charts + '/' + QString::fromUtf8(name))));
    };
    // as written, of another case, the first in code order of two, a folder,
    // and names that are not there
    for (const char* name : {"a.KAP", "A.kap", "aB.KAP", "ab.kap", "SUB", "new.wpt", "Açaí.wpt"})
        agree(name);
    // The names were read before these files existed, so each file goes to the disk and to the
    // names; with only one of the two the comparison would fail.
    for (const char* name : {"new.wpt", "Açaí.wpt", "ÁGUA.wpt"}) {
        Put(QStringLiteral("Charts/") + QString::fromUtf8(name), "x");
        names.Add(QString::fromUtf8(name));
    }
    for (const char* name : {"NEW.WPT", "new.wpt", "açaí.WPT", "água.wpt", "other.wpt"})
        agree(name);
    // A folder that does not exist acts as one without names.
    EXPECT_FALSE(FolderNames(dir.filePath("missing")).Holds("a.kap"));
}

TEST_F(FilesTest, MatchesWildcards)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // '*' takes any run of characters, even none, and '?' exactly one, so "?.kap" refuses
    // "ab.kap". The pattern must cover the whole name: "a.kapx" fails "*.kap". "*.*" also takes a
    // name without a dot.
    const Case cases[] = {
        {"a.KAP", "*.kap", true},   {"ab.kap", "?.kap", false}, {"a.kap", "?.kap", true},
        {"noext", "*.*", true},     {"noext", "*", true},       {"a.kapx", "*.kap", false},
        {"x.kap.bak", "*.kap*", true}, {"H_123.wka", "h_*.WKA", true}, {"", "*", true},
        {"abc", "a*c*", true},      {"abc", "a*d", false},     {"aXbXc", "a*b*c", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST_F(FilesTest, FindsSortedMatches)
{
    const QString root = dir.path();
    // Without a FindWhat argument only files are found, so CHARTHDR and Sub are missing from the
    // "*.*" result below.
    EXPECT_EQ(Names(FindFiles(root + "\\CHARTS\\*.kap")), QStringList({"a.KAP", "ab.kap", "b.kap"}));
    EXPECT_EQ(Names(FindFiles(root + "/charts/*.*")),
              QStringList({"a.KAP", "ab.kap", "b.kap", "c.txt", "noext"}));
    // The entries "." and ".." must not show up among the folders.
    EXPECT_EQ(Names(FindFiles(root + "/charts/*", FindWhat::Folders)), QStringList({"CHARTHDR", "Sub"}));
    EXPECT_EQ(Names(FindFiles(root + "/charts/?.kap", FindWhat::Both)), QStringList({"a.KAP", "b.kap"}));
    EXPECT_TRUE(FindFiles(root + "/missing/*.kap").isEmpty());
    // A pattern without wildcards finds the one file, and its path carries the spelling on disk,
    // not the one asked for.
    const QList<FoundFile> one = FindFiles(root + "/charts/c.TXT");
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].path, root + "/Charts/c.txt");
    EXPECT_EQ(one[0].size, 12);
    EXPECT_FALSE(one[0].isFolder);
}

TEST_F(FilesTest, CopyMoveDelete)
{
    const QString root = dir.path() + "/Charts/";
    EXPECT_TRUE(CopyFile(root + "C.TXT", root + "copy.txt"));
    EXPECT_EQ(Bytes("Charts/copy.txt"), "Charts/c.txt");
    // With true as the third argument an existing target makes the copy fail, and its content
    // stays as it was.
    EXPECT_FALSE(CopyFile(root + "b.kap", root + "copy.txt", true));
    EXPECT_EQ(Bytes("Charts/copy.txt"), "Charts/c.txt");
    EXPECT_TRUE(CopyFile(root + "b.kap", root + "COPY.TXT")); // replaces, keeping the name on disk
    EXPECT_EQ(Bytes("Charts/copy.txt"), "Charts/b.kap");
    EXPECT_FALSE(CopyFile(root + "missing", root + "x"));
    // A folder is not accepted as a source.
    EXPECT_FALSE(CopyFile(root + "Sub", root + "x"));

    EXPECT_FALSE(MoveFile(root + "copy.txt", root + "B.KAP")); // never replaces
    EXPECT_TRUE(MoveFile(root + "COPY.txt", root + "moved.txt"));
    EXPECT_FALSE(QFile::exists(root + "copy.txt"));
    EXPECT_EQ(Bytes("Charts/moved.txt"), "Charts/b.kap");
    EXPECT_FALSE(MoveFile(root + "missing", root + "y"));

    EXPECT_TRUE(DeleteFile(root + "MOVED.TXT"));
    EXPECT_FALSE(DeleteFile(root + "moved.txt"));
    EXPECT_FALSE(DeleteFile(root + "Sub"));
    // SetUp puts five files directly in Charts, and copy.txt was made, moved and deleted again.
    // Hidden entries are counted so that a leftover whose name starts with a dot would show.
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden).size(), 5); // no temporary left
}

TEST_F(FilesTest, CreatesOneFolderLevel)
{
    const QString root = dir.path();
    EXPECT_TRUE(CreateFolder(root + "\\Cartas"));
    EXPECT_FALSE(CreateFolder(root + "\\cartas"));            // exists
    EXPECT_FALSE(CreateFolder(root + "\\Nada\\Cartas"));      // parent missing
    // The parent is matched in any letter case, so 7cb lands in Cartas and no second folder CARTAS
    // appears.
    EXPECT_TRUE(CreateFolder(root + "\\CARTAS\\7cb"));
    EXPECT_TRUE(QDir(root + "/Cartas/7cb").exists());
}

TEST_F(FilesTest, FreeDiskSpace)
{
    // Starts at a value no disk can report, so the check below proves that the call stored a
    // result.
    double mb = -1;
    EXPECT_TRUE(DiskFreeMB(dir.path(), mb));
    EXPECT_GT(mb, 0.0);
    // On failure the caller's variable must keep its value.
    double untouched = 42;
    EXPECT_FALSE(DiskFreeMB(dir.path() + "/no/such/folder", untouched));
    EXPECT_EQ(untouched, 42);
    // An empty path gets an answer, unlike a folder that does not exist.
    EXPECT_TRUE(DiskFreeMB(QString(), mb));
}
