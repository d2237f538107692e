// Work areas read back, the exit save and its reload, recording tracks, and
// the per-chart work areas that follow what each view shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "MessageWindowDouble.h"
#include "ViewFakes.h"
#include "WorkAreaFixture.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "view/ChartWorkAreas.h"
#include "view/Geocanvas.h"
#include "objects/WorkAreaFiles.h"
#include "KilledSaves.h"
#include "shell/MainWindowClose.h"
#include "view/ChartWindowLogic.h"

#include <QMap>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace viewfakes;
using namespace workareatest;
using ChartWindow::OpenChartWindowFile;

namespace {

WorkAreaSaveOptions Everything()
{
    WorkAreaSaveOptions o;
    o.Chart = o.Targets = o.Waypoints = o.Routes = o.EstimatedPositions = o.Zones = o.Tracks = o.Texts = o.Icons = true;
    return o;
}

void WriteText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// The main window as its close sees it: chart windows whose views save the
// way the main window saves them; nothing else to stop.
class ClosingWindows final : public MainWindowClosing
{
public:
    explicit ClosingWindows(std::vector<std::unique_ptr<GeoCanvas>>& views) : views_(views) {}

    QStringList told;

    void Log(const QString&) override {}
    GeoCanvas* ActiveView() override { return views_.empty() ? nullptr : views_.back().get(); }
    Nmea* Input() override { return nullptr; }
    bool GarminUsbTicked() const override { return false; }
    const GarminPvtFix* GarminUsbFix() const override { return nullptr; }
    void StopTimers() override {}
    void FreeUtmDialog() override {}
    bool NightVisionOn() const override { return false; }
    void SwitchOffNightVision() override {}
    void StopSharing() override {}
    int ChartWindowCount() const override { return static_cast<int>(views_.size()); }
    bool SaveChartWindow(int index, const QString& file, bool withObjects, StagedFiles& staged) override
    {
        return views_[static_cast<size_t>(index)]->SaveWorkArea(file, ExitSaveOptions(withObjects, &staged));
    }
    void TellUser(const QString& text) override { told << text; }
    void CloseCompanion() override {}
    void FreePlugins() override {}
    void SaveSettings(const QString&) override {}
    void FreeToolWindows() override {}
    void CloseSockets() override {}
    void ClosePorts() override {}
    void CloseAutoPilot() override {}
    void CloseSimulation() override {}
    void StopKernel() override {}
    void DetachRecordings(GeoCanvas&) override { TrackRecorder.Detach(); }
    void DetachBlackBox() override {}

private:
    std::vector<std::unique_ptr<GeoCanvas>>& views_;
};

// The program's end with the box ticked, through the close itself.
void Exit(std::vector<std::unique_ptr<GeoCanvas>>& views, QStringList* told = nullptr)
{
    ClosingWindows windows(views);
    CloseChoices choices;
    choices.ProgramFolder = AppDir();
    choices.DataFolder = WorkAreaDataFolder();
    choices.AutoloadFolder = AutoloadFolder();
    choices.RestoreWorkArea = true;
    RunMainWindowClose(windows, choices);
    if (told)
        *told = windows.told;
}

// The next start: empty lists, then each work area of the auto-load set
// opened in a chart window of its own, as the main window opens them.
std::vector<std::unique_ptr<GeoCanvas>> Start(FakeScene& scene)
{
    EmptyObjectLists();
    std::vector<std::unique_ptr<GeoCanvas>> reopened;
    for (const QString& area : AutoloadWorkAreasAtStart()) {
        reopened.push_back(scene.MakeView(400, 300));
        OpenChartWindowFile(*reopened.back(), area, false);
    }
    return reopened;
}

std::vector<std::unique_ptr<GeoCanvas>> ExitAndRestart(FakeScene& scene, std::vector<std::unique_ptr<GeoCanvas>> views)
{
    QStringList told;
    Exit(views, &told);
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    views.clear();
    return Start(scene);
}

// The data folder's files but the auto-load copies, whose names carry the
// time of each close.
QStringList DataFilesButAutoload(const QString& data)
{
    QStringList files = FilesBelow(data);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QString& f) { return f.startsWith("autoload/", Qt::CaseInsensitive); }),
                files.end());
    return files;
}

// A route out and back: A B C B A over three waypoints of its own.
Route* AddOutAndBackRoute()
{
    WayPoint* a = AddWaypoint("Ida A", -22.5, -43.1);
    WayPoint* b = AddWaypoint("Ida B", -22.6, -43.2);
    WayPoint* c = AddWaypoint("Ida C", -22.7, -43.3);
    auto* route = new Route();
    route->SetName("Vai e volta");
    for (WayPoint* w : {a, b, c, b, a})
        route->AddWaypoint(w);
    RouteList.Append(route);
    return route;
}

Route* RouteNamed(const QString& name)
{
    for (int i = 0; i < RouteList.Count(); ++i)
        if (RouteList.GetAt(i) && RouteList.GetAt(i)->GetName() == name)
            return RouteList.GetAt(i);
    return nullptr;
}

bool PaintOnce(GeoCanvas& view)
{
    QImage image(view.ClientRect().Width(), view.ClientRect().Height(), QImage::Format_RGB32);
    DeviceContext dc(&image);
    return view.Paint(dc, view.ClientRect(), view.ClientRect(), false, false);
}

} // namespace

TEST(WorkAreaLoad, AWorkAreaMovedWithItsSubfoldersGivesEqualObjects)
{
    Folders f;
    FakeScene scene;
    MessageWindowDouble windows;
    FillFixtureObjects(f);
    auto view = scene.MakeView(400, 300);
    const QStringList before = ObjectsSignature();
    QDir().mkpath(f.Path("a"));
    ASSERT_TRUE(view->SaveWorkArea(f.Path("a/w.wka"), Everything()));
    ASSERT_TRUE(QDir().rename(f.Path("a"), f.Path("b")));
    EmptyObjectLists();

    // stored with the other separator: still found
    const QString moved = f.Path("b/w.wka");
    ASSERT_TRUE(view->LoadWorkArea(moved, false, true));
    EXPECT_EQ(ObjectsSignature(), before);
    for (int i = 0; i < ZoneList.Count(); ++i)
        EXPECT_EQ(ZoneList.GetAt(i)->GetWorkArea(), moved);
    for (int i = 0; i < WaypointList.Count(); ++i)
        EXPECT_EQ(WaypointList.GetAt(i)->GetWorkArea(), moved);
    ASSERT_FALSE(windows.Windows().empty());
    EXPECT_EQ(windows.Windows()[0]->caption, "WorkArea");

    // loaded again: nothing is doubled but the targets and routes, which the
    // work area does not test (as a user's second opening would)
    const int zones = ZoneList.Count();
    ASSERT_TRUE(view->LoadWorkArea(moved, false, true));
    EXPECT_EQ(ZoneList.Count(), zones);

    // without the names kept the objects count as not saved, a track gets a
    // file of its own in the data folder
    EmptyObjectLists();
    ASSERT_TRUE(view->LoadWorkArea(moved, true, false));
    EXPECT_EQ(ObjectsSignature(), before);
    EXPECT_TRUE(ZoneList.GetAt(0)->GetFileName().isEmpty());
    ASSERT_EQ(TrackList.Count(), 1);
    EXPECT_EQ(QFileInfo(TrackList.GetAt(0)->GetFileName()).path(), f.Data + "/Tracks");
}

TEST(WorkAreaLoad, WaypointKeysStopAtTheFirstGapAndTooLongValuesAreRefused)
{
    Folders f;
    FakeScene scene;
    auto view = scene.MakeView(400, 300);
    WayPoint a(-23, -43, 2, "A");
    WayPoint c(-24, -44, 2, "C");
    QDir().mkpath(f.Data + "/Waypoints");
    ASSERT_TRUE(a.SaveToFile(f.Data + "/Waypoints/A.wpt"));
    ASSERT_TRUE(c.SaveToFile(f.Data + "/Waypoints/C.wpt"));
    WriteText(f.Data + "/w.wka", "[Waypoints]\r\nWp0=A.wpt\r\nWp2=C.wpt\r\n");
    ASSERT_TRUE(view->LoadWorkArea(f.Data + "/w.wka", false, true));
    ASSERT_EQ(WaypointList.Count(), 1);
    EXPECT_EQ(WaypointList.GetAt(0)->GetName(), "A");

    EmptyObjectLists();
    WriteText(f.Data + "/long.wka", "[Waypoints]\r\nWp0=" + QByteArray(300, 'x') + "\\A.wpt\r\nWp1=C.wpt\r\n");
    ASSERT_TRUE(view->LoadWorkArea(f.Data + "/long.wka", false, true));
    ASSERT_EQ(WaypointList.Count(), 1);
    EXPECT_EQ(WaypointList.GetAt(0)->GetName(), "C");
}

TEST(WorkAreaLoad, ARecordingTrackComesBackRecordingUnlessARecordingRuns)
{
    Folders f;
    FakeScene scene;
    MessageWindowDouble windows;
    auto view = scene.MakeView(400, 300);
    auto* recording = new Track(f.Data + "/Tracks/rec.trk");
    recording->SetTimeInterval(30);
    recording->SetCourseDelta(7);
    recording->SetDistanceDelta(0.25);
    recording->SetAndLogic(true);
    TrackList.Append(recording);
    TrackRecorder.Attach(recording);
    WorkAreaSaveOptions o;
    o.Tracks = true;
    ASSERT_TRUE(view->SaveWorkArea(f.Path("w.wka"), o));
    TrackRecorder.Detach();
    EmptyObjectLists();

    // a recording runs: it goes on, and the track comes in to be seen only
    auto* running = new Track(f.Data + "/Tracks/running.trk");
    TrackList.Append(running);
    TrackRecorder.Attach(running);
    ASSERT_TRUE(view->LoadWorkArea(f.Path("w.wka"), false, true));
    EXPECT_EQ(TrackRecorder.AttachedTrack(), running);
    ASSERT_EQ(TrackList.Count(), 2);
    EXPECT_FALSE(TrackList.GetAt(1)->IsActive());
    ASSERT_FALSE(windows.Windows().empty());
    EXPECT_TRUE(windows.Windows().back()->history.join('\n').contains("sem gravar"))
        << windows.Windows().back()->history.join('\n').toStdString();
    EmptyObjectLists();

    // none runs: it records again by its saved rules, after other tracks
    auto* other = new Track();
    TrackList.Append(other);
    ASSERT_TRUE(view->LoadWorkArea(f.Path("w.wka"), false, true));
    Track* back = TrackRecorder.AttachedTrack();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, other);
    EXPECT_EQ(back->TimeInterval(), 30);
    EXPECT_EQ(back->CourseDelta(), 7);
    EXPECT_DOUBLE_EQ(back->DistanceDelta(), 0.25);
    EXPECT_TRUE(back->IsAndLogic());
}

TEST(WorkAreaLoad, TheChartIsOpenedZoomedAndCentredOnlyByAPositiveFactor)
{
    Folders f;
    FakeScene scene;
    scene.atlas.Add(AreaChart("charts/ABC.kap", -22, -44, -24, -42, 4000, 4000));
    auto view = scene.MakeView(400, 300);
    struct Case {
        const char* zoom;
        double resampling;
    } cases[] = {{"2.000000", 2.0}, {"0", 1.0}, {"-3", 1.0}, {"nan", 1.0}, {"", 1.0}};
    for (const Case& c : cases) {
        WriteText(f.Data + "/c.wka", QByteArray("[Chart]\r\nFileName=charts\\ABC.kap\r\nLatitude=-23.100000\r\n"
                                                "Longitude=-43.200000\r\nZoomFactor=")
                                         + c.zoom + "\r\n");
        ASSERT_TRUE(view->OpenWorldGrid(false));
        ASSERT_TRUE(view->LoadWorkArea(f.Data + "/c.wka", true, true));
        ASSERT_NE(view->CurrentChart(), nullptr) << c.zoom;
        EXPECT_EQ(view->CurrentChart()->GetChartId(), "ABC");
        EXPECT_DOUBLE_EQ(view->Resampling(), c.resampling) << c.zoom;
        ViewChartState state;
        ASSERT_TRUE(view->ChartState(state));
        EXPECT_NEAR(state.Latitude, -23.1, 0.01);
        EXPECT_NEAR(state.Longitude, -43.2, 0.01);
    }
}

TEST(WorkAreaExit, TwoWindowsSavedAndReloadedTwiceGiveTheSameObjects)
{
    Folders f;
    FakeScene scene;
    scene.atlas.Add(AreaChart("charts/ABC.kap", -22, -44, -24, -42, 4000, 4000));
    scene.atlas.Add(AreaChart("charts/DEF.kap", -20, -40, -21, -39, 4000, 4000));
    FillFixtureObjects(f);
    const QStringList objects = ObjectsSignature();
    std::vector<std::unique_ptr<GeoCanvas>> views;
    views.push_back(scene.MakeView(400, 300));
    views.push_back(scene.MakeView(400, 300));
    ASSERT_TRUE(views[0]->OpenChart("charts/ABC.kap", false));
    ASSERT_TRUE(views[0]->CenterOn(-23, -43));
    ASSERT_TRUE(views[1]->OpenChart("charts/DEF.kap", false));
    ASSERT_TRUE(views[1]->CenterOn(-20.5, -39.5));
    QStringList expected = objects;
    // targets stay out of the last session
    expected.erase(std::remove_if(expected.begin(), expected.end(), [](const QString& s) { return s.startsWith("trg"); }),
                   expected.end());
    for (int round = 0; round < 2; ++round) {
        views = ExitAndRestart(scene, std::move(views));
        ASSERT_EQ(views.size(), 2u);
        EXPECT_EQ(ObjectsSignature(), expected) << round;
        QStringList charts;
        for (auto& v : views)
            charts.append(v->CurrentChart() ? v->CurrentChart()->GetChartId() : QString());
        charts.sort();
        EXPECT_EQ(charts, QStringList({"ABC", "DEF"})) << round;
    }
    EXPECT_EQ(FindFiles(AutoloadFolder() + "/*.wka").size(), 2);
}

TEST(WorkAreaExit, AWorldGridWindowExitsCleanly)
{
    Folders f;
    FakeScene scene;
    AddWaypoint("A", -23, -43);
    std::vector<std::unique_ptr<GeoCanvas>> views;
    views.push_back(scene.MakeView(400, 300));
    views = ExitAndRestart(scene, std::move(views));
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(WaypointList.Count(), 1);
    EXPECT_EQ(views[0]->CurrentChart(), nullptr);
}

TEST(WorkAreaExit, TwentyRestartsKeepEveryFileObjectAndLeg)
{
    Folders f;
    FakeScene scene;
    scene.atlas.Add(AreaChart("charts/ABC.kap", -22, -44, -24, -42, 4000, 4000));
    FillFixtureObjects(f);
    AddOutAndBackRoute();
    // a zone brought in without a file of its own (as a shapefile's are)
    ZoneList.Append(new Zone(10, "Importada", {GeoPoint(-22.9, -43), GeoPoint(-22.95, -43), GeoPoint(-22.95, -43.1)},
                             0xff, 0, 1, true, false, false, 128, false, false, false));
    ASSERT_FALSE(ZoneList.GetAt(1)->IsSaved());
    // a track being recorded, in the data folder as the recorder makes them
    QFile records(f.Data + "/Tracks/gravando.trk");
    ASSERT_TRUE(records.open(QIODevice::WriteOnly));
    records.write("T,16112010,143005,2230500S,04310250W,6.30,045, ,12.40\r\n"
                  "T,16112010,143105,2231500S,04311250W,6.30,045, ,12.40\r\n");
    records.close();
    auto* recording = new Track();
    ASSERT_TRUE(recording->LoadFromFile(records.fileName()));
    TrackList.Append(recording);
    TrackRecorder.Attach(recording);

    QStringList expected = ObjectsSignature();
    expected.erase(std::remove_if(expected.begin(), expected.end(), [](const QString& s) { return s.startsWith("trg"); }),
                   expected.end());
    std::vector<std::unique_ptr<GeoCanvas>> views;
    views.push_back(scene.MakeView(400, 300));
    views.push_back(scene.MakeView(400, 300));
    ASSERT_TRUE(views[0]->OpenChart("charts/ABC.kap", false));
    QStringList firstFiles;
    for (int cycle = 0; cycle < 20; ++cycle) {
        SCOPED_TRACE(cycle);
        views = ExitAndRestart(scene, std::move(views));
        ASSERT_EQ(views.size(), 2u);
        EXPECT_EQ(ObjectsSignature(), expected);
        const QStringList files = DataFilesButAutoload(f.Data);
        if (cycle == 0)
            firstFiles = files;
        EXPECT_EQ(files, firstFiles);
        EXPECT_EQ(FindFiles(AutoloadFolder() + "/*.wka").size(), 2);
        // the route's visits are its waypoints' objects, each waypoint once in the list
        Route* route = RouteNamed("Vai e volta");
        ASSERT_NE(route, nullptr);
        ASSERT_EQ(route->WaypointCount(), 5);
        EXPECT_EQ(route->WaypointAt(0), route->WaypointAt(4));
        EXPECT_EQ(route->WaypointAt(1), route->WaypointAt(3));
        EXPECT_EQ(WaypointList.Count(), 6);
        // every object read keeps its file, and counts as saved
        for (int i = 0; i < WaypointList.Count(); ++i)
            EXPECT_TRUE(WaypointList.GetAt(i)->IsSaved() && !WaypointList.GetAt(i)->GetFileName().isEmpty());
        for (int i = 0; i < ZoneList.Count(); ++i)
            EXPECT_TRUE(ZoneList.GetAt(i)->IsSaved() && !ZoneList.GetAt(i)->GetFileName().isEmpty());
        // the recording goes on in its own file
        ASSERT_NE(TrackRecorder.AttachedTrack(), nullptr);
        EXPECT_EQ(QFileInfo(TrackRecorder.AttachedTrack()->GetFileName()).fileName(), "gravando.trk");
    }
    // one file per object: the fixture's two waypoints of one name and nothing else with an R
    EXPECT_EQ(firstFiles.filter(QRegularExpression("R\\.")), QStringList({"Waypoints/001R.wpt"}));

    // a waypoint moved is one move for both visits, and stays so
    Route* route = RouteNamed("Vai e volta");
    ASSERT_NE(route, nullptr);
    route->WaypointAt(1)->SetPosition(-22.61, -43.21);
    views = ExitAndRestart(scene, std::move(views));
    route = RouteNamed("Vai e volta");
    ASSERT_NE(route, nullptr);
    double lat1 = 0, lon1 = 0, lat3 = 0, lon3 = 0;
    ASSERT_TRUE(route->GetPoint(1, lat1, lon1) && route->GetPoint(3, lat3, lon3));
    EXPECT_NEAR(lat1, -22.61, 1e-6);
    EXPECT_NEAR(lat3, -22.61, 1e-6);
    EXPECT_EQ(DataFilesButAutoload(f.Data), firstFiles);
}

TEST(WorkAreaExit, OpenedAgainAndSavedOverItselfRewritesTheSameFiles)
{
    Folders f;
    FakeScene scene;
    FillFixtureObjects(f);
    AddOutAndBackRoute();
    auto view = scene.MakeView(400, 300);
    // targets left out: a target is written to a new file at every save
    const WorkAreaSaveOptions all = ExitSaveOptions(true);
    const QString area = f.Data + "/minha.wka";
    ASSERT_TRUE(view->SaveWorkArea(area, all));
    const QStringList files = FilesBelow(f.Data);
    for (int round = 0; round < 3; ++round) {
        // "Abrir área de trabalho" into a new window, then saved over itself
        EmptyObjectLists();
        auto window = scene.MakeView(400, 300);
        OpenChartWindowFile(*window, area, true);
        ASSERT_TRUE(window->SaveWorkArea(area, all));
        EXPECT_EQ(FilesBelow(f.Data), files) << round;
    }
}

// Objects read from files of names their own would not give (an estimated
// position has no name at all) are saved back into those files: the dialog's
// save over the work area and the close alike write no new file and leave
// none behind.
TEST(WorkAreaExit, EveryObjectKeepsItsOwnFileAcrossSaves)
{
    Folders f;
    FakeScene scene;
    FillFixtureObjects(f);
    AddOutAndBackRoute();
    QMap<QString, QString> sections;
    const auto keep = [&](GeoObject* object, const char* section, const QString& key, const QString& file) {
        QDir().mkpath(QFileInfo(f.Data + "/" + file).path());
        ASSERT_TRUE(object->SaveToFile(f.Data + "/" + file)) << file.toStdString();
        sections[QLatin1String(section)] += QStringLiteral("%1=%2\r\n").arg(key, f.Data + "/" + file);
    };
    // waypoints before the routes that name their files
    for (int i = 0; i < WaypointList.Count(); ++i)
        keep(WaypointList.GetAt(i), "Waypoints", QStringLiteral("Wp%1").arg(i), QStringLiteral("Waypoints/ponto %1.wpt").arg(i));
    for (int i = 0; i < RouteList.Count(); ++i)
        keep(RouteList.GetAt(i), "Routes", QStringLiteral("Rt%1").arg(i), QStringLiteral("Waypoints/rota %1.rte").arg(i));
    keep(EstimatedPositionList.GetAt(0), "EPos", "Ep0", "Epos/PE.epo");
    keep(ZoneList.GetAt(0), "Areas", "Area0", "Areas/minha area.zon");
    keep(TextList.Get(0), "Anotas", "Anota0", "Texts/meu texto.ant");
    keep(IconList.GetAt(0), "Icones", "ICN0", "Icones/meu icone.icn");
    keep(TargetList.Get(0), "Targets", "Trg0", "Targets/meu alvo.trg");
    sections["Tracks"] = QStringLiteral("Track0=%1\r\n").arg(TrackList.GetAt(0)->GetFileName());
    QString area;
    for (auto section = sections.begin(); section != sections.end(); ++section)
        area += QStringLiteral("[%1]\r\n").arg(section.key()) + section.value();
    const QString path = f.Data + "/minha.wka";
    WriteText(path, area.toUtf8());
    const QStringList signature = ObjectsSignature();
    const QStringList files = FilesBelow(f.Data);
    const QMap<QString, QString> kinds {{"Waypoints", "Wp"}, {"Routes", "Rt"}, {"EPos", "Ep"}, {"Areas", "Area"},
                                        {"Anotas", "Anota"}, {"Icones", "ICN"}, {"Targets", "Trg"}, {"Tracks", "Track"}};
    const auto named = [&](const QString& workArea) {
        QStringList values;
        for (auto kind = kinds.begin(); kind != kinds.end(); ++kind)
            for (int i = 0; i < 10; ++i)
                if (const QString v = GetPrivateProfileString(kind.key(), kind.value() + QString::number(i), QString(),
                                                              256, workArea);
                    !v.isEmpty())
                    values << QFileInfo(v).fileName();
        values.sort();
        return values;
    };
    const QStringList ownFiles = named(path);
    ASSERT_EQ(ownFiles.size(), WaypointList.Count() + RouteList.Count() + 6);

    // opened and saved over itself, every kind ticked
    EmptyObjectLists();
    auto window = scene.MakeView(400, 300);
    OpenChartWindowFile(*window, path, true);
    ASSERT_EQ(ObjectsSignature(), signature);
    ASSERT_TRUE(window->SaveWorkArea(path, Everything()));
    ForgetProfileFile(path);
    EXPECT_EQ(FilesBelow(f.Data), files);
    EXPECT_EQ(named(path), ownFiles);

    // and at the close, which names them in the work areas of the next start
    std::vector<std::unique_ptr<GeoCanvas>> views;
    views.push_back(std::move(window));
    QStringList told;
    Exit(views, &told);
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    QStringList after = DataFilesButAutoload(f.Data);
    after.removeAll("lastSession0.wka");
    EXPECT_EQ(after, files);
    QStringList atClose = named(f.Data + "/lastSession0.wka");
    // the close leaves the targets out
    QStringList expected = ownFiles;
    expected.removeAll("meu alvo.trg");
    EXPECT_EQ(atClose, expected);
}

namespace {

// Two chart windows over the fixture's objects and a route out and back,
// whose waypoint "Ida A" a test moves between closes. Objects compare
// without the targets: a target is written to a new file at every save.
struct WorkAreaExitTwoWindows : ::testing::Test {
    WorkAreaExitTwoWindows()
    {
        FillFixtureObjects(f);
        AddOutAndBackRoute();
        views.push_back(scene.MakeView(400, 300));
        views.push_back(scene.MakeView(400, 300));
    }
    // the waypoint is looked up each time: a start replaces every object
    static void MoveIdaA(const GeoPoint& p)
    {
        for (int i = 0; i < WaypointList.Count(); ++i)
            if (WaypointList.GetAt(i)->GetName() == "Ida A")
                WaypointList.GetAt(i)->SetPositionPoint(p);
    }
    static QStringList Signature()
    {
        QStringList objects = ObjectsSignature();
        objects.erase(std::remove_if(objects.begin(), objects.end(), [](const QString& s) { return s.startsWith("trg"); }),
                      objects.end());
        return objects;
    }

    Folders f;
    FakeScene scene;
    std::vector<std::unique_ptr<GeoCanvas>> views;
};

} // namespace

TEST_F(WorkAreaExitTwoWindows, KilledWhileSavingTheNextStartFindsTheOldOrTheNewObjects)
{
    const auto signature = [] { return Signature().join('\n').toUtf8(); };
    const GeoPoint before(-23.0, -43.1), after(-23.5, -43.6);
    MoveIdaA(after);
    const QByteArray newState = "2 windows\n" + signature();
    MoveIdaA(before);
    const QByteArray oldState = "2 windows\n" + signature();
    Exit(views);
    const auto saveNew = [&] {
        MoveIdaA(after);
        Exit(views);
    };
    const auto saveOld = [&] {
        MoveIdaA(before);
        Exit(views);
    };
    // what the next start opens
    const auto nextStart = [&] {
        const auto reopened = Start(scene);
        return QByteArray::number(static_cast<int>(reopened.size())) + " windows\n" + signature();
    };
    testsupport::ExpectKilledSavesLeaveOldOrNewState(nextStart, saveNew, saveOld, oldState, newState, 20,
                                                     500, 20000);
}

namespace {

// Every file below a folder and its bytes.
QMap<QString, QByteArray> FileBytes(const QString& folder)
{
    QMap<QString, QByteArray> bytes;
    for (const QString& name : FilesBelow(folder)) {
        QFile file(folder + "/" + name);
        if (file.open(QIODevice::ReadOnly))
            bytes.insert(name, file.readAll());
    }
    return bytes;
}

// The program's close in a child process, after room (run there first)
// made its disk as full as the test wants; false from room: the child ends
// with 77, as the test is skipped. What the user was told.
QStringList ExitInAChild(std::vector<std::unique_ptr<GeoCanvas>>& views, const std::function<bool()>& room,
                         bool* skipped = nullptr)
{
    int pipe[2];
    if (::pipe(pipe) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (!room())
            ::_exit(77);
        QStringList told;
        Exit(views, &told);
        // a message may hold lines of its own
        const QByteArray text = told.join(QChar(0x1e)).toUtf8();
        const bool sent = ::write(pipe[1], text.constData(), static_cast<size_t>(text.size())) == text.size();
        ::_exit(sent ? 0 : 3);
    }
    ::close(pipe[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    ::close(pipe[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    const bool skip = WIFEXITED(status) && WEXITSTATUS(status) == 77;
    if (skipped)
        *skipped = skip;
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || (skipped && skip))) << status;
    return text.isEmpty() ? QStringList() : QString::fromUtf8(text).split(QChar(0x1e));
}

// The close whose files may not grow beyond limit bytes, as on a disk with
// that much room left: its writes fail with EFBIG (the signal that would end
// it is ignored).
QStringList ExitOnAFullDisk(std::vector<std::unique_ptr<GeoCanvas>>& views, rlim_t limit)
{
    return ExitInAChild(views, [limit] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit room {};
        ::getrlimit(RLIMIT_FSIZE, &room);
        room.rlim_cur = limit;
        return ::setrlimit(RLIMIT_FSIZE, &room) == 0;
    });
}

// The close on a small file system of its own mounted over the data folder
// (a mount only the child sees) and filled to its last byte: every write
// fails as on a full disk (ENOSPC). skipped when no such file system could
// be mounted here.
QStringList ExitOnAFullFileSystem(std::vector<std::unique_ptr<GeoCanvas>>& views, const QString& data, bool& skipped)
{
    return ExitInAChild(
        views,
        [&data] {
            const QByteArray where = QFile::encodeName(data);
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=256k") != 0)
                return false;
            const int filler = ::open((where + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (filler < 0)
                return false;
            static const char block[4096] = {};
            while (::write(filler, block, sizeof block) > 0) {
            }
            const bool full = errno == ENOSPC;
            ::close(filler);
            return full;
        },
        &skipped);
}

// The names of a folder's files but the auto-load copies, whose names carry
// the time of each close.
QStringList NamesButAutoload(const QMap<QString, QByteArray>& files)
{
    QStringList names = files.keys();
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& f) { return f.startsWith("autoload/", Qt::CaseInsensitive); }),
                names.end());
    return names;
}

} // namespace

TEST_F(WorkAreaExitTwoWindows, OnAFullDiskTheLastSavedStateStaysWholeAndTheUserIsTold)
{
    // the last good state, saved by a close with room enough
    QStringList told;
    Exit(views, &told);
    ASSERT_TRUE(told.isEmpty());
    const QStringList oldState = Signature();
    const QMap<QString, QByteArray> before = FileBytes(f.Data);
    ASSERT_EQ(FindFiles(AutoloadFolder() + "/*").size(), 2);
    // then a waypoint moved, one added and a zone of many points: a file
    // larger than the work areas and the other objects' files
    MoveIdaA(GeoPoint(-23.5, -43.6));
    AddWaypoint("Nova", -23.55, -43.65);
    std::vector<GeoPoint> outline;
    for (int i = 0; i < 400; ++i)
        outline.emplace_back(-23.6 - 0.001 * i, -43.7 + 0.0005 * (i % 2));
    ZoneList.Append(new Zone(10, "Costa", outline, 0xff, 0, 1, true, false, false, 128, false, false, false));
    const QStringList newState = Signature();
    ASSERT_NE(newState, oldState);
    const QByteArray idaA = before.value("Waypoints/Ida A.wpt");
    ASSERT_FALSE(idaA.isEmpty());

    // room for no byte; room for every file but the zone's (the close writes
    // the waypoints, the route and more in full before the zone fails); room
    // for all
    struct Room {
        const char* Name;
        rlim_t Limit;
    };
    const rlim_t allButTheZone = static_cast<rlim_t>(before.value("lastSession1.wka").size() + 1024);
    for (const Room& room : {Room {"nothing written", 0}, Room {"part-way", allButTheZone}}) {
        SCOPED_TRACE(room.Name);
        told = ExitOnAFullDisk(views, room.Limit);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(QString::fromUtf8("não pôde ser gravada"))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains("lastSession")) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QString::fromUtf8("área Costa (Costa.zon): arquivo grande demais")))
            << told[0].toStdString();

        // every file as the last good close left it, and nothing beside them
        const QMap<QString, QByteArray> after = FileBytes(f.Data);
        EXPECT_EQ(after.keys(), before.keys());
        for (auto file = before.begin(); file != before.end(); ++file)
            EXPECT_EQ(QString::fromUtf8(after.value(file.key())), QString::fromUtf8(file.value()))
                << file.key().toStdString();
    }

    // the next start opens the last good state
    views.clear();
    views = Start(scene);
    EXPECT_EQ(views.size(), 2u);
    EXPECT_EQ(Signature(), oldState);

    // with room for all, the same close writes everything and leaves nothing over
    MoveIdaA(GeoPoint(-23.5, -43.6));
    AddWaypoint("Nova", -23.55, -43.65);
    ZoneList.Append(new Zone(10, "Costa", outline, 0xff, 0, 1, true, false, false, 128, false, false, false));
    ASSERT_EQ(Signature(), newState);
    told = ExitOnAFullDisk(views, 64 << 20);
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    const QMap<QString, QByteArray> after = FileBytes(f.Data);
    QStringList written = NamesButAutoload(before) + QStringList({"Areas/Costa.zon", "Waypoints/Nova.wpt"});
    written.sort();
    EXPECT_EQ(NamesButAutoload(after), written);
    EXPECT_NE(after.value("Waypoints/Ida A.wpt"), idaA);
    EXPECT_EQ(FindFiles(AutoloadFolder() + "/*").size(), 2);
    views.clear();
    views = Start(scene);
    EXPECT_EQ(views.size(), 2u);
    EXPECT_EQ(Signature(), newState);
}

// On a full file system the close tells which objects were not saved and
// why, each by its kind and name.
TEST_F(WorkAreaExitTwoWindows, OnAFullFileSystemTheCloseNamesEachObjectNotSavedAndWhy)
{
    QStringList told;
    Exit(views, &told);
    ASSERT_TRUE(told.isEmpty());
    bool skipped = false;
    told = ExitOnAFullFileSystem(views, f.Data, skipped);
    if (skipped)
        GTEST_SKIP() << "no file system of its own could be mounted here";
    ASSERT_EQ(told.size(), 1);
    const QString text = told[0];
    EXPECT_TRUE(text.contains(QString::fromUtf8("não pôde ser gravada"))) << text.toStdString();
    for (const char* line : {"waypoint Ida A (Ida A.wpt): sem espaço no disco",
                             "waypoint 001 (001.wpt): sem espaço no disco",
                             "waypoint 001 (001R.wpt): sem espaço no disco",
                             "rota Vai e volta (Vai e volta.rte): sem espaço no disco",
                             "rota Canal (Canal.rte): sem espaço no disco", "texto Fundeadouro (Fundeadouro.ant): sem espaço no disco",
                             "ícone Farol (Farol.icn): sem espaço no disco",
                             "lastSession0.wka: sem espaço no disco", "lastSession1.wka: sem espaço no disco"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8("posição estimada \\(.*\\.epo\\): sem espaço no disco"))))
        << text.toStdString();
    // the close goes on: the next start opens the last saved state
    views.clear();
    views = Start(scene);
    EXPECT_EQ(views.size(), 2u);
}

struct PerChart : ::testing::Test {
    PerChart()
    {
        scene.services.WorkAreas = &areas;
        scene.atlas.Add(AreaChart("charts/ABC.kap", -22, -44, -24, -42, 4000, 4000));
        scene.atlas.Add(AreaChart("charts/DEF.kap", -20, -40, -21, -39, 4000, 4000));
        // the per-chart work area of ABC: a zone, and a chart it must not open
        Zone zone(10, "Z", {GeoPoint(-23, -43), GeoPoint(-23.1, -43), GeoPoint(-23.1, -43.2)}, 0xff, 0, 1, true, false,
                  false, 128, false, false, false);
        QDir().mkpath(f.Data + "/Areas");
        EXPECT_TRUE(zone.SaveToFile(f.Data + "/Areas/Z.zon"));
        QDir().mkpath(f.Data + "/Targets");
        Target target("T1", "00", QString(), QString(), -23, -43, 0, 0, 10, 1, 'N');
        EXPECT_TRUE(target.SaveToFile(f.Data + "/Targets/T1.trg"));
        WriteText(f.Data + "/h_abc.WKA", "[Targets]\r\nTrg0=T1.trg\r\n[Areas]\r\nArea0=Z.zon\r\n[Chart]\r\nFileName=charts/DEF.kap\r\n"
                                         "Latitude=-20.5\r\nLongitude=-39.5\r\nZoomFactor=3\r\n");
    }
    std::unique_ptr<GeoCanvas> View(const char* chart)
    {
        auto view = scene.MakeView(400, 300);
        EXPECT_TRUE(view->OpenChart(chart, false));
        return view;
    }
    Folders f;
    FakeScene scene;
    ChartWorkAreas areas;
};

TEST_F(PerChart, LoadedAfterThePaintWhileAViewShowsTheChart)
{
    auto a = View("charts/ABC.kap");
    auto b = View("charts/DEF.kap");
    Settings.AutoChart = true;
    ASSERT_TRUE(PaintOnce(*a));
    // nothing inside the paint
    EXPECT_EQ(ZoneList.Count(), 0);
    EXPECT_EQ(areas.RunQueued(), 1);
    ASSERT_EQ(ZoneList.Count(), 1);
    EXPECT_EQ(TargetList.Count(), 1);
    // the work area's chart is not opened and the options stay
    EXPECT_EQ(a->CurrentChart()->GetChartId(), "ABC");
    EXPECT_DOUBLE_EQ(a->Resampling(), 1.0);
    EXPECT_TRUE(Settings.AutoChart);

    // a window on another chart leaves it loaded, painting as often as it may
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PaintOnce(*b));
        areas.RunQueued();
        ASSERT_TRUE(PaintOnce(*a));
        areas.RunQueued();
    }
    EXPECT_EQ(ZoneList.Count(), 1);
    // a print band queues nothing
    QImage band(400, 300, QImage::Format_RGB32);
    DeviceContext dc(&band);
    a->Paint(dc, a->ClientRect(), a->ClientRect(), false, true);
    EXPECT_FALSE(areas.HasQueued());

    // once no view shows it, it goes
    ASSERT_TRUE(a->OpenChart("charts/DEF.kap", false));
    ASSERT_TRUE(PaintOnce(*a));
    EXPECT_EQ(ZoneList.Count(), 1);
    areas.RunQueued();
    EXPECT_EQ(ZoneList.Count(), 0);
    EXPECT_TRUE(areas.Entries().empty());
    // its targets stay
    EXPECT_EQ(TargetList.Count(), 1);
}

TEST_F(PerChart, AClosingViewReleasesOnlyItsOwn)
{
    auto a = View("charts/ABC.kap");
    auto b = View("charts/ABC.kap");
    ASSERT_TRUE(PaintOnce(*a));
    ASSERT_TRUE(PaintOnce(*b));
    areas.RunQueued();
    ASSERT_EQ(ZoneList.Count(), 1);
    ASSERT_EQ(areas.Entries().size(), 1u);
    EXPECT_EQ(areas.Entries()[0].ShownBy.size(), 2u);
    // closed with a sync still queued: the queue forgets it
    ASSERT_TRUE(PaintOnce(*a));
    a.reset();
    EXPECT_EQ(areas.RunQueued(), 0);
    EXPECT_EQ(ZoneList.Count(), 1);
    b.reset();
    EXPECT_EQ(ZoneList.Count(), 0);
    EXPECT_TRUE(areas.Entries().empty());
}

TEST_F(PerChart, TheEventLoopRunsTheQueuedSync)
{
    auto a = View("charts/ABC.kap");
    ASSERT_TRUE(PaintOnce(*a));
    EXPECT_TRUE(areas.HasQueued());
    QCoreApplication::processEvents();
    EXPECT_FALSE(areas.HasQueued());
    EXPECT_EQ(ZoneList.Count(), 1);
}

TEST_F(PerChart, FollowsTheChartsOfTheQuiltSlots)
{
    auto view = scene.MakeView(400, 300);
    ASSERT_TRUE(view->QuiltOn());
    Counters counters;
    auto show = [&](std::initializer_list<const char*> paths) {
        view->ClearQuiltSlots();
        for (const char* path : paths) {
            const ChartSpec& spec = scene.factory.Files.at(path);
            view->AddQuiltSlot(path, std::make_shared<FakeChart>(spec, &counters),
                               GeoBounds{spec.West, spec.North, spec.East, spec.South});
        }
        view->NoteShownCharts();
        return view->SyncChartWorkAreas();
    };
    EXPECT_TRUE(show({"charts/DEF.kap", "charts/ABC.kap"}));
    EXPECT_EQ(ZoneList.Count(), 1);
    EXPECT_FALSE(show({"charts/ABC.kap"}));
    EXPECT_EQ(ZoneList.Count(), 1);
    // scrolled out of the quilt: gone at the next sync
    EXPECT_TRUE(show({"charts/DEF.kap"}));
    EXPECT_EQ(ZoneList.Count(), 0);
}
