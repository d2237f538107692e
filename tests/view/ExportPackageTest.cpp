// Export packages: the copy leaves every object's file and flag alone, is
// built aside and put in place only whole, and a moved package imports all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <csignal>
#include <map>
#include <sys/resource.h>

#include "../shell/Us1ak90mPoints.h"
#include "MessagesDouble.h"
#include "TestSupport.h"
#include "ViewFakes.h"
#include "WorkAreaFixture.h"
#include "objects/Kmlreader.h"
#include "objects/ObjectFiles.h"
#include "objects/PackageImport.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "shell/ExportPackage.h"
#include "view/Geocanvas.h"

using namespace viewfakes;
using namespace workareatest;

namespace {

struct FileState {
    QString FileName;
    bool Saved;
    bool operator==(const FileState&) const = default;
};

// Every object's file name and saved flag, by object.
std::map<const GeoObject*, FileState> FileStates()
{
    std::map<const GeoObject*, FileState> out;
    auto take = [&out](const GeoObject* o) {
        if (o)
            out[o] = {o->GetFileName(), o->IsSaved()};
    };
    for (int i = 0; i < WaypointList.Count(); ++i)
        take(WaypointList.GetAt(i));
    for (int i = 0; i < RouteList.Count(); ++i)
        take(RouteList.GetAt(i));
    for (int i = 0; i < TargetList.Count(); ++i)
        take(TargetList.Get(i));
    for (int i = 0; i < EstimatedPositionList.Count(); ++i)
        take(EstimatedPositionList.GetAt(i));
    for (int i = 0; i < ZoneList.Count(); ++i)
        take(ZoneList.GetAt(i));
    for (int i = 0; i < TrackList.Count(); ++i)
        take(TrackList.GetAt(i));
    for (int i = 0; i < TextList.Count(); ++i)
        take(TextList.Get(i));
    for (int i = 0; i < IconList.Count(); ++i)
        take(IconList.GetAt(i));
    return out;
}

// Every file below a folder with its bytes.
QHash<QString, QByteArray> Contents(const QString& folder)
{
    QHash<QString, QByteArray> out;
    for (const QString& rel : FilesBelow(folder)) {
        QFile f(folder + QLatin1Char('/') + rel);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << rel.toStdString();
        out[rel] = f.readAll();
    }
    return out;
}

// The fixture's objects, the cell's 193 named points (the first 20 saved in the
// data folder, one of them then moved), a route through saved ones, the KML
// zones, and the track recording.
struct Scene {
    explicit Scene(const Folders& f)
    {
        FillFixtureObjects(f);
        view = scene.MakeView(400, 300);
        points = US1AK90MNamedPointsUnder(testsupport::DataRoot());
        QDir().mkpath(f.Data + "/Waypoints");
        for (std::size_t i = 0; i < points.size(); ++i) {
            WayPoint* w = AddWaypoint(points[i].Name, points[i].Latitude, points[i].Longitude);
            if (i < 20) {
                EXPECT_TRUE(w->SaveToFile(f.Data + QStringLiteral("/Waypoints/cell%1.wpt").arg(i)));
            }
        }
        if (points.size() > 3) {
            auto* route = new Route();
            route->SetName(QStringLiteral("Rota1"));
            for (int i = 3; i < 6; ++i)
                route->AddWaypoint(WaypointList.GetAt(i + 3)); // after the fixture's three
            RouteList.Append(route);
            EXPECT_TRUE(route->SaveToFile(f.Data + "/Waypoints/Rota1.rte"));
            edited = WaypointList.GetAt(6);
            edited->SetPosition(67.677656, -164.5);
        }
        const QString kml = testsupport::DataDir("kml");
        if (!kml.isEmpty()) {
            KmlTables tables;
            int status = 0;
            QString error;
            if (LoadKmlPolygons(kml + "/20160516_0013d.kml", tables, status, error))
                for (int i = 1; i <= static_cast<int>(tables.polygons.size()); ++i)
                    ZoneList.Append(MakeKmlZone(tables, i, "20160516_0013d").release());
        }
        track = f.Data + "/Tracks/201201_101010.trk";
        TrackList.DeleteAll();
        EXPECT_TRUE(view->AddRecordingTrack(track, TrackRecorder, false, true));
    }
    FakeScene scene;
    std::unique_ptr<GeoCanvas> view;
    std::vector<NamedPoint> points;
    WayPoint* edited = nullptr;
    QString track;
};

} // namespace

TEST(ExportPackage, NamesOfThePackageFolder)
{
    EXPECT_EQ(PackageFolderName("/a/pkg"), "/a/pkg.vlp");
    EXPECT_EQ(PackageFolderName("/a/pkg.vlp"), "/a/pkg.vlp");
    EXPECT_EQ(PackageFolderName("/a/pkg.VLP/"), "/a/pkg.VLP");
    EXPECT_EQ(PackageFolderName("C:\\x\\pkg"), "C:/x/pkg.vlp");
}

TEST(ExportPackage, ChangesNoFileNameOrFlagAndTheMovedPackageImportsAll)
{
    Folders f;
    Scene s(f);
    MessagesDouble messages;
    const auto before = FileStates();
    const QStringList objects = ObjectsSignature();
    ASSERT_TRUE(TrackRecorder.IsRecording());

    const QString pkg = f.Path("out/pkg.vlp");
    QDir().mkpath(f.Path("out"));
    ASSERT_EQ(ExportPackage(*s.view, f.Path("out/pkg")), PackageExportResult::Written);
    EXPECT_TRUE(messages.Questions().isEmpty());
    EXPECT_TRUE(FileStates() == before);
    // the folder the package was built in is gone
    EXPECT_EQ(QDir(f.Path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"pkg.vlp"});
    for (const QString& sub : PackageSubfolders())
        EXPECT_TRUE(QFileInfo(pkg + "/" + sub).isDir()) << sub.toStdString();
    const QString wka = PackageWorkAreaPath(pkg);
    EXPECT_TRUE(GetPrivateProfileString("Waypoints", "Wp0", "", 255, wka).startsWith(pkg + "/Waypoints/"));
    EXPECT_EQ(GetPrivateProfileString("Tracks", "Track0Active", "", 255, wka), "Y");

    // the edited waypoint of the route is still unsaved: the route's own save writes the edit
    if (s.edited) {
        EXPECT_FALSE(s.edited->IsSaved());
        Route* rota = RouteList.GetAt(RouteList.Count() - 1);
        ASSERT_TRUE(rota->SaveToFile(rota->GetFileName()));
        ForgetProfileFile(s.edited->GetFileName());
        EXPECT_EQ(GetPrivateProfileString("Waypoint", "Latitude", "", 40, s.edited->GetFileName()).left(9), "67.677656")
            << s.edited->GetFileName().toStdString();
    }

    // moved, and with values of another machine, it brings in every object, unsaved, the track not recording
    const QString moved = f.Path("elsewhere/pkg.vlp");
    QDir().mkpath(f.Path("elsewhere"));
    ASSERT_TRUE(QDir().rename(pkg, moved));
    const QString movedWka = PackageWorkAreaPath(moved);
    WritePrivateProfileString("Waypoints", "Wp0",
                              "C:\\Velmora\\Export\\pkg.vlp\\Waypoints\\"
                                  + StoredFileName(GetPrivateProfileString("Waypoints", "Wp0", "", 255, movedWka)),
                              movedWka);
    TrackRecorder.Detach();
    EmptyObjectLists();
    ASSERT_TRUE(ImportPackage(*s.view, movedWka));
    // object files keep six decimals: the cell's seven come back within 5e-7
    const QStringList after = ObjectsSignature();
    ASSERT_EQ(after.size(), objects.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        const QStringList a = after[i].split(' '), b = objects[i].split(' ');
        ASSERT_EQ(a.size(), b.size()) << after[i].toStdString();
        for (qsizetype k = 0; k < a.size(); ++k) {
            const QStringList pa = a[k].split('/'), pb = b[k].split('/');
            bool numeric = pa.size() == 2 && pb.size() == 2;
            for (const QString& t : pa + pb)
                numeric = numeric && (t.toDouble(&numeric), numeric);
            if (numeric) {
                EXPECT_NEAR(pa[0].toDouble(), pb[0].toDouble(), 1.1e-5) << after[i].toStdString();
                EXPECT_NEAR(pa[1].toDouble(), pb[1].toDouble(), 1.1e-5) << after[i].toStdString();
            } else {
                EXPECT_EQ(a[k], b[k]) << after[i].toStdString();
            }
        }
    }
    EXPECT_FALSE(TrackRecorder.IsRecording());
    for (const auto& [object, state] : FileStates()) {
        if (object->GetKind() == 16) // a track gets a copy of its own in the data folder
            EXPECT_TRUE(state.FileName.startsWith(f.Data + "/Tracks/")) << state.FileName.toStdString();
        else
            EXPECT_FALSE(state.Saved) << object->GetName().toStdString();
    }
    // the user's recording file was not taken over
    EXPECT_NE(TrackList.GetAt(0)->GetFileName(), s.track);
}

TEST(ExportPackage, ExportedAgainEqualsAFreshOne)
{
    Folders f;
    Scene s(f);
    MessagesDouble messages;
    const QString pkg = f.Path("pkg.vlp");
    ASSERT_EQ(ExportPackage(*s.view, pkg), PackageExportResult::Written);
    // the recording goes on between the two
    QFile trk(s.track);
    ASSERT_TRUE(trk.open(QIODevice::Append));
    trk.write("T,16112010,143205,2232500S,04312250W,6.30,045, ,12.40\r\n");
    trk.close();
    messages.QueueAnswer(IDYES);
    ASSERT_EQ(ExportPackage(*s.view, pkg), PackageExportResult::Written);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].buttons, MB_YESNO);
    const auto again = Contents(pkg);
    QDir(pkg).removeRecursively();
    ASSERT_EQ(ExportPackage(*s.view, pkg), PackageExportResult::Written);
    const auto fresh = Contents(pkg);
    EXPECT_EQ(again.keys().size(), fresh.keys().size());
    EXPECT_TRUE(again == fresh);
    // within one export two waypoints of one name still take "R"
    EXPECT_TRUE(fresh.contains("Waypoints/001R.wpt"));
    EXPECT_FALSE(fresh.contains("Waypoints/001RR.wpt"));
    // the track copy holds the records written since the first export
    QFile copy(pkg + "/Tracks/201201_101010.trk");
    QFile source(s.track);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    const QByteArray recorded = source.readAll();
    EXPECT_TRUE(recorded.contains("143205"));
    EXPECT_EQ(copy.readAll(), recorded);

    // declined: the package stays
    messages.QueueAnswer(IDNO);
    EXPECT_EQ(ExportPackage(*s.view, pkg), PackageExportResult::Declined);
    EXPECT_TRUE(Contents(pkg) == fresh);
}

TEST(ExportPackage, AFailedExportTellsAndKeepsTheOldPackage)
{
    Folders f;
    Scene s(f);
    MessagesDouble messages;
    const auto before = FileStates();

    // a file where the package would go
    const QString file = f.Path("file.vlp");
    {
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        in.write("mine");
    }
    EXPECT_EQ(ExportPackage(*s.view, file), PackageExportResult::Failed);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(FilesBelow(f.Path("")).filter("file.vlp"), QStringList{"file.vlp"});
    messages.Clear();

    // a folder that cannot be written
    const QString locked = f.Path("locked");
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // permissions do not stop the superuser: a folder of the process file system does
    const QString readOnly = QFileInfo(locked).isWritable() ? QStringLiteral("/proc/self") : locked;
    EXPECT_EQ(ExportPackage(*s.view, readOnly + "/pkg"), PackageExportResult::Failed);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_TRUE(messages.Questions()[0].text.contains(readOnly + "/pkg.vlp"));
    EXPECT_TRUE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    messages.Clear();

    // files may grow no further than a few hundred bytes: the old package stays byte for byte
    const QString pkg = f.Path("pkg.vlp");
    ASSERT_EQ(ExportPackage(*s.view, pkg), PackageExportResult::Written);
    const auto old = Contents(pkg);
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    messages.QueueAnswer(IDYES);
    const PackageExportResult result = ExportPackage(*s.view, pkg);
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, PackageExportResult::Failed);
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_EQ(messages.Questions()[1].icon, MB_ICONERROR);
    EXPECT_TRUE(messages.Questions()[1].text.contains(pkg + "/")) << messages.Questions()[1].text.toStdString();
    EXPECT_TRUE(Contents(pkg) == old);
    EXPECT_EQ(QDir(f.Path("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter("pkg"),
              QStringList{"pkg.vlp"});
    EXPECT_TRUE(FileStates() == before);
}
