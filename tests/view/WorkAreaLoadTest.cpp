// Work areas read back, the exit save and its reload, recording tracks, and
// the per-chart work areas that follow what each view shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "MessageWindowDouble.h"
#include "ViewFakes.h"
#include "WorkAreaFixture.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "view/ChartWorkAreas.h"
#include "view/Geocanvas.h"
#include "view/WorkAreaFiles.h"

using namespace viewfakes;
using namespace workareatest;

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

// The program's end and its next start: every work area of the auto-load
// folder goes, each window is saved from the last to the first (only the
// first saved with its objects) and copied there; then the lists empty and
// each auto-load work area opens in a window of its own.
std::vector<std::unique_ptr<GeoCanvas>> ExitAndRestart(FakeScene& scene, std::vector<std::unique_ptr<GeoCanvas>> views)
{
    const QString data = WorkAreaDataFolder();
    for (const FoundFile& old : FindFiles(AutoloadFolder() + "/*.wka"))
        DeleteFile(old.path);
    for (int i = static_cast<int>(views.size()) - 1; i >= 0; --i) {
        const bool first = i == static_cast<int>(views.size()) - 1;
        WorkAreaSaveOptions o;
        o.Chart = true;
        o.CopyToAutoload = true;
        o.Waypoints = o.Routes = o.EstimatedPositions = o.Zones = o.Tracks = o.Texts = o.Icons = o.ClearAutoload = first;
        EXPECT_TRUE(views[i]->SaveWorkArea(data + QStringLiteral("/lastSession%1.wka").arg(i), o));
    }
    views.clear();
    EmptyObjectLists();
    std::vector<std::unique_ptr<GeoCanvas>> reopened;
    for (const FoundFile& wka : FindFiles(AutoloadFolder() + "/*.wka")) {
        reopened.push_back(scene.MakeView(400, 300));
        EXPECT_TRUE(reopened.back()->LoadWorkArea(wka.path, false, true));
    }
    return reopened;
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
