/*
 * Follows a waypoint through what surrounds it: the symbol codes it can carry, the file name made
 * from its name, the bytes it is saved as, the values read back, the arrival check and the dialogs
 * that edit it. A new waypoint takes its radius and cross-track limit from the global Settings, so
 * the tests that make one set up DefaultObjectSettings first. Files are written to temporary
 * folders and compared byte by byte where the format matters. The dialogs are reached through one
 * installed ObjectDialogs pointer, which the last test replaces with a spy and then restores.
 */
#include "objects/GarminSymbols.h"
#include "objects/ObjectDialogs.h"
#include "objects/Track.h"
#include "objects/ObjectFiles.h"
#include "objects/Waypoint.h"

#include "ObjectsFixture.h"
#include "TestSupport.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

TEST(GarminSymbols, TableEndsAndGaps)
{
    EXPECT_EQ(GarminSymbolCount(), 140);
    const struct {
        int index;
        int code;
    } cases[] = {{0, 0}, {19, 19}, {20, 21}, {36, 37}, {37, 150}, {139, 16402}, {140, -1}, {-1, -1}};
    // The cases sit on the breaks in the table. Code 20 is not used, so index 20 already gives 21,
    // and after index 36 with code 37 the codes jump to 150. An index outside 0 to 139 gives -1.
    for (const auto& c : cases)
        EXPECT_EQ(GarminSymbolCode(c.index), c.code) << c.index;
    // The way back answers -1 for a code in a gap, such as 20 or 168, not the nearest entry.
    EXPECT_EQ(GarminSymbolIndex(20), -1);
    EXPECT_EQ(GarminSymbolIndex(21), 20);
    EXPECT_EQ(GarminSymbolIndex(168), -1);
    EXPECT_EQ(GarminSymbolIndex(16402), 139);
    // Every index must survive the trip to its code and back, which also shows that no two entries
    // share a code.
    for (int i = 0; i < GarminSymbolCount(); ++i)
        EXPECT_EQ(GarminSymbolIndex(GarminSymbolCode(i)), i);
}

TEST(ObjectFileNames, StemsAreVisibleAndWritable)
{
    // Separators, wildcards, quotes and control characters are dropped, not replaced, and so are
    // the Chinese character and the emoji, while accented letters and the euro sign stay. A stem
    // left empty becomes an underscore, and one that starts with a dot gets an underscore in
    // front, so that the file is not hidden.
    const struct {
        QString name;
        QString stem;
    } cases[] = {
        {QStringLiteral("Ilha Grande"), QStringLiteral("Ilha Grande")},
        {QStringLiteral("a/b\\c*d?e<f>g|h:i\"j"), QStringLiteral("abcdefghij")},
        {QStringLiteral("tab\there\r\n"), QStringLiteral("tabhere")},
        {QStringLiteral("c1\u0085\u0081\u007F!"), QStringLiteral("c1!")},
        {QStringLiteral("São João €"), QStringLiteral("São João €")},
        {QStringLiteral("a\u4E2Db\U0001F600c"), QStringLiteral("abc")},
        {QString(), QStringLiteral("_")},
        {QStringLiteral("\u4E2D"), QStringLiteral("_")},
        {QStringLiteral(".."), QStringLiteral("_..")},
        {QStringLiteral(".hidden"), QStringLiteral("_.hidden")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectFileStem(c.name), c.stem) << c.name.toStdString();
}

TEST(ObjectFileNames, FreeNamesCountOnAndIgnoreCase)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    EXPECT_EQ(FreeObjectFileName(folder, QStringLiteral("001"), QStringLiteral("wpt")), folder + "/001.wpt");
    WriteBytes(folder + "/001.wpt", "x");
    // A digit is added to the whole stem; the number in it is not raised. With 001 taken the next
    // name is 0010, and with that taken too it is 0011.
    EXPECT_EQ(FreeObjectFileName(folder, QStringLiteral("001"), QStringLiteral("wpt")), folder + "/0010.wpt");
    WriteBytes(folder + "/0010.wpt", "x");
    EXPECT_EQ(FreeObjectFileName(folder, QStringLiteral("001"), QStringLiteral("wpt")), folder + "/0011.wpt");
    WriteBytes(folder + "/A.wpt", "x");
    // Only A.wpt exists, yet a.wpt counts as taken even where the file system tells the two apart,
    // so the answer is a0.wpt.
    EXPECT_EQ(FreeObjectFileName(folder, QStringLiteral("a"), QStringLiteral("wpt")), folder + "/a0.wpt");
}

TEST(ObjectFileNames, StoredPathsOfEitherSystem)
{
    // Backslash, slash and the drive colon all end the folder part, whichever system the test runs
    // on. D:a.wpt has no separator at all, so there the colon alone must do it.
    const struct {
        QString stored;
        QString name;
    } cases[] = {{QStringLiteral("D:\\old\\a.wpt"), QStringLiteral("a.wpt")},
                 {QStringLiteral("D:a.wpt"), QStringLiteral("a.wpt")},
                 {QStringLiteral("/home/x/b.wpt"), QStringLiteral("b.wpt")},
                 {QStringLiteral("c.wpt"), QStringLiteral("c.wpt")}};
    for (const auto& c : cases)
        EXPECT_EQ(StoredFileName(c.stored), c.name);
}

TEST(WaypointFile, SavedAndReloadedKeepsEverything)
{
    DefaultObjectSettings settings;
    // With a comma as the locale's decimal sign, the numbers in the file must still be written and
    // read with a point.
    VELMORA_REQUIRE_COMMA_LOCALE(locale);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("São.wpt"));
    // Seven decimals show the rounding to the six that the file holds: -22.9876543 is written as
    // -22.987654 and -43.1234567 as -43.123457.
    WayPoint w(-22.9876543, -43.1234567, 2, QStringLiteral("São Sebastião"));
    w.SetComment(QStringLiteral("fundeio, 5 m"));
    w.SetArrivalRadius(0.125);
    w.SetMaxXte(0.3);
    w.SetSymbolHidden(true);
    w.externalSymbol = 8246;
    ASSERT_TRUE(w.SaveToFile(path));
    EXPECT_TRUE(w.IsSaved());
    EXPECT_EQ(w.GetFileName(), path);

    // The whole file is fixed here: key order, CRLF line ends, six decimals and Windows-1252 text,
    // in which an accented letter takes one byte.
    const QByteArray expected = ToCp1252(QStringLiteral("[Waypoint]\r\nName=São Sebastião\r\nComment=fundeio, 5 m\r\n"
                                                        "Latitude=-22.987654\r\nLongitude=-43.123457\r\n"
                                                        "Radius=0.125000\r\nXTE=0.300000\r\nOmitSymbol=Y\r\n"
                                                        "ExternalSymbol=8246\r\n"));
    EXPECT_EQ(ReadBytes(path), expected);

    WayPoint back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GetName(), w.GetName());
    EXPECT_EQ(back.GetComment(), w.GetComment());
    double lat = 0, lon = 0;
    ASSERT_TRUE(back.GetPositionDegrees(lat, lon));
    // Compared with the rounded number, not with the one the waypoint had: the two differ by
    // 0.0000003 degrees, far more than this tolerance.
    EXPECT_NEAR(lat, -22.987654, 1e-9);
    EXPECT_NEAR(lon, -43.123457, 1e-9);
    EXPECT_DOUBLE_EQ(back.ArrivalRadius(), 0.125);
    EXPECT_DOUBLE_EQ(back.MaxXte(), 0.3);
    EXPECT_TRUE(back.IsSymbolHidden());
    EXPECT_EQ(back.externalSymbol, 8246);
    EXPECT_TRUE(back.IsSaved());
}

TEST(WaypointFile, ValuesAsTheReaderTakesThem)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.wpt"));
    // A number is read as far as it makes sense: 10.5xyz gives 10.5 and abc gives 0, and both
    // load. A latitude of 95 is held to 89.9. A coordinate that is absent, empty, infinite or not
    // a number makes the whole load fail.
    const struct {
        const char* body;
        bool loads;
        double latitude;
        double radius;
    } cases[] = {
        {"Latitude=10.5\r\nLongitude=20\r\n", true, 10.5, 0.0},
        {"Latitude=10.5xyz\r\nLongitude=20\r\nRadius=0.2nm\r\n", true, 10.5, 0.2},
        {"Latitude=abc\r\nLongitude=20\r\n", true, 0.0, 0.0},
        {"Latitude=95\r\nLongitude=20\r\n", true, 89.9, 0.0},
        {"Latitude=nan\r\nLongitude=20\r\n", false, 0, 0},
        {"Latitude=10\r\nLongitude=-NaN\r\n", false, 0, 0},
        {"Latitude=inf\r\nLongitude=20\r\n", false, 0, 0},
        {"Latitude=1e999\r\nLongitude=20\r\n", false, 0, 0},
        {"Latitude=\r\nLongitude=20\r\n", false, 0, 0},
        {"Longitude=20\r\n", false, 0, 0},
        {"Latitude=10\r\n", false, 0, 0},
    };
    for (const auto& c : cases) {
        WriteBytes(path, QByteArray("[Waypoint]\r\n") + c.body);
        // A new waypoint for each case, so that no value from an earlier file can pass for one
        // read from this one.
        WayPoint w;
        EXPECT_EQ(w.LoadFromFile(path), c.loads) << c.body;
        if (!c.loads) {
            EXPECT_FALSE(w.IsSaved());
            continue;
        }
        double lat = 0, lon = 0;
        w.GetPositionDegrees(lat, lon);
        EXPECT_DOUBLE_EQ(lat, c.latitude) << c.body;
        EXPECT_DOUBLE_EQ(w.ArrivalRadius(), c.radius) << c.body;
        // Keys left out of the file read as a zero cross-track limit, a visible symbol, no
        // external symbol and an empty name.
        EXPECT_DOUBLE_EQ(w.MaxXte(), 0.0);
        EXPECT_FALSE(w.IsSymbolHidden());
        EXPECT_EQ(w.externalSymbol, -1);
        EXPECT_TRUE(w.GetName().isEmpty());
    }
}

TEST(WaypointFile, NoPositionOrNoFolderSavesNothing)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    WayPoint w(1, 2, 2, QStringLiteral("x"));
    EXPECT_FALSE(w.SaveToFile(dir.filePath(QStringLiteral("missing/x.wpt"))));
    EXPECT_FALSE(w.IsSaved());
    // The failed save must leave no trace: neither the folder it lacked nor a half-written file.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// A save killed at any moment leaves the old file or the new one, whole.
TEST(WaypointFile, KilledSaveLeavesOldOrNew)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k.wpt"));
    WayPoint a(1, 2, 2, QStringLiteral("old"));
    // The long comments use different letters, so a file mixed from both saves could match neither
    // set of bytes.
    a.SetComment(QString(200, QLatin1Char('o')));
    ASSERT_TRUE(a.SaveToFile(path));
    const QByteArray oldBytes = ReadBytes(path);
    WayPoint b(3, 4, 2, QStringLiteral("new"));
    b.SetComment(QString(200, QLatin1Char('n')));
    // The new content is saved once under another name to learn its bytes, which leaves the old
    // file in place at path.
    ASSERT_TRUE(b.SaveToFile(dir.filePath(QStringLiteral("n.wpt"))));
    const QByteArray newBytes = ReadBytes(dir.filePath(QStringLiteral("n.wpt")));

    ExpectOldOrNewAfterKills(path, [&] { a.SaveToFile(path); }, [&] { b.SaveToFile(path); }, oldBytes, newBytes, 20,
                             200, 5000, 1234);
}

TEST(Waypoint, ArrivalIsInsideTheRadius)
{
    DefaultObjectSettings settings;
    WayPoint w(10, 20, 2, QStringLiteral("w"));
    GeoPoint there(10, 20);
    // Moves the point 0.1 due east of the waypoint, and the distance measured back to it then
    // serves as the radius.
    there.RhumbDestination(0.1, 90);
    w.SetArrivalRadius(0.0);
    EXPECT_FALSE(w.ContainsPosition(10, 20));
    const double d = GeoPoint(10, 20).RhumbDistance(there);
    w.SetArrivalRadius(d);
    // A radius equal to the distance does not count as arrival, and one larger by a millionth part
    // does. By the same rule a radius of zero contains nothing, not even the waypoint's own
    // position.
    EXPECT_FALSE(w.ContainsPosition(there.Lat.Degrees(), there.Lon.Degrees()));
    w.SetArrivalRadius(d * 1.000001);
    EXPECT_TRUE(w.ContainsPosition(there.Lat.Degrees(), there.Lon.Degrees()));
    // The range is 0 until it is switched on, however large the arrival radius is.
    EXPECT_DOUBLE_EQ(w.GetRangeNm(), 0.0);
    w.SetRangeShown(true);
    EXPECT_DOUBLE_EQ(w.GetRangeNm(), w.ArrivalRadius());
}

TEST(Waypoint, NewWaypointsTakeTheSettings)
{
    DefaultObjectSettings settings;
    // Set before the waypoint is made, because its constructor copies these values.
    Settings.WptRadius = 0.2;
    Settings.WptXTE = 0.4;
    Settings.ShowWptRadius = true;
    WayPoint w(95, 200, 7, QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(w.ArrivalRadius(), 0.2);
    EXPECT_DOUBLE_EQ(w.MaxXte(), 0.4);
    EXPECT_TRUE(w.IsRangeShown());
    EXPECT_EQ(w.externalSymbol, -1);
    EXPECT_EQ(w.symbolNumber, 7);
    double lat = 0, lon = 0;
    ASSERT_TRUE(w.GetPositionDegrees(lat, lon));
    EXPECT_DOUBLE_EQ(lat, 89.9);
    EXPECT_FALSE(w.EditProperties(0)); // no dialogs installed
}

namespace {

struct DialogsSpy : ObjectDialogs {
    bool answer = true;
    // Starts at -2, a value the test never passes, so that finding -1 proves the call arrived.
    int trackIndex = -2;
    bool EditWaypoint(WayPoint&) override { return answer; }
    bool EditTrack(Track&, int pointIndex) override
    {
        trackIndex = pointIndex;
        return answer;
    }
};

} // namespace

TEST(ObjectDialogs, PropertiesOpenThroughTheInstalledDialogs)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    DialogsSpy spy;
    ObjectDialogs* previous = SetObjectDialogs(&spy);
    WayPoint w(1, 2, 2, QStringLiteral("w"));
    // Saved first, so that the saved mark is there to be lost when the properties open.
    ASSERT_TRUE(w.SaveToFile(dir.filePath(QStringLiteral("w.wpt"))));
    EXPECT_TRUE(w.EditProperties(0));
    EXPECT_FALSE(w.IsSaved()); // whatever the outcome
    spy.answer = false;
    EXPECT_FALSE(w.EditProperties(0));
    Track t;
    EXPECT_FALSE(t.EditProperties(-1));
    EXPECT_EQ(spy.trackIndex, -1);
    // The spy is a local object, so the pointer to it must be taken back before the test ends.
    // From here on EditProperties has no dialogs to call and answers false.
    SetObjectDialogs(previous);
    EXPECT_FALSE(t.EditProperties(3));
}
