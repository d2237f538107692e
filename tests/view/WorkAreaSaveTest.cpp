// Work-area files: the path rules and the save.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "ViewFakes.h"
#include "WorkAreaFixture.h"
#include "objects/ObjectFiles.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "view/Geocanvas.h"
#include "objects/WorkAreaFiles.h"

using namespace viewfakes;
using namespace workareatest;

namespace {

// A missing key reads as the empty default, which is how RoutesAloneWriteOnlyTheirWaypoints tells
// that a waypoint was left out of the work area.
QString Value(const QString& file, const char* section, const char* key)
{
    return GetPrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(key), QString(), 1024, file);
}

// Makes the parent folders first, since QFile::open does not create them. The ASSERT returns from
// this helper alone, not from the calling test, and needs the helper to return void.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Turns on the object kinds and the chart. Overwrite, ClearAutoload and CopyToAutoload stay at
// their defaults, so the tests that need them set them on their own options.
WorkAreaSaveOptions Everything()
{
    WorkAreaSaveOptions o;
    o.Chart = o.Targets = o.Waypoints = o.Routes = o.EstimatedPositions = o.Zones = o.Tracks = o.Texts = o.Icons = true;
    return o;
}

} // namespace

// Covers both overloads of ChooseObjectFile: one takes a full wanted path, the other a folder's
// names and a bare file name. In both, a taken name gets an R before its extension until a usable
// one turns up. With 001.wpt and 001R.wpt on disk, a new object called 001 ends at 001RR.wpt.
TEST(WorkAreaFiles, ChoosesTheFileOfAnObject)
{
    Folders f;
    const QString w = f.Data + QStringLiteral("/Waypoints");
    Touch(w + QStringLiteral("/001.wpt"));
    Touch(w + QStringLiteral("/001R.wpt"));
    Touch(w + QStringLiteral("/noext"));
    const QString key001 = PathKey(w + QStringLiteral("/001.wpt"));
    // An empty own means the object has no file yet. The written set holds the PathKey of files
    // already used by the current save, and it outranks both overwrite and ownership. With 001.wpt
    // in it, overwrite moves on to 001R.wpt, which exists but may be replaced, while an object
    // without overwrite must go on to 001RR.wpt.
    struct Case {
        const char* what;
        QString wanted, own;
        bool overwrite;
        QSet<QString> written;
        QString expected;
    } cases[] = {
        {"free name", w + "/002.wpt", "", false, {}, w + "/002.wpt"},
        {"taken by another file", w + "/001.wpt", "", false, {}, w + "/001RR.wpt"},
        {"its own file, any case and separator", w + "/001.wpt", QString(w + "/001.WPT").replace('/', '\\'), false, {},
         w + "/001.wpt"},
        {"its own R file ends the search", w + "/001.wpt", w + "/001R.wpt", false, {}, w + "/001R.wpt"},
        {"overwrite takes the name", w + "/001.wpt", "", true, {}, w + "/001.wpt"},
        {"overwrite never takes a file this save wrote", w + "/001.wpt", "", true, {key001}, w + "/001R.wpt"},
        {"nor does its own file", w + "/001.wpt", w + "/001.wpt", false, {key001}, w + "/001RR.wpt"},
        {"no extension", w + "/noext", "", false, {}, w + "/noextR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseObjectFile(c.wanted, c.own, c.overwrite, c.written), c.expected) << c.what;

    // A save into a folder read once keeps an object's own file there,
    // whatever its name now gives (a nameless estimated position's "_").
    Touch(w + QStringLiteral("/PE.epo"));
    // Built after PE.epo is touched, so that the names it holds include that file.
    const FolderNames names(w);
    const QString keyPE = PathKey(w + QStringLiteral("/PE.epo"));
    // Here the object's own file wins over the wanted name as long as it lies in this folder and
    // this save has not written it. It need not exist yet, as Novo.epo shows, and pe.EPO comes
    // back in the spelling on disk, PE.epo. Otherwise the wanted name goes through the usual
    // search, so 001.wpt gives 001RR.wpt.
    const Case kept[] = {
        {"its own file of another name", "_.epo", w + "/PE.epo", false, {}, w + "/PE.epo"},
        {"in any case and separator", "_.epo", QString(w + "/pe.EPO").replace('/', '\\'), false, {}, w + "/PE.epo"},
        {"also with overwrite", "_.epo", w + "/PE.epo", true, {}, w + "/PE.epo"},
        {"unless this save wrote it", "001.wpt", w + "/PE.epo", false, {keyPE}, w + "/001RR.wpt"},
        {"one of another folder gives its name", "001.wpt", f.Data + "/PE.epo", false, {}, w + "/001RR.wpt"},
        {"one yet to be made", "_.epo", w + "/Novo.epo", false, {}, w + "/Novo.epo"},
        {"none", "_.epo", "", false, {}, w + "/_.epo"},
    };
    for (const Case& c : kept)
        EXPECT_EQ(ChooseObjectFile(names, c.wanted, c.own, c.overwrite, c.written), c.expected) << c.what;

    // A name that would grow past the limit is refused, never cut.
    const QString longName = w + QLatin1Char('/') + QString(MaxWorkAreaPathLength - w.size() - 5, 'a') + ".wpt";
    // The folder, one slash, the run of a's and the four characters of .wpt add up to exactly
    // MaxWorkAreaPathLength. The name itself fits, but it is taken, and the added R would make it
    // one character too long.
    Touch(longName);
    EXPECT_TRUE(ChooseObjectFile(longName, QString(), false, {}).isEmpty());
}

TEST(WorkAreaFiles, NamesAndPlaces)
{
    Folders f;
    struct NameCase {
        QString name, fallback;
        int index;
        QString expected;
    } names[] = {
        {"Boia: \"norte\"", "", 0, "Boia norte"},
        {"?*", "area", 3, "area3"},
        {"", "anota", 0, "anota0"},
        {"", "", 0, "_"},
        {"a/b\\c", "icn", 1, "abc"},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(ObjectFileBaseName(c.name, c.fallback, c.index), c.expected) << c.name.toStdString();

    // A moved work area finds its files in its own subfolders, in any case;
    // an auto-load one takes its values as they stand inside the program's
    // folders, and nowhere else, whatever its path holds.
    QDir().mkpath(f.Path("moved/waypoints"));
    Touch(f.Path("moved/waypoints/A.WPT"));
    // Only the last part of the stored path counts, even when it is a Windows path. The result has
    // the spelling found on disk, not the stored one.
    EXPECT_EQ(WorkAreaObjectPath(f.Path("moved/x.wka"), "Waypoints", "C:\\old\\Waypoints\\a.wpt"),
              f.Path("moved/waypoints/A.WPT"));
    // With no such file on disk, the path is still built from the section name and the file name.
    EXPECT_EQ(WorkAreaObjectPath(f.Path("moved/x.wka"), "Areas", "/old/Areas/z.zon"), f.Path("moved/Areas/z.zon"));
    QDir().mkpath(f.Data + "/AutoLoad");
    const QString autoload = f.Data + "/AutoLoad/autoload1.wka";
    EXPECT_EQ(WorkAreaObjectPath(autoload, "Areas", f.Data + "/Areas/z.zon"), f.Data + "/Areas/z.zon");
    EXPECT_EQ(WorkAreaObjectPath(autoload, "Areas", "C:\\x\\Areas\\z.zon"), f.Data + "/Areas/z.zon");
    // This value begins with the data folder but climbs out of it through "..", so comparing the
    // beginnings of the paths is not enough. It falls back to the Tracks folder, like any value
    // from outside.
    EXPECT_EQ(WorkAreaObjectPath(autoload, "Tracks", f.Data + "/../outside/t.trk"), f.Data + "/Tracks/t.trk");
    // A folder that is merely called autoload, outside the data folder, follows the rule for
    // ordinary work areas.
    EXPECT_EQ(WorkAreaObjectPath(f.Path("autoload/x.wka"), "Tracks", "/tmp/t.trk"), f.Path("autoload/Tracks/t.trk"));

    EXPECT_EQ(WorkAreaDataFolder(), f.Data);
    EXPECT_EQ(ChartWorkAreaPath("ABC"), f.Data + "/H_ABC.wka");
    const QDateTime now(QDate(2024, 3, 5), QTime(7, 8, 9));
    QDir().mkpath(f.Data + "/autoload");
    // The passed time makes the name predictable: 5 March 2024, 07:08:09 becomes 20240305070809. A
    // second copy within the same second gets _1.
    const QString first = AutoloadCopyPath(f.Data + "/autoload", now);
    EXPECT_EQ(first, f.Data + "/autoload/autoload20240305070809.wka");
    Touch(first);
    EXPECT_EQ(AutoloadCopyPath(f.Data + "/autoload", now), f.Data + "/autoload/autoload20240305070809_1.wka");
}

TEST(WorkAreaSave, WritesEveryObjectBesideTheWorkAreaAndAddsNoFilesWhenSavedAgain)
{
    Folders f;
    FakeScene scene;
    FillFixtureObjects(f);
    auto view = scene.MakeView(400, 300);
    const QString outside = f.Path("elsewhere");
    QDir().mkpath(outside);
    const QString wka = outside + "/trabalho.wka";
    ASSERT_TRUE(view->SaveWorkArea(wka, Everything()));

    const QStringList files = FilesBelow(outside);
    // Compared as one joined string, so the order of the files matters as well as their names. The
    // names of the estimated position and the target are computed from the objects in the lists.
    EXPECT_EQ(files.join(' ').toStdString(), QStringList({"Areas/area0.zon", QString("Epos/") + StoredFileName(EstimatedPositionList.GetAt(0)->GetFileName()),
                                  "Icones/Farol.icn", "Targets/" + ObjectFileStem(TargetList.Get(0)->GetName()) + ".trg", "Texts/Fundeadouro.ant",
                                  "Tracks/201201_101010.trk", "Waypoints/001.wpt", "Waypoints/001R.wpt",
                                  "Waypoints/Boia norte.wpt", "Waypoints/Canal.rte", "trabalho.wka"}).join(' ').toStdString());
    // The key must hold the name the save settled on, including the added R, or loading would pick
    // up the file of another waypoint.
    EXPECT_EQ(Value(wka, "Waypoints", "Wp1"), outside + "/Waypoints/001R.wpt");
    EXPECT_EQ(Value(wka, "Tracks", "Track0"), outside + "/Tracks/201201_101010.trk");
    EXPECT_EQ(Value(wka, "Areas", "Area0"), outside + "/Areas/area0.zon");
    // the route names the files its waypoints were just written to
    EXPECT_EQ(Value(outside + "/Waypoints/Canal.rte", "Route", "Wp1"), outside + "/Waypoints/001R.wpt");

    // An object that failed to recognise its own file would take another R at each save, and the
    // file list would grow.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(view->SaveWorkArea(wka, Everything()));
    EXPECT_EQ(FilesBelow(outside).join(' ').toStdString(), files.join(' ').toStdString());
}

TEST(WorkAreaSave, OverwriteKeepsBothObjectsOfOneName)
{
    Folders f;
    FakeScene scene;
    AddWaypoint("001", -23, -43);
    AddWaypoint("001", -24, -44);
    auto view = scene.MakeView(400, 300);
    const QString wka = f.Data + "/w.wka";
    WorkAreaSaveOptions o;
    o.Waypoints = o.Overwrite = true;
    ASSERT_TRUE(view->SaveWorkArea(wka, o));
    const QString a = Value(wka, "Waypoints", "Wp0");
    const QString b = Value(wka, "Waypoints", "Wp1");
    // Both waypoints want 001.wpt. Overwrite alone would let the second replace the first, so the
    // files written by this save have to be off limits.
    EXPECT_NE(PathKey(a), PathKey(b));
    WayPoint readA, readB;
    ASSERT_TRUE(readA.LoadFromFile(a));
    ASSERT_TRUE(readB.LoadFromFile(b));
    double lat = 0, lon = 0;
    // The latitude shows that the second file holds the second waypoint, at -24 and not -23.
    readB.GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, -24, 1e-6);
}

TEST(WorkAreaSave, RoutesAloneWriteOnlyTheirWaypoints)
{
    Folders f;
    FakeScene scene;
    WayPoint* a = AddWaypoint("A", -23, -43);
    AddWaypoint("lone", -23.5, -43.5);
    WayPoint* c = AddWaypoint("C", -24, -44);
    auto* route = new Route();
    route->SetName("R");
    route->AddWaypoint(a);
    route->AddWaypoint(c);
    RouteList.Append(route);
    auto view = scene.MakeView(400, 300);
    const QString wka = f.Data + "/r.wka";
    WorkAreaSaveOptions o;
    o.Routes = true;
    ASSERT_TRUE(view->SaveWorkArea(wka, o));
    EXPECT_FALSE(Value(wka, "Waypoints", "Wp0").isEmpty());
    // Keys follow the position in the waypoint list and are not renumbered: the lone waypoint
    // leaves a gap at Wp1, and C stays Wp2.
    EXPECT_TRUE(Value(wka, "Waypoints", "Wp1").isEmpty());
    EXPECT_FALSE(Value(wka, "Waypoints", "Wp2").isEmpty());
    EXPECT_FALSE(QFile::exists(f.Data + "/Waypoints/lone.wpt"));
}

TEST(WorkAreaSave, FailsWhenAnObjectFileCannotBeWrittenOrThePathIsTooLong)
{
    Folders f;
    FakeScene scene;
    AddWaypoint("A", -23, -43);
    auto* icon = new Icone(-23, -43);
    icon->SetName("I");
    IconList.Append(icon);
    auto view = scene.MakeView(400, 300);
    // "waypoints" is a file: no folder of that name can be made
    Touch(f.Data + "/waypoints");
    WorkAreaSaveOptions o;
    o.Waypoints = o.Icons = true;
    // One failed object makes the whole result false, but it does not stop the save.
    EXPECT_FALSE(view->SaveWorkArea(f.Data + "/x.wka", o));
    // the rest is written all the same
    EXPECT_TRUE(QFile::exists(f.Data + "/Icones/I.icn"));
    EXPECT_TRUE(QFile::exists(f.Data + "/x.wka"));

    const QString deep = f.Data + "/" + QString(MaxWorkAreaPathLength, 'd') + ".wka";
    EXPECT_FALSE(view->SaveWorkArea(deep, o));
    // The save creates the object subfolders, yet it fails when the work area's own folder is
    // missing, so callers must make that folder first.
    EXPECT_FALSE(view->SaveWorkArea(f.Path("missing/folder/x.wka"), o));
}

TEST(WorkAreaSave, AutoloadCopiesAndClearing)
{
    Folders f;
    FakeScene scene;
    AddWaypoint("A", -23, -43);
    auto view = scene.MakeView(400, 300);
    Touch(f.Data + "/AUTOLOAD/old.wka");
    WorkAreaSaveOptions o;
    // Clearing has to come before copying, or the first save would delete its own copy along with
    // old.wka.
    o.Waypoints = o.ClearAutoload = o.CopyToAutoload = true;
    ASSERT_TRUE(view->SaveWorkArea(f.Data + "/lastSession0.wka", o));
    o.ClearAutoload = false;
    ASSERT_TRUE(view->SaveWorkArea(f.Data + "/lastSession1.wka", o));
    const QStringList copies = QDir(f.Data + "/AUTOLOAD").entryList(QDir::Files);
    // One copy from each save. The count holds even when both fall in the same second, because the
    // later one then takes a numbered name.
    ASSERT_EQ(copies.size(), 2) << copies.join(' ').toStdString();
    for (const QString& c : copies)
        EXPECT_TRUE(c.startsWith("autoload") && c.endsWith(".wka")) << c.toStdString();
    // the copies keep absolute paths
    EXPECT_EQ(Value(f.Data + "/AUTOLOAD/" + copies[0], "Waypoints", "Wp0"), f.Data + "/Waypoints/A.wpt");
}

TEST(WorkAreaSave, ChartStateOfAWorldGridView)
{
    Folders f;
    FakeScene scene;
    auto view = scene.MakeView(400, 300);
    ViewChartState state;
    // No chart is added to the scene, and the view must still report a usable state, with a
    // positive scale, and save it.
    ASSERT_TRUE(view->ChartState(state));
    EXPECT_GT(state.PixelsPerRadian, 0);
    EXPECT_DOUBLE_EQ(state.Resampling, view->Resampling());
    WorkAreaSaveOptions o;
    o.Chart = true;
    EXPECT_TRUE(view->SaveWorkArea(f.Data + "/grid.wka", o));
}
