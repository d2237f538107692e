// The object under a screen point: the hit radius, the search order, and
// what deleting, editing and choosing the destination there do.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "MessagesDouble.h"
#include "ObjectListsFixture.h"
#include "objects/Anota.h"
#include "objects/Notice.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "traffic/Target.h"

namespace {

using HitTesting = ObjectListsFixture;

// Answers every question with yes after running something in its place (the
// navigation cycle of a modal loop), and records the questions.
class AnsweringService final : public MessageService {
public:
    AnsweringService() { previous = SetMessageService(this); }
    ~AnsweringService() override { SetMessageService(previous); }
    int ShowMessage(const QString& text, const QString& caption, int, int) override
    {
        asked << text + QStringLiteral(" | ") + caption;
        if (during)
            during();
        return answer;
    }
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }

    std::function<void()> during;
    int answer = IDYES;
    QStringList asked;
    MessageService* previous = nullptr;
};

TEST_F(HitTesting, APointIsHitUpToEightPixelsAfterTruncation)
{
    const GeoPoint p = At(100, 100);
    const ViewPoint at = ScreenOf(p.Lat.Degrees(), p.Lon.Degrees());
    ASSERT_NEAR(at.X, 100, 1e-6);
    ASSERT_NEAR(at.Y, 100, 1e-6);
    auto* w = new WayPoint(p.Lat.Degrees(), p.Lon.Degrees(), 2, "W");
    WaypointList.Append(w);
    struct Case {
        int x, y;
        bool hit;
    };
    // 8.94 px and 8.60 px truncate to 8; 9 and 9.22 px do not
    for (const Case& c : {Case{108, 104, true}, Case{93, 95, true}, Case{100, 108, true}, Case{109, 100, false},
                          Case{93, 106, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        int index = 7;
        EXPECT_EQ(view->HitTestObject(view->ClientRect(), c.x, c.y, *w, index), c.hit);
        EXPECT_EQ(index, c.hit ? 0 : -1);
    }
}

// Every mouse point about a waypoint, in views turned by any angle: hit
// exactly when its truncated distance is at most 8 px.
TEST_F(HitTesting, EveryPointAboutTheMouseCountsInTurnedViews)
{
    const GeoPoint p = At(140, 90);
    ASSERT_TRUE(view->AddNamedWaypoint("W", p.Lat.Degrees(), p.Lon.Degrees(), false));
    for (double rotation : {0.0, 30.0, 45.0, 300.0}) {
        SCOPED_TRACE(rotation);
        view->SetRotation(rotation);
        const ViewPoint at = ScreenOf(p.Lat.Degrees(), p.Lon.Degrees());
        int wrong = 0;
        for (int dy = -12; dy <= 12; ++dy) {
            for (int dx = -12; dx <= 12; ++dx) {
                const int x = int(at.X) + dx, y = int(at.Y) + dy;
                const bool expected = int(std::hypot(at.X - x, at.Y - y)) <= GeoCanvas::HitRadius;
                int index = -1;
                QString description;
                wrong += (view->HitTestAt(x, y, index, description, false) == WaypointList.GetAt(0)) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(HitTesting, TheFirstObjectInSearchOrderAndTheLastPointWithinIt)
{
    ASSERT_TRUE(view->AddWaypointAt(200, 100));
    ASSERT_TRUE(view->AddWaypointAt(203, 100));
    int index = -1;
    QString description;
    EXPECT_EQ(view->HitTestAt(201, 100, index, description, false), WaypointList.GetAt(0));

    // a zone with two vertices under the mouse: the later one is reported
    ASSERT_TRUE(view->AddZoneFromPoints(Zone::KindPolygon, "Z", {At(300, 50), At(302, 50), At(350, 90)}, 0xff, 0, 1,
                                        true, false, false, 128, false, false, false));
    EXPECT_EQ(view->HitTestAt(301, 50, index, description, false), ZoneList.GetAt(0));
    EXPECT_EQ(index, 1);

    // the own ship hides a waypoint from the hit test, not from choosing the destination
    const ViewPoint ship = ScreenOf(ShipLat, ShipLon);
    ASSERT_TRUE(view->AddWaypointAt(int(ship.X) + 2, int(ship.Y)));
    EXPECT_EQ(view->HitTestAt(int(ship.X), int(ship.Y), index, description, false), &OwnVessel);
    ASSERT_TRUE(view->ToggleDestinationAt(int(ship.X), int(ship.Y)));
    EXPECT_EQ(ActiveWaypoint, WaypointList.GetAt(2));
    // choosing it again cancels navigation
    ASSERT_TRUE(view->ToggleDestinationAt(int(ship.X), int(ship.Y)));
    EXPECT_EQ(ActiveWaypoint, nullptr);
    EXPECT_EQ(ActiveRoute, nullptr);
    EXPECT_FALSE(view->ToggleDestinationAt(10, 290));

    // nothing there
    EXPECT_EQ(view->HitTestAt(10, 290, index, description, true), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(HitTesting, HiddenNoticesAndTracksAreNeverHitOtherHiddenObjectsAre)
{
    const double now = DateTimeToDays(LocalNow());
    ASSERT_TRUE(view->AddNotice(Notice::TypeArea, {At(50, 50)}, "7", "Boia apagada", now - 1, now + 1));
    auto* track = new Track;
    TrackList.Append(track);
    ASSERT_TRUE(view->AddTarget("T", At(150, 50).Lat.Degrees(), At(150, 50).Lon.Degrees(), 0, 0));
    TargetList.Get(0)->SetVisibilityCode('O');
    ASSERT_TRUE(view->AddWaypointAt(250, 50));
    WaypointList.GetAt(0)->SetVisible(false);

    int index = -1;
    QString description;
    EXPECT_EQ(view->HitTestAt(50, 50, index, description, false), NoticeList.GetAt(0));
    EXPECT_EQ(description, "Boia apagada");
    NoticeList.GetAt(0)->SetVisible(false);
    EXPECT_EQ(view->HitTestAt(50, 50, index, description, false), nullptr);
    EXPECT_EQ(view->HitTestAt(150, 50, index, description, false), TargetList.Get(0));
    EXPECT_EQ(description, "T");
    EXPECT_EQ(view->HitTestAt(250, 50, index, description, false), WaypointList.GetAt(0));

    // a target outside the window is not hit, even within the radius at its edge
    const GeoPoint outside = At(403, 150);
    ASSERT_TRUE(view->AddTarget("Fora", outside.Lat.Degrees(), outside.Lon.Degrees(), 0, 0));
    EXPECT_EQ(view->HitTestAt(398, 150, index, description, false), nullptr);
    const GeoPoint edge = At(400, 150);
    TargetList.Get(1)->SetPosition(edge.Lat.Degrees(), edge.Lon.Degrees());
    EXPECT_EQ(view->HitTestAt(398, 150, index, description, false), TargetList.Get(1)) << "edges included";
}

TEST_F(HitTesting, KindCodesFollowTheLists)
{
    ASSERT_TRUE(view->AddWaypointAt(10, 10));
    ASSERT_TRUE(view->AddWaypointAt(20, 10));
    view->AddRouteFromPoints({At(30, 30), At(40, 40)}, "R");
    ASSERT_TRUE(view->AddTarget("T", ShipLat, ShipLon, 0, 0));
    ASSERT_TRUE(view->AddBlankZone("Z", 3));
    struct Case {
        const GeoObject* object;
        int kind;
        int index;
    };
    const Case cases[] = {{&OwnVessel, GeoCanvas::KindOwnShip, 0}, {WaypointList.GetAt(1), 1, 1},
                          {RouteList.GetAt(0), 5, 0},               {TargetList.Get(0), 7, 0},
                          {ZoneList.GetAt(0), 9, 0},                {nullptr, -5, -1}};
    for (const Case& c : cases) {
        int kind = -5;
        EXPECT_EQ(view->ObjectKindOf(c.object, kind), c.index);
        EXPECT_EQ(kind, c.kind);
    }
    EXPECT_EQ(view->RouteOfWaypoint(WaypointList.GetAt(2)), RouteList.GetAt(0));
    EXPECT_EQ(view->RouteOfWaypoint(WaypointList.GetAt(0)), nullptr);
}

// A zone whose first vertices fall on one screen pixel: deleting the vertex
// under the mouse removes that vertex of the zone, whatever the view's
// rotation and whatever screen points another view left in the zone.
TEST_F(HitTesting, DeletingAZoneVertexRemovesExactlyThatVertexInTurnedAndSecondViews)
{
    std::vector<GeoPoint> vertices;
    const GeoPoint base = At(100, 100);
    for (int i = 0; i < 40; ++i) // 40 vertices within a few metres
        vertices.push_back(GeoPoint(base.Lat.Degrees() + i * 1e-7, base.Lon.Degrees()));
    for (int i = 0; i < 40; ++i) // then 25 px apart
        vertices.push_back(At(120 + 25 * (i % 8), 60 + 25 * (i / 8)));
    auto other = MakeView(300, 200);
    ASSERT_TRUE(other->CenterOn(ShipLat, ShipLon));
    other->SetRotation(30);

    struct Case {
        const char* name;
        GeoCanvas* view;
        int vertex;
    };
    for (const Case& c : {Case{"north up", view.get(), 57}, Case{"second view turned", other.get(), 63}}) {
        SCOPED_TRACE(c.name);
        view->ClearZones();
        ASSERT_TRUE(view->AddZoneFromPoints(Zone::KindPolygon, "Z", vertices, 0xff, 0, 1, true, false, false, 128,
                                            false, false, false));
        Zone* zone = ZoneList.GetAt(0);
        // what a layer of another window or an earlier scroll left behind
        zone->screenCache.assign(20, QPoint(0, 0));
        ViewPoint p;
        ASSERT_TRUE(c.view->GeoToScreen(vertices[c.vertex].Lat.Degrees(), vertices[c.vertex].Lon.Degrees(), p,
                                        c.view->ClientRect(), DatumShift::On));
        int index = -1;
        QString description;
        ASSERT_EQ(c.view->HitTestAt(int(p.X), int(p.Y), index, description, false), zone);
        EXPECT_EQ(index, c.vertex);
        MessagesDouble messages;
        messages.QueueAnswer(IDYES);
        ASSERT_TRUE(c.view->DeleteAt(int(p.X), int(p.Y)));
        ASSERT_EQ(messages.Questions().size(), 1);
        EXPECT_EQ(messages.Questions()[0].text, "Tem certeza que deseja remover o ponto da área ?");
        ASSERT_EQ(zone->VertexCount(), int(vertices.size()) - 1);
        for (int i = 0; i < zone->VertexCount(); ++i) {
            const GeoPoint& want = vertices[std::size_t(i < c.vertex ? i : i + 1)];
            ASSERT_DOUBLE_EQ(zone->GetVertex(i)->Lat.Degrees(), want.Lat.Degrees()) << i;
        }
    }
    // among the doubled pixels the last vertex under the mouse is the one taken
    const ViewPoint p = ScreenOf(base.Lat.Degrees(), base.Lon.Degrees());
    int index = -1;
    QString description;
    view->HitTestAt(int(p.X), int(p.Y), index, description, false);
    EXPECT_EQ(index, 39);
}

TEST_F(HitTesting, DeleteAtFindsItsObjectAgainAfterTheQuestion)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(view->AddTarget(name, At(100, 100).Lat.Degrees(), At(100, 100).Lon.Degrees(), 0, 0));
    TargetList.Get(1)->SetPosition(At(200, 100).Lat.Degrees(), At(200, 100).Lon.Degrees());
    AnsweringService service;

    // the cycle removes the target in question (and another) while it is asked
    service.during = [&] {
        view->RemoveTarget(1);
        view->RemoveTarget(0);
    };
    EXPECT_FALSE(view->DeleteAt(200, 100));
    ASSERT_EQ(TargetList.Count(), 1);
    EXPECT_EQ(TargetList.Get(0)->GetName(), "C");

    // the cycle removes another target: the one asked about goes, not its old slot's successor
    ASSERT_TRUE(view->AddTarget("D", At(200, 100).Lat.Degrees(), At(200, 100).Lon.Degrees(), 0, 0));
    service.during = [&] { view->RemoveTarget(0); };
    EXPECT_TRUE(view->DeleteAt(200, 100));
    EXPECT_EQ(TargetList.Count(), 0);
    EXPECT_EQ(service.asked.value(0), "Tem certeza que deseja remover o alvo ? | Atenção");

    // "no" keeps it
    service.during = nullptr;
    service.answer = IDNO;
    ASSERT_TRUE(view->AddNamedWaypoint("Boia", At(50, 50).Lat.Degrees(), At(50, 50).Lon.Degrees(), false));
    EXPECT_FALSE(view->DeleteAt(50, 50));
    EXPECT_EQ(WaypointList.Count(), 1);
    EXPECT_EQ(service.asked.last(), "Tem certeza que deseja remover o waypoint Boia ? | Atenção");
    service.answer = IDYES;
    EXPECT_TRUE(view->DeleteAt(50, 50));
    EXPECT_EQ(WaypointList.Count(), 0);
    EXPECT_FALSE(view->DeleteAt(50, 50)) << "nothing there";
}

TEST_F(HitTesting, TheArrowOfATextGoesWithoutAQuestion)
{
    auto* text = new Anota(QStringLiteral("Farol"), At(100, 200).Lat.Degrees(), At(100, 200).Lon.Degrees());
    text->SetPoint(0, At(100, 150).Lat.Degrees(), At(100, 150).Lon.Degrees());
    text->SetHasArrow(true);
    ASSERT_TRUE(view->AddText(text));
    AnsweringService service;
    ASSERT_TRUE(view->DeleteAt(100, 200));
    EXPECT_TRUE(service.asked.isEmpty());
    EXPECT_FALSE(text->HasArrow());
    ASSERT_TRUE(view->DeleteAt(100, 150));
    EXPECT_EQ(service.asked, QStringList{"Tem certeza que deseja remover o texto ? | Atenção"});
    EXPECT_EQ(TextList.Count(), 0);
}

TEST_F(HitTesting, DeletingTheRouteAtAWaypointTakesItsWaypointsAndLeavesTheNextRoute)
{
    view->AddRouteFromPoints({At(50, 50), At(100, 50), At(150, 50)}, "Ida");
    view->AddRouteFromPoints({At(50, 250), At(100, 250)}, "Outra");
    // a route made only of the deleted route's waypoints goes too
    auto* shared = new Route;
    shared->SetName("Parte");
    shared->AddWaypoint(WaypointList.GetAt(1));
    shared->AddWaypoint(WaypointList.GetAt(2));
    ASSERT_TRUE(view->AddRoute(shared));
    AnsweringService service;
    ASSERT_TRUE(view->DeleteRouteAt(100, 50));
    EXPECT_EQ(service.asked, QStringList{"Tem certeza que deseja remover a rota ? | Atenção"});
    EXPECT_EQ(NamesOf(RouteList), QStringList{"Outra"});
    EXPECT_EQ(WaypointList.Count(), 2);

    ASSERT_TRUE(view->AddZoneFromPoints(Zone::KindPolygon, "Z", {At(300, 100), At(350, 100), At(350, 150)}, 0xff,
                                        0, 1, true, false, false, 128, false, false, false));
    ASSERT_TRUE(view->DeleteRouteAt(350, 150));
    EXPECT_EQ(ZoneList.Count(), 0);
    EXPECT_EQ(service.asked.last(), "Tem certeza que deseja remover a área ? | Atenção");
    ASSERT_TRUE(view->AddWaypointAt(200, 200));
    EXPECT_FALSE(view->DeleteRouteAt(200, 200)) << "a waypoint in no route";
}

TEST_F(HitTesting, ChoosingTheDestinationKeepsTheRouteBeingFollowed)
{
    // out over A B C, back over C B A: on the way back B is reached from C
    view->AddRouteFromPoints({At(50, 50), At(150, 50), At(250, 50)}, "Ida");
    auto* back = new Route;
    back->SetName("Volta");
    for (int i = 2; i >= 0; --i)
        back->AddWaypoint(WaypointList.GetAt(i));
    ASSERT_TRUE(view->AddRoute(back));
    view->SetActiveRoute(back);
    view->SetActiveWaypoint(WaypointList.GetAt(2));
    ASSERT_TRUE(view->ToggleDestinationAt(150, 50));
    EXPECT_EQ(ActiveRoute, back);
    EXPECT_EQ(ActiveWaypoint, WaypointList.GetAt(1));
    GeoPoint c;
    WaypointList.GetAt(2)->GetPosition(c);
    EXPECT_NEAR(OwnVessel.LegOrigin().Lat.Degrees(), c.Lat.Degrees(), 1e-12);
    EXPECT_NEAR(OwnVessel.LegOrigin().Lon.Degrees(), c.Lon.Degrees(), 1e-12);
    EXPECT_EQ(PreviousWaypoint, WaypointList.GetAt(2));

    // with no route followed, the first route holding the waypoint
    view->SetActiveRoute(nullptr);
    view->SetActiveWaypoint(nullptr);
    ASSERT_TRUE(view->ToggleDestinationAt(250, 50));
    EXPECT_EQ(ActiveRoute, RouteList.GetAt(0));
}

struct CountingChartDialogs : ViewChartDialogs {
    void ShowVectorCellDialog(GeoCanvas&, int, int, double, double, ViewChart& cell) override
    {
        shown << QStringLiteral("cell ") + cell.GetChartId();
    }
    void ShowChartProperties(ViewChart& chart) override { shown << QStringLiteral("chart ") + chart.GetChartId(); }
    QStringList shown;
};

TEST_F(HitTesting, EditingAtAPointOpensTheObjectOrTheChartThere)
{
    CountingChartDialogs dialogs;
    services.ChartDialogs = &dialogs;
    atlas.Add(viewfakes::AreaChart("/c/a.kap", -22.5, -43.5, -23.5, -42.5, 2000, 2000));
    auto withChart = MakeView(400, 300);
    ASSERT_TRUE(withChart->OpenChart("/c/a.kap", false));
    withChart->UpdateScrollLimits(withChart->ClientRect());
    ASSERT_TRUE(withChart->CenterOn(ShipLat, ShipLon));

    EXPECT_FALSE(withChart->EditAt(10, 10, true)) << "objects only";
    EXPECT_TRUE(withChart->EditAt(10, 10, false));
    EXPECT_EQ(dialogs.shown, QStringList{"chart a"});

    // an object there: its own dialog, whose answer (none installed: false) is the result
    ViewPoint p;
    ASSERT_TRUE(withChart->GeoToScreen(ShipLat, ShipLon, p, withChart->ClientRect(), DatumShift::On));
    EXPECT_FALSE(withChart->EditAt(int(p.X), int(p.Y), false));
    EXPECT_EQ(dialogs.shown.size(), 1);
}

} // namespace
