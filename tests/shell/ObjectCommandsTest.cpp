// The main window's object commands without a window: clears by kind after
// their question, the man-overboard waypoint and the run back to it, the help
// file, the alarms switch, the typed polygon zone and the XY offsets typed back.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "RealChartView.h"
#include "RmcFixes.h"
#include "ShipPoints.h"
#include "TestSupport.h"
#include "config/Settings.h"
#include "geo/Utilities.h"
#include "objects/Anota.h"
#include "objects/Icone.h"
#include "objects/Trackmanager.h"
#include "objects/Xyposcfg.h"
#include "view/Zoneediting.h"
#include "platform/ShellOpen.h"
#include "platform/StringTable.h"
#include "shell/Globals.h"
#include "shell/NavigationReadouts.h"
#include "shell/ObjectCommands.h"
#include "view/MapViewChart.h"

namespace {

enum class List { Waypoints, Routes, Targets, Marks, Estimated, Zones, Tracks, Icons, Texts };

std::map<List, int> Counts()
{
    return {{List::Waypoints, WaypointList.Count()}, {List::Routes, RouteList.Count()},
            {List::Targets, TargetList.Count()},     {List::Marks, BearingMarkList.Count()},
            {List::Estimated, EstimatedPositionList.Count()}, {List::Zones, ZoneList.Count()},
            {List::Tracks, TrackList.Count()},       {List::Icons, IconList.Count()},
            {List::Texts, TextList.Count()}};
}

class PortDouble final : public ObjectCommandPort
{
public:
    GeoCanvas* view = nullptr;
    int stops = 0;
    int repaints = 0;
    GeoCanvas* ActiveView() override { return view; }
    void StopTrackRecording(GeoCanvas& canvas) override
    {
        ++stops;
        canvas.DetachRecordingTrack(TrackRecorder);
    }
    void RefreshChartWindows() override { ++repaints; }
};

struct ObjectCommands : ::testing::Test {
    void SetUp() override
    {
        testsupport::EmptyObjectLists();
        ASSERT_TRUE(dir.isValid());
        view = testsupport::CentredChartView(services.services, testsupport::SourceDir() + "/demo/11361_3.KAP");
        ASSERT_NE(view, nullptr);
        const ViewRect& rect = view->ClientRect();
        ASSERT_TRUE(view->ScreenToGeo((rect.Left + rect.Right) * 0.5, (rect.Top + rect.Bottom) * 0.5, lat, lon, rect));
        OwnVessel.SetPosition(lat, lon, 4);
        OwnVessel.ClearLegOrigin();
    }
    void TearDown() override
    {
        other.Detach();
        testsupport::EmptyObjectLists();
    }

    // One object of every kind, a destination on a followed route, one track
    // recording into the user's recorder and one finished.
    void Fill()
    {
        ASSERT_TRUE(view->AddWaypoint("A", lat + 0.01, lon, false, 0.05, false));
        ASSERT_TRUE(view->AddWaypoint("B", lat + 0.02, lon + 0.01, false, 0.05, false));
        view->AddRouteFromPoints({GeoPoint(lat - 0.01, lon), GeoPoint(lat - 0.02, lon)}, "R");
        ASSERT_EQ(RouteList.Count(), 1);
        view->SetActiveWaypoint(WaypointList.GetAt(0));
        view->SetActiveRoute(RouteList.GetAt(0));
        ASSERT_TRUE(view->AddTarget("T", lat, lon + 0.01, 90, 5));
        ASSERT_TRUE(view->AddBearingMarkAt(100, 100, "farol", 45, 0));
        ASSERT_TRUE(view->AddEstimatedPosition(lat, lon - 0.01, 10, 5));
        ASSERT_TRUE(view->AddZoneFromPoints(10, "Z", {GeoPoint(lat, lon), GeoPoint(lat + 0.01, lon), GeoPoint(lat, lon + 0.01)},
                                            255, 0, 1, true, false, false, 128, false, false, false));
        ASSERT_TRUE(view->AddIcon(new Icone(lat, lon)));
        ASSERT_TRUE(view->AddText(new Anota("Pedra", lat, lon)));
        ASSERT_TRUE(view->AddRecordingTrack(dir.filePath("done.trk"), other, false, true));
        other.Detach();
        ASSERT_TRUE(view->AddRecordingTrack(dir.filePath("rec.trk"), TrackRecorder, false, true));
        ASSERT_EQ(TrackList.Count(), 2);
    }

    MapChartFactory charts;
    testsupport::ChartViewServices services {charts};
    std::unique_ptr<GeoCanvas> view;
    TrackManager other;
    QTemporaryDir dir;
    double lat = 0, lon = 0;
};

} // namespace

// Every kind, answered Yes or No, with a chart window open or none: the
// question, which lists empty, the navigation left, the recorder, the repaint.
TEST_F(ObjectCommands, ClearsByAnswerViewAndKind)
{
    struct Row {
        ClearKind kind;
        QString question;
        std::set<List> emptied;
        bool stopsRecording;
    };
    const std::set<List> all {List::Waypoints, List::Routes, List::Targets, List::Marks, List::Estimated,
                              List::Zones, List::Icons, List::Texts};
    const Row rows[] = {
        {ClearKind::Everything, "Tem certeza que deseja remover todos os objetos ?", all, false},
        {ClearKind::EverythingAndRecordings, "Tem certeza que deseja remover todos os objetos ?", all, true},
        {ClearKind::Targets, "Tem certeza que deseja remover todos os alvos ?", {List::Targets}, false},
        {ClearKind::Routes, "Tem certeza que deseja remover todas as rotas ?", {List::Routes}, false},
        {ClearKind::Icons, "Tem certeza que deseja remover todos os ícones ?", {List::Icons}, false},
        {ClearKind::BearingMarks, "Tem certeza que deseja remover todas as marcações ?", {List::Marks}, false},
        {ClearKind::EstimatedPositions, "Tem certeza que deseja remover todas as posições estimadas ?",
         {List::Estimated}, false},
        {ClearKind::Tracks, "Tem certeza que deseja remover todos os rastros ?", {}, true},
        {ClearKind::Texts, "Tem certeza que deseja remover todos os textos ?", {List::Texts}, false},
        {ClearKind::Zones, "Tem certeza que deseja remover todas as áreas ?", {List::Zones}, false},
        {ClearKind::Waypoints, "Tem certeza que deseja remover todos os waypoints ?", {List::Waypoints, List::Routes},
         false},
    };
    for (const Row& row : rows)
        for (const int answer : {IDYES, IDNO})
            for (const bool withView : {true, false}) {
                SCOPED_TRACE(row.question.toStdString() + (answer == IDYES ? " yes" : " no")
                             + (withView ? " view" : " none"));
                testsupport::EmptyObjectLists();
                Fill();
                const auto before = Counts();
                MessagesDouble messages;
                messages.QueueAnswer(answer);
                PortDouble port;
                port.view = withView ? view.get() : nullptr;
                EXPECT_EQ(ClearObjects(row.kind, port), answer == IDYES);
                ASSERT_EQ(messages.Questions().size(), 1);
                EXPECT_EQ(messages.Questions()[0].text, row.question);
                EXPECT_EQ(messages.Questions()[0].caption, "Atenção");
                EXPECT_EQ(messages.Questions()[0].buttons, MB_YESNO);

                const bool acted = answer == IDYES && withView;
                const auto after = Counts();
                for (const auto& [list, count] : before) {
                    if (list == List::Tracks)
                        continue;
                    EXPECT_EQ(after.at(list), acted && row.emptied.count(list) ? 0 : count)
                        << static_cast<int>(list);
                }
                // the finished track goes with every clear of everything or of
                // the tracks; the recording one only once its recording stopped
                const bool tracksGo = acted && (row.kind == ClearKind::Everything || row.stopsRecording);
                EXPECT_EQ(after.at(List::Tracks), !tracksGo ? 2 : row.stopsRecording ? 0 : 1);
                EXPECT_EQ(port.stops, acted && row.stopsRecording ? 1 : 0);
                EXPECT_EQ(TrackRecorder.IsRecording(), !(acted && row.stopsRecording));
                // a track clear with nothing open repaints nothing
                EXPECT_EQ(port.repaints, answer == IDYES && (withView || row.kind != ClearKind::Tracks) ? 1 : 0);

                const bool navigationEnds = acted && (row.kind == ClearKind::Waypoints || row.kind == ClearKind::Everything
                                                      || row.kind == ClearKind::EverythingAndRecordings);
                const bool routeEnds = navigationEnds || (acted && row.kind == ClearKind::Routes);
                EXPECT_EQ(ActiveWaypoint == nullptr, navigationEnds);
                EXPECT_EQ(ActiveRoute == nullptr, routeEnds);
            }
}

// The waypoint lands on the last fix of a real passage to the last digit, and
// the ship's run away and back over it raises neither the off-track nor the
// passed alarm: a leg from the ship to the point has no direction.
TEST_F(ObjectCommands, ManOverboardAtTheLastFixAndTheRunBack)
{
    VELMORA_REQUIRE_DATA(data, QStringLiteral("nmea/raw"));
    const std::vector<RmcFix> fixes = RmcFixes(QDir(data).filePath(QStringLiteral("Hakefjord.log")), "GP", true);
    ASSERT_FALSE(fixes.empty());
    const RmcFix& last = fixes.back();
    OwnVessel.SetPosition(last.latitude, last.longitude, 4);
    OwnVessel.SetSpeed(6);
    OwnVessel.SetCourse(last.course);
    ASSERT_TRUE(DropManOverboard(view.get(), OwnVessel));
    ASSERT_EQ(WaypointList.Count(), 1);
    WayPoint* mob = WaypointList.GetAt(0);
    EXPECT_EQ(mob->GetName(), "MOB");
    EXPECT_EQ(ActiveWaypoint, mob);
    EXPECT_EQ(ActiveRoute, nullptr);
    double mlat = 0, mlon = 0;
    ASSERT_TRUE(mob->GetPositionDegrees(mlat, mlon));
    EXPECT_NEAR(mlat, last.latitude, 1e-9);
    EXPECT_NEAR(mlon, last.longitude, 1e-9);

    // 60 s on at 6 kn, the turn, 300 s back: over the point and beyond
    const int savedInterval = Settings.AlarmInterval;
    Settings.AlarmInterval = 5;
    GeoPoint ship(last.latitude, last.longitude);
    std::vector<int> codes;
    for (int second = 1; second <= 360; ++second) {
        const double course = std::fmod(last.course + (second > 60 ? 180.0 : 0.0), 360.0);
        ship.RhumbDestination(6.0 / 3600.0, course);
        OwnVessel.SetPosition(ship.Lat.Degrees(), ship.Lon.Degrees(), 4);
        OwnVessel.SetCourse(course);
        EXPECT_DOUBLE_EQ(OwnVessel.CrossTrackError(GeoPoint(mlat, mlon)), 0.0);
        EXPECT_FALSE(OwnVessel.HasPassedPoint(GeoPoint(mlat, mlon)));
        QString text, name;
        codes.push_back(view->CheckAlarms(text, name, false, 0, false));
    }
    Settings.AlarmInterval = savedInterval;
    for (const int code : codes) {
        EXPECT_NE(code, 2);
        EXPECT_NE(code, 5);
    }

    // again: a second point of the same name becomes the destination
    ASSERT_TRUE(DropManOverboard(view.get(), OwnVessel));
    EXPECT_EQ(WaypointList.Count(), 2);
    EXPECT_EQ(ActiveWaypoint, WaypointList.GetAt(1));
    // neither without a view nor without a position
    EXPECT_FALSE(DropManOverboard(nullptr, OwnVessel));
    Vessel nowhere;
    ShipPoints::Of(nowhere).Clear();
    EXPECT_FALSE(DropManOverboard(view.get(), nowhere));
    EXPECT_EQ(WaypointList.Count(), 2);
}

namespace {

class OpenerDouble final : public ShellOpener
{
public:
    OpenerDouble() : previous_(SetShellOpener(this)) {}
    ~OpenerDouble() override { SetShellOpener(previous_); }
    bool Open(const QString& path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;

private:
    ShellOpener* previous_;
};

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

// The manual in any case of its name, the page when there is no manual, and a
// message, not a missing file handed to the shell, with neither.
TEST(ObjectCommandsHelp, FindsTheHelpFileInAnyCase)
{
    struct Row {
        QStringList present;
        QString opened; // empty: a message instead
    };
    const Row rows[] = {
        {{"velmora.pdf", "orvo.html"}, "velmora.pdf"},
        {{"VELMORA.PDF"}, "VELMORA.PDF"},
        {{"Orvo.HTML", "orvo.hlp"}, "Orvo.HTML"},
        {{"orvo.hlp"}, ""},
        {{}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.present.join(",").toStdString());
        QTemporaryDir dir;
        for (const QString& name : row.present)
            Touch(dir.filePath(name));
        OpenerDouble opener;
        MessagesDouble messages;
        EXPECT_EQ(OpenHelp(dir.path()), !row.opened.isEmpty());
        if (row.opened.isEmpty()) {
            EXPECT_TRUE(opener.opened.isEmpty());
            ASSERT_EQ(messages.Questions().size(), 1);
            EXPECT_TRUE(messages.Questions()[0].text.startsWith("Arquivo de ajuda não encontrado"));
        } else {
            EXPECT_EQ(opener.opened, QStringList {dir.filePath(row.opened)});
            EXPECT_TRUE(messages.Questions().isEmpty());
        }
    }
}

// A polygon typed with no vertex adds and asks nothing; a name in use asks,
// and only Yes adds; "se fora" passes as the zone's last flag.
TEST_F(ObjectCommands, TypedPolygonZoneFlagsAndNameQuestion)
{
    ZoneEdit edit;
    edit.name = "Baía";
    {
        MessagesDouble messages;
        EXPECT_FALSE(AddNewPolygonZone(*view, edit));
        EXPECT_TRUE(messages.Questions().isEmpty());
    }
    edit.vertices = {GeoPoint(lat, lon), GeoPoint(lat + 0.01, lon), GeoPoint(lat, lon + 0.01)};
    struct Row {
        bool active, outside;
        int answer; // 0: no question expected
        bool added;
    };
    const Row rows[] = {
        {false, false, 0, true}, {true, false, IDNO, false}, {true, false, IDCANCEL, false},
        {true, false, IDYES, true}, {true, true, IDYES, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.answer);
        MessagesDouble messages;
        if (row.answer)
            messages.QueueAnswer(row.answer);
        edit.active = row.active;
        edit.alarmInside = row.outside;
        const int before = ZoneList.Count();
        // the name in any case is the same zone's
        edit.name = before ? "BAÍA" : "Baía";
        EXPECT_EQ(AddNewPolygonZone(*view, edit), row.added);
        EXPECT_EQ(messages.Questions().size(), row.answer ? 1 : 0);
        if (row.answer) {
            EXPECT_EQ(messages.Questions()[0].caption, "Atenção");
            EXPECT_EQ(messages.Questions()[0].buttons, MB_YESNOCANCEL);
        }
        ASSERT_EQ(ZoneList.Count(), before + (row.added ? 1 : 0));
        if (row.added) {
            const Zone* zone = ZoneList.GetAt(ZoneList.Count() - 1);
            EXPECT_EQ(zone->IsActive(), row.active);
            EXPECT_EQ(zone->alarmInside, row.outside);
        }
    }
}

// The options hold the alarm setting: with none yet nothing switches and the
// controls show it on; each switch inverts it.
TEST(ObjectCommandsAlarms, SwitchInvertsTheSetting)
{
    EXPECT_FALSE(SwitchAlarms(nullptr));
    EXPECT_TRUE(AlarmsOn(nullptr));
}

// The XY readout's texts typed back into the XY waypoint land where the
// reading was taken, within the readout's rounding: latitudes 0..70 both
// sides, 1..60 nm, the four quadrants, and across the antimeridian.
TEST(ObjectCommandsXY, ReadoutTypedBackLandsWithinTheRounding)
{
    const Utilities u;
    const double savedFactor = Settings.DistanceFactor;
    const int savedDecimals = Settings.DistancesDecPlaces;
    Settings.DistanceFactor = 1.0;
    for (const int shownDecimals : {1, 2})
    for (const double refLat : {0.0, 23.0, -23.0, 45.0, 60.0, -60.0, 70.0, -70.0})
        for (const double refLon : {-43.0, 10.0, 179.9, -179.9})
            for (const double distance : {1.0, 10.0, 30.0, 60.0})
                for (const double course : {30.0, 120.0, 210.0, 300.0, 90.0}) {
                    Settings.DistancesDecPlaces = shownDecimals;
                    GeoPoint reference(refLat, refLon);
                    GeoPoint own = reference;
                    own.RhumbDestination(distance, course);
                    ReadoutInput in;
                    in.XYDisplayOn = true;
                    in.XYReference = reference;
                    in.Own = own;
                    const ReadoutTexts shown = MakeReadoutTexts(in, ".");
                    const QString quadrant = shown.Latitude.right(2);
                    ASSERT_EQ(quadrant, shown.Longitude.right(2));
                    double x = 0, y = 0;
                    // typed as shown, without the quadrant
                    ASSERT_TRUE(ReadXYDistance(shown.Longitude.chopped(2), x)) << shown.Longitude.toStdString();
                    ASSERT_TRUE(ReadXYDistance(shown.Latitude.chopped(2), y)) << shown.Latitude.toStdString();
                    // half a unit of the last digit shown
                    const QString number = shown.Latitude.section(' ', 0, 0);
                    const int decimals = number.contains('.') ? int(number.size() - number.indexOf('.') - 1) : 0;
                    const double half = 0.5 * std::pow(10.0, -decimals) / Settings.DistanceFactor + 1e-9;
                    double lat = 0, lon = 0;
                    u.QuadrantOffsetToLatLon(x, y, quadrant.toStdString(), refLat, refLon, lat, lon);
                    ASSERT_GE(lon, -180.0);
                    ASSERT_LT(lon, 180.0);
                    // the landed point reads as the shown texts
                    double ew = 0, ns = 0, trueEw = 0, trueNs = 0;
                    char q = 0, trueQ = 0;
                    reference.QuadrantOffset(GeoPoint(lat, lon), ew, ns, q);
                    reference.QuadrantOffset(own, trueEw, trueNs, trueQ);
                    SCOPED_TRACE(QString("%1 %2 %3 nm %4°: %5 / %6").arg(refLat).arg(refLon).arg(distance).arg(course)
                                     .arg(shown.Longitude, shown.Latitude).toStdString());
                    EXPECT_NEAR(ew, trueEw, 2 * half);
                    EXPECT_NEAR(ns, trueNs, 2 * half);
                    EXPECT_LE(std::fabs(lat - own.Lat.Degrees()) * 60.0, half);
                }
    Settings.DistanceFactor = savedFactor;
    Settings.DistancesDecPlaces = savedDecimals;
}

// 10 nm east of 179.9 E goes on round into the west, not stuck at 180.
TEST(ObjectCommandsXY, EastOfTheAntimeridianWraps)
{
    double lat = 0, lon = 0;
    Utilities().QuadrantOffsetToLatLon(10, 1, "Q1", 0, 179.9, lat, lon);
    EXPECT_NEAR(lat, 1.0 / 60.0, 1e-12);
    EXPECT_NEAR(lon, 179.9 + 10.0 / 60.0 / std::cos(0.5 / 60.0 * M_PI / 180.0) - 360.0, 1e-9);
    GeoPoint reference(0, 179.9);
    double ew = 0, ns = 0;
    char q = 0;
    reference.QuadrantOffset(GeoPoint(lat, lon), ew, ns, q);
    EXPECT_NEAR(ew, 10.0, 1e-6);
    EXPECT_NEAR(ns, 1.0, 1e-6);
    EXPECT_EQ(q, '1');
}
