// The object layer: every view draws the program-wide objects at its own
// screen positions, zones from a screen-point cache of their own view, range
// rings in the view's pixels while quilting, target hulls along their
// triangles on a skewed chart, and picture checks of the layer's own figures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PictureCheck.h"
#include "TestSupport.h"
#include "LayerFakes.h"
#include "ViewFakes.h"
#include "config/SettingsTable.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/RecordingDeviceContext.h"
#include "platform/Screen.h"
#include "shell/Globals.h"
#include "traffic/Target.h"
#include "vector/S57kernel.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/ShapeClip.h"
#include "view/TileCache.h"

using namespace viewfakes;

namespace {

struct ObjectLayer : ::testing::Test, FakeScene {
    void SetUp() override
    {
        Settings.PaintScale = false;
        Settings.GridVisible = false;
        ResetObjects();
        services.Vessel = &OwnVessel;
        atlas.Add(AreaChart("/c/a.kap", -22, -44, -24, -42, 2000, 2000, 50000));
    }
    void TearDown() override
    {
        ResetObjects();
        S57KernelActive = false;
    }

    std::unique_ptr<GeoCanvas> ChartView(double lat, double lon, int width = 320, int height = 240)
    {
        auto view = MakeView(width, height);
        EXPECT_TRUE(view->OpenChart("/c/a.kap", false));
        view->UpdateScrollLimits(view->ClientRect());
        view->CenterOn(lat, lon);
        return view;
    }

    // The layer alone, recorded.
    std::vector<DrawCall> Record(GeoCanvas& view)
    {
        const ViewRect r = view.ClientRect();
        RecordingDeviceContext dc(r.Width(), r.Height());
        EXPECT_TRUE(view.DrawObjects(dc, r, r, false));
        return dc.Calls();
    }

    QImage Paint(GeoCanvas& view, bool print = false) { return PaintedImage(view, print); }

    // Only two charts side by side at 43 W: the west one in WGS-84, the
    // east one with a datum shift of its own.
    void OnlyNeighboursWithAndWithoutAShift()
    {
        ChartSpec west = AreaChart("/c/w.kap", -22, -44, -24, -43, 1000, 2000, 50000);
        ChartSpec east = AreaChart("/c/e.kap", -22, -43, -24, -42, 1000, 2000, 50000);
        east.Datum = DatumUnknown;
        east.ShiftLat = 0.01;
        east.ShiftLon = 0.01;
        atlas.Records.clear();
        atlas.Add(west);
        atlas.Add(east);
    }

    Zone* AddZone(const std::vector<GeoPoint>& vertices, bool closed = true, uint32_t colour = 0x0000FF)
    {
        auto* zone = new Zone(Zone::KindPolygon, QStringLiteral("Z"), vertices, colour, 0, 2, closed, false,
                              false, 128, false, false, false);
        ZoneList.Append(zone);
        return zone;
    }

    static ViewPoint Screen(GeoCanvas& view, double lat, double lon)
    {
        ViewPoint p;
        EXPECT_TRUE(view.GeoToScreen(lat, lon, p, view.ClientRect(), DatumShift::On));
        return p;
    }

    static const DrawCall* FirstOf(const std::vector<DrawCall>& calls, DrawCall::Kind kind)
    {
        for (const DrawCall& c : calls)
            if (c.kind == kind)
                return &c;
        return nullptr;
    }
};

const std::vector<GeoPoint> Square = {GeoPoint(-22.98, -43.02), GeoPoint(-22.98, -42.98),
                                      GeoPoint(-23.02, -42.98), GeoPoint(-23.02, -43.02)};

void ExpectOutlineAt(GeoCanvas& view, const DrawCall* polygon, const std::vector<GeoPoint>& vertices)
{
    ASSERT_NE(polygon, nullptr);
    ASSERT_EQ(polygon->points.size(), vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        ViewPoint p;
        ASSERT_TRUE(view.GeoToScreen(vertices[i].Lat.Degrees(), vertices[i].Lon.Degrees(), p,
                                     view.ClientRect(), DatumShift::On));
        EXPECT_NEAR(polygon->points[i].x(), p.X, 1) << i;
        EXPECT_NEAR(polygon->points[i].y(), p.Y, 1) << i;
    }
}

// Two windows on different places draw the same zone each at its own screen
// points, the first again from its cache after the second drew, and after a
// scroll of its own.
TEST_F(ObjectLayer, TwoViewsDrawZonesAtTheirOwnPositions)
{
    Zone* zone = AddZone(Square);
    auto a = ChartView(-23, -43);
    auto b = ChartView(-23.05, -42.95, 400, 300);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ExpectOutlineAt(*a, FirstOf(Record(*a), DrawCall::Polygon), Square);
        ExpectOutlineAt(*b, FirstOf(Record(*b), DrawCall::Polygon), Square);
    }
    EXPECT_EQ(zone->screenCache.size(), 2u);
    a->ScrollBy(10, -5, false);
    const std::vector<QPoint> before = zone->screenCache.front().points;
    const std::vector<DrawCall> scrolled = Record(*a);
    ExpectOutlineAt(*a, FirstOf(scrolled, DrawCall::Polygon), Square);
    // drawn from the cache, moved by the scroll
    ASSERT_EQ(zone->screenCache.front().points.size(), before.size());
    EXPECT_EQ(zone->screenCache.front().points[0], before[0] + QPoint(-10, 5));
    ExpectOutlineAt(*b, FirstOf(Record(*b), DrawCall::Polygon), Square);
    // a view that goes leaves nothing another view could take for its own
    a.reset();
    auto c = ChartView(-22.99, -43.01);
    ExpectOutlineAt(*c, FirstOf(Record(*c), DrawCall::Polygon), Square);
}

// What the cache depends on: a resize (new scroll limits) or a zoom
// converts again; a vertex change drops it; course up keeps it for the turn
// and the scroll origin it was converted at, and converts again after a turn
// or a scroll of the turned view.
TEST_F(ObjectLayer, ZoneCacheFollowsTheViewsPixelSpace)
{
    Zone* zone = AddZone(Square);
    auto view = ChartView(-23, -43);
    Record(*view);
    ASSERT_EQ(zone->screenCache.size(), 1u);
    view->SetClientRect(0, 0, 500, 400);
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-23, -43);
    ExpectOutlineAt(*view, FirstOf(Record(*view), DrawCall::Polygon), Square);
    EXPECT_EQ(zone->screenCache.size(), 1u); // the orphaned entry made room
    ASSERT_EQ(view->ZoomByResampling(0.5, 250, 200, DatumShift::Off), 0);
    ExpectOutlineAt(*view, FirstOf(Record(*view), DrawCall::Polygon), Square);
    zone->SetPoint(0, -22.97, -43.03);
    EXPECT_TRUE(zone->screenCache.empty());
    std::vector<GeoPoint> moved = Square;
    moved[0] = GeoPoint(-22.97, -43.03);
    ExpectOutlineAt(*view, FirstOf(Record(*view), DrawCall::Polygon), moved);

    zone->screenCache.clear();
    Settings.CourseUp = true;
    OwnVessel.SetPosition(-23, -43, 10);
    OwnVessel.SetSpeed(6);
    OwnVessel.SetCourse(40);
    const std::function<void()> turnedSteps[] = {
        [&] { view->SetRotation(-40); },
        [] {},
        [&] { view->ScrollBy(10, -5, false); },
        [&] { view->SetRotation(-55); },
        [&] { view->ScrollBy(-7, 3, false); },
    };
    for (size_t i = 0; i < std::size(turnedSteps); ++i) {
        SCOPED_TRACE(i);
        turnedSteps[i]();
        ExpectOutlineAt(*view, FirstOf(Record(*view), DrawCall::Polygon), moved);
        EXPECT_EQ(zone->screenCache.size(), 1u);
    }
    Settings.CourseUp = false;
}

// Scrolled from a chart in WGS-84 onto a quilted neighbour with a datum shift
// of its own, the zone is converted again with the new shift rather than
// moved from its cache.
TEST_F(ObjectLayer, ZoneCacheFollowsTheDatumShiftUnderTheCentre)
{
    OnlyNeighboursWithAndWithoutAShift();
    Zone* zone = AddZone(Square);
    auto view = MakeView(320, 240);
    ASSERT_TRUE(view->OpenChart("/c/w.kap", false));
    ASSERT_TRUE(view->QuiltOn());
    view->CenterOn(-23, -43.06);
    Paint(*view);
    ExpectOutlineAt(*view, FirstOf(Record(*view), DrawCall::Polygon), Square);
    const std::vector<QPoint> before = zone->screenCache.front().points;
    view->ScrollBy(120, 0, false);
    Paint(*view);
    ASSERT_NE(view->ChartAt(-23, -42.94), nullptr);
    ExpectOutlineAt(*view, FirstOf(Record(*view), DrawCall::Polygon), Square);
    // the shift moved the outline by several pixels beyond the scroll
    EXPECT_GT(std::abs(zone->screenCache.front().points[0].y() - before[0].y()), 4);
}

// A zone kept across frames (its screen points, its vertices moved into the
// chart's datum) paints the pixels of a zone converted afresh: after zooms in
// and out, scrolls, a moved and an added vertex, a chart with a datum shift
// of its own under the centre, course up as the ship turns, at night and with
// quilting off.
TEST_F(ObjectLayer, ZonesKeptAcrossFramesPaintAsConvertedAfresh)
{
    OnlyNeighboursWithAndWithoutAShift();
    std::vector<GeoPoint> ring;
    for (int i = 0; i < 200; ++i)
        ring.emplace_back(-23 + 0.02 * std::sin(i * 3.141592653589793 / 100), -43 + 0.025 * std::cos(i * 3.141592653589793 / 100));
    Zone* zone = AddZone(ring);
    zone->hatch = true;
    auto view = MakeView(320, 240);
    ASSERT_TRUE(view->OpenChart("/c/w.kap", false));
    ASSERT_TRUE(view->QuiltOn());
    view->CenterOn(-23, -43.06);
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"first", [] {}},
        {"again", [] {}},
        {"zoomed in", [&] { ASSERT_EQ(view->ZoomByResampling(0.8, 160, 120, DatumShift::Off), 0); }},
        {"zoomed out", [&] { ASSERT_EQ(view->ZoomByResampling(1.25, 100, 90, DatumShift::Off), 0); }},
        {"scrolled", [&] { view->ScrollBy(7, -3, false); }},
        {"vertex moved", [&] { ASSERT_TRUE(zone->SetPoint(10, -22.99, -42.97)); }},
        {"vertex added", [&] { ASSERT_TRUE(zone->AddPoint(-22.975, -43.01)); }},
        {"shifted chart under the centre", [&] { view->ScrollBy(113, 0, false); }},
        {"zoomed on the shifted chart", [&] { ASSERT_EQ(view->ZoomByResampling(0.9, 160, 120, DatumShift::Off), 0); }},
        {"back on the chart without a shift", [&] { view->ScrollBy(-113, 0, false); }},
        {"course up", [&] {
             Settings.CourseUp = true;
             Settings.CutSpeed = 0.5;
             OwnVessel.SetPosition(-23, -43.06, 10);
             OwnVessel.SetSpeed(6);
             OwnVessel.SetCourse(35);
         }},
        {"course up again", [] {}},
        {"turned further", [&] { OwnVessel.SetCourse(50); }},
        {"scrolled while turned", [&] { view->ScrollBy(9, -4, false); }},
        {"zoomed while turned", [&] { ASSERT_EQ(view->ZoomByResampling(0.8, 160, 120, DatumShift::Off), 0); }},
        {"north up again", [&] { Settings.CourseUp = false; }},
        {"night", [&] { Settings.NightMode = true; }},
        {"quilting off", [&] { ASSERT_TRUE(view->QuiltOff()); }},
        {"zoomed without quilting", [&] { ASSERT_EQ(view->ZoomByResampling(1.2, 160, 120, DatumShift::Off), 0); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const QImage kept = Paint(*view);
        zone->screenCache.clear();
        zone->shiftedCache = {};
        const QImage fresh = Paint(*view);
        EXPECT_TRUE(kept == fresh);
        EXPECT_NE(FirstOf(Record(*view), DrawCall::Polygon), nullptr);
    }
    Settings.NightMode = false;
}

// Zones of many vertices paint, step after zoom step, the pixels of the same
// zones converted vertex by vertex (as while one is edited): on the quilted
// view's grid and on a chart shown in its own pixels; inside the window,
// across its edge, wholly beyond each side, about the whole window, with a
// hole, and turned with the chart.
TEST_F(ObjectLayer, ZonesOnTheGridAndOnTheirChartPaintAsConvertedVertexByVertex)
{
    for (const bool quilt : {true, false}) {
        SCOPED_TRACE(quilt ? "quilted" : "the chart's own pixels");
        ResetObjects();
        auto view = ChartView(-23, -43);
        ASSERT_TRUE(quilt ? view->QuiltOn() : view->QuiltOff());
        ASSERT_EQ(view->Quilting(), quilt);
        const auto ring = [](double lat, double lon, double radius) {
            std::vector<GeoPoint> points;
            for (int i = 0; i < 1000; ++i) {
                const double a = i * 2 * 3.141592653589793 / 1000;
                points.emplace_back(lat + radius * std::sin(a), lon + 1.2 * radius * std::cos(a));
            }
            return points;
        };
        double north = 0, west = 0, south = 0, east = 0;
        view->ScreenToGeo(0, 0, north, west, view->ClientRect());
        view->ScreenToGeo(320, 240, south, east, view->ClientRect());
        const double dlat = north - south, dlon = east - west;
        AddZone(ring(-23, -43, dlat / 8));
        AddZone(ring(north, -43, dlat / 6))->hatch = true;
        AddZone(ring(-23, east + dlon / 3, dlat / 8));
        AddZone(ring(-23, west - dlon / 3, dlat / 8));
        AddZone(ring(north + dlat / 3, -43, dlat / 8));
        AddZone(ring(south - dlat / 3, -43, dlat / 8))->transparent = true;
        AddZone(ring(-23, -43, dlat * 2), false);
        Zone* holed = AddZone(ring(-23, -43, dlat * 2));
        holed->transparent = true;
        ASSERT_TRUE(holed->AddHole());
        for (const GeoPoint& p : ring(-23.001, -43.001, dlat / 5))
            ASSERT_TRUE(holed->AddPoint(p.Lat.Degrees(), p.Lon.Degrees()));
        const auto converted = [&] {
            for (int i = 0; i < ZoneList.Count(); ++i)
                ZoneList.GetAt(i)->editing = true;
            const QImage image = Paint(*view);
            for (int i = 0; i < ZoneList.Count(); ++i)
                ZoneList.GetAt(i)->editing = false;
            return image;
        };
        const double factors[] = {1.0, 1.6, 1.6, 0.5, 0.7, 2.5, 0.4};
        for (const double factor : factors) {
            SCOPED_TRACE(factor);
            if (factor != 1.0) {
                ASSERT_EQ(view->ZoomByResampling(factor, 160, 120, DatumShift::Off), 0);
            }
            const QImage kept = Paint(*view);
            EXPECT_TRUE(kept == converted());
            EXPECT_TRUE(Paint(*view) == kept);
        }
        view->SetRotation(30);
        EXPECT_TRUE(Paint(*view) == converted());
    }
}

// Consecutive equal screen points are dropped from a polygon, not from a
// two-point line; a far-off polygon reaches the zone cut to the window.
TEST_F(ObjectLayer, ScreenPointsAreFilteredAndCut)
{
    auto view = ChartView(-23, -43);
    ASSERT_EQ(view->ZoomByResampling(8, 160, 120, DatumShift::Off), 0);
    std::vector<GeoPoint> ring;
    for (int i = 0; i < 1000; ++i) {
        const double a = i * 2 * 3.141592653589793 / 1000;
        ring.emplace_back(-23 + 0.01 * std::sin(a), -43 + 0.01 * std::cos(a));
    }
    AddZone(ring);
    AddZone({GeoPoint(-23.01, -43.01), GeoPoint(-23.01, -43.01)}, false);
    const std::vector<DrawCall> calls = Record(*view);
    const DrawCall* polygon = FirstOf(calls, DrawCall::Polygon);
    ASSERT_NE(polygon, nullptr);
    EXPECT_LT(polygon->points.size(), 40u);
    EXPECT_GT(polygon->points.size(), 3u);
    for (size_t i = 1; i < polygon->points.size(); ++i)
        EXPECT_NE(polygon->points[i], polygon->points[i - 1]);
    const DrawCall* line = FirstOf(calls, DrawCall::Polyline);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->points.size(), 2u);

    ZoneList.DeleteAll();
    // a square many times the window's size around its centre
    AddZone({GeoPoint(-22, -44), GeoPoint(-22, -42), GeoPoint(-24, -42), GeoPoint(-24, -44)});
    ASSERT_EQ(view->ZoomByResampling(1.0 / 64, 160, 120, DatumShift::Off), 0);
    const std::vector<DrawCall> far = Record(*view);
    const DrawCall* cut = FirstOf(far, DrawCall::Polygon);
    ASSERT_NE(cut, nullptr);
    for (const QPoint& p : cut->points) {
        EXPECT_GE(p.x(), -20);
        EXPECT_LE(p.x(), 340);
        EXPECT_GE(p.y(), -20);
        EXPECT_LE(p.y(), 260);
    }
    // printing, zones have no right edge: the square goes on to its own
    const ViewRect r = view->ClientRect();
    RecordingDeviceContext printed(r.Width(), r.Height());
    ASSERT_TRUE(view->DrawObjects(printed, r, r, true));
    const DrawCall* wide = FirstOf(printed.Calls(), DrawCall::Polygon);
    ASSERT_NE(wide, nullptr);
    ViewPoint east;
    ASSERT_TRUE(view->GeoToScreen(-23, -42, east, r, DatumShift::On));
    int right = 0;
    for (const QPoint& p : wide->points)
        right = std::max(right, p.x());
    EXPECT_NEAR(right, east.X, 1);
}

TEST(ShapeClip, OutlinesAndLinesAreCutToTheBox)
{
    const ClipBox box{0, 0, 100, 100};
    struct Case {
        const char* name;
        std::vector<QPoint> in;
        std::vector<QPoint> outline;
        size_t runs;
    };
    const Case cases[] = {
        {"inside", {{10, 10}, {90, 10}, {50, 90}}, {{10, 10}, {90, 10}, {50, 90}}, 1},
        {"around the box", {{-1000000000, -1000000000}, {1000000000, -1000000000}, {1000000000, 1000000000},
                            {-1000000000, 1000000000}}, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0},
        {"half out", {{50, 50}, {150, 50}, {150, 80}, {50, 80}}, {{50, 50}, {100, 50}, {100, 80}, {50, 80}}, 2},
        {"all out", {{200, 200}, {300, 200}, {300, 300}}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QPoint> got = ClipOutline(c.in.data(), int(c.in.size()), box);
        // same ring, wherever it starts
        ASSERT_EQ(got.size(), c.outline.size());
        if (!got.empty()) {
            const auto start = std::find(got.begin(), got.end(), c.outline.front());
            ASSERT_NE(start, got.end());
            std::rotate(got.begin(), start, got.end());
            EXPECT_EQ(got, c.outline);
        }
        EXPECT_EQ(ClipPolyline(c.in.data(), int(c.in.size()), box).size(), c.runs);
    }
    // a line leaving and coming back is two runs, each cut at the edge
    const std::vector<QPoint> zigzag = {{10, 10}, {200, 10}, {200, 50}, {10, 50}};
    const auto runs = ClipPolyline(zigzag.data(), 4, box);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (std::vector<QPoint>{{10, 10}, {100, 10}}));
    EXPECT_EQ(runs[1], (std::vector<QPoint>{{100, 50}, {10, 50}}));
}

// While quilting charts of two scales, the rings are sized in the view's
// pixels (the base grid's), whichever chart lies under the ship.
TEST_F(ObjectLayer, RangeRingsWhileQuiltingChartsOfMixedScales)
{
    atlas.Add(AreaChart("/c/n.kap", -22.8, -43.4, -23.2, -42.8, 4800, 3200, 12500));
    auto view = ChartView(-23, -43, 400, 300);
    ASSERT_TRUE(view->QuiltOn());
    view->CenterOn(-23, -43);
    OwnVessel.SetPosition(-23.0, -43.0, 10);
    OwnVessel.SetCircle1Radius(1);
    OwnVessel.SetCircle2Radius(0.5);
    for (double zoom : {1.0, 0.25, 0.5}) {
        SCOPED_TRACE(zoom);
        if (zoom != 1.0) {
            ASSERT_EQ(view->ZoomByResampling(zoom, 200, 150, DatumShift::Off), 0);
        }
        Paint(*view); // the quilt notes its charts
        bool detailed = false;
        for (const QuiltSlot& slot : view->QuiltSlots())
            detailed = detailed || slot.Name == "/c/n.kap";
        EXPECT_TRUE(detailed || zoom == 1.0);
        const ViewPoint ship = Screen(*view, -23.0, -43.0);
        const std::vector<DrawCall> calls = Record(*view);
        std::vector<double> radii;
        for (const DrawCall& c : calls)
            if (c.kind == DrawCall::Ellipse && c.pen.colour == QColor(0, 0, 255))
                radii.push_back((c.points[1].x() - c.points[0].x()) / 2.0);
        ASSERT_EQ(radii.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            const double nm = k == 0 ? 1.0 : 0.5;
            const ViewPoint north = Screen(*view, -23.0 + nm / 60, -43.0);
            EXPECT_NEAR(radii[k], std::hypot(north.X - ship.X, north.Y - ship.Y), 1.0);
        }
    }
}

// On a chart whose meridians lean, a target's hull lies along its triangle.
TEST_F(ObjectLayer, TargetHullFollowsItsTriangleOnASkewedChart)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const QString path = kapDir + "/12205_7.KAP";
    MapChartFactory charts;
    TileCache realTiles;
    ViewServices real;
    real.Charts = &charts;
    real.Tiles = &realTiles;
    GeoCanvas view(real);
    view.SetClientRect(0, 0, 800, 600);
    ASSERT_TRUE(view.OpenChart(path, false));
    view.UpdateScrollLimits(view.ClientRect());
    ASSERT_TRUE(view.CenterOnChart());
    ASSERT_EQ(view.ZoomByResampling(0.25, 400, 300, DatumShift::Off), 0);
    double lat = 0, lon = 0;
    ASSERT_TRUE(view.ScreenToGeo(400, 300, lat, lon, view.ClientRect(), DatumShift::On));
    double north = 0;
    ASSERT_TRUE(view.CurrentChart()->NorthAngleAt(lat, lon, 1.0) != 0);
    north = view.CurrentChart()->NorthAngleAt(lat, lon, 1.0);
    EXPECT_GT(std::fabs(north), 1.0);

    for (double heading : {0.0, 60.0, 200.0}) {
        SCOPED_TRACE(heading);
        Target t(QStringLiteral("HULL"), QStringLiteral("00"), QString(), QString(), lat, lon, heading, 0, 0, 0,
                 'N');
        t.IsAis = true;
        t.Length = 300;
        t.Beam = 40;
        t.HeadingValid = true;
        t.SetHeading(heading, true);
        RecordingDeviceContext dc(800, 600);
        ASSERT_TRUE(view.DrawTargetSymbol(dc, t, view.ClientRect()));
        std::vector<QPoint> hull;
        const DrawCall* triangle = nullptr;
        for (const DrawCall& c : dc.Calls()) {
            if (c.kind == DrawCall::Line && c.pen.width == 2)
                hull.push_back(c.points[0]);
            if (c.kind == DrawCall::Polygon && c.points.size() == 3)
                triangle = &c;
        }
        ASSERT_EQ(hull.size(), 5u);
        ASSERT_NE(triangle, nullptr);
        const QPointF stern = (QPointF(hull[2]) + QPointF(hull[3])) / 2;
        const double hullAngle = std::atan2(-(hull[0].y() - stern.y()), hull[0].x() - stern.x());
        const QPointF base = (QPointF(triangle->points[1]) + QPointF(triangle->points[2])) / 2;
        const double triangleAngle
            = std::atan2(-(triangle->points[0].y() - base.y()), triangle->points[0].x() - base.x());
        double diff = std::fabs(hullAngle - triangleAngle) * 180 / 3.141592653589793;
        diff = std::min(diff, 360 - diff);
        // the triangle is 17 pixels of whole-pixel corners: a degree and a half of play
        EXPECT_LT(diff, 1.5);
        // the hull, hundreds of pixels long, against the exact screen angle
        double exact = std::fabs(hullAngle * 180 / 3.141592653589793 - ScreenAngle(heading + north, 0));
        exact = std::fmod(exact, 360);
        EXPECT_LT(std::min(exact, 360 - exact), 1.0);
    }
}

// A target with AIS data but no dimensions is still drawn to scale (its
// triangle); a typed target without the vector symbol takes its own symbol.
TEST_F(ObjectLayer, TargetsChooseTheirDrawing)
{
    auto view = ChartView(-23, -43);
    struct Case {
        bool ais;
        bool vectorSymbol;
        int length, beam;
        bool triangle;
    };
    const Case cases[] = {
        {true, false, 0, 0, true},
        {false, true, 40, 10, true},
        {false, true, 40, 0, false},
        {false, false, 40, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ais << c.vectorSymbol << c.length << c.beam);
        TargetList.DeleteAll();
        auto* t = new Target(QStringLiteral("T"), QStringLiteral("00"), SymbolsFile(), QString(), -23.0, -43.0,
                             30, 5, 0, 0, 'N');
        t->IsAis = c.ais;
        t->VectorSymbol = c.vectorSymbol;
        t->Length = c.length;
        t->Beam = c.beam;
        TargetList.Add(t);
        bool triangle = false;
        for (const DrawCall& call : Record(*view))
            triangle = triangle || (call.kind == DrawCall::Polygon && call.points.size() == 3);
        EXPECT_EQ(triangle, c.triangle);
    }
}

// A route of one waypoint takes the symbol path, which draws no route.
TEST_F(ObjectLayer, SinglePointRouteDrawsNothing)
{
    auto view = ChartView(-23, -43);
    auto* w = new WayPoint(-23, -43, 2, QStringLiteral("W"));
    w->SetVisible(false);
    WaypointList.Append(w);
    auto* route = new Route();
    route->AddWaypoint(w);
    RouteList.Append(route);
    EXPECT_TRUE(Record(*view).empty());
}

// A route is drawn again from the screen points of its last paint, moved by
// a scroll, and converted afresh when a waypoint moves: every paint draws the
// lines a fresh view scrolled to the same place draws.
TEST_F(ObjectLayer, RouteRepaintsFollowScrollsAndMovedWaypoints)
{
    auto* route = new Route();
    const GeoPoint legs[3] = {GeoPoint(-22.97, -43.05), GeoPoint(-23.0, -43.01), GeoPoint(-23.03, -42.96)};
    for (int i = 0; i < 3; ++i) {
        auto* w = new WayPoint(legs[i].Lat.Degrees(), legs[i].Lon.Degrees(), 2, QStringLiteral("W%1").arg(i));
        WaypointList.Append(w);
        route->AddWaypoint(w);
    }
    RouteList.Append(route);
    const auto lines = [](const std::vector<DrawCall>& calls) {
        std::vector<std::vector<QPoint>> found;
        for (const DrawCall& c : calls)
            if (c.kind == DrawCall::Line)
                found.push_back(c.points);
        return found;
    };
    // the view turned by rotation degrees before the step's scroll
    struct Step {
        int dx, dy;
        bool moveWaypoint;
        double rotation;
    };
    const Step steps[] = {{0, 0, false, 0},  {0, 0, false, 0},  {10, -5, false, 0}, {-3, 4, false, 0},
                          {0, 0, true, 0},   {7, 7, false, 0},  {0, 0, false, 0},   {0, 0, false, 30},
                          {0, 0, false, 30}, {6, -4, false, 30}, {0, 0, false, 45}, {0, 0, true, 45},
                          {-5, 2, false, 0}};
    auto view = ChartView(-23, -43);
    bool moved = false;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        if (steps[i].moveWaypoint) {
            moved = !moved;
            const GeoPoint to = moved ? GeoPoint(-23.012, -42.99) : legs[1];
            ASSERT_TRUE(route->WaypointAt(1)->SetPosition(to.Lat.Degrees(), to.Lon.Degrees()));
        }
        view->SetRotation(steps[i].rotation);
        view->ScrollBy(steps[i].dx, steps[i].dy, false);
        const auto drawn = lines(Record(*view));
        auto fresh = ChartView(-23, -43);
        fresh->SetRotation(steps[i].rotation);
        fresh->SetScrollOrigin(view->ScrollOriginX(), view->ScrollOriginY());
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn, lines(Record(*fresh)));
    }
}

// ---- picture checks

TEST_F(ObjectLayer, PictureZoneFromCacheAfterScrollAndInCourseUp)
{
    auto view = ChartView(-23, -43);
    Zone* zone = AddZone({GeoPoint(-22.97, -43.06), GeoPoint(-22.95, -42.97), GeoPoint(-23.03, -42.94),
                          GeoPoint(-23.05, -43.03)});
    zone->hatch = true;
    Paint(*view);
    view->ScrollBy(12, -7, false);
    EXPECT_TRUE(testsupport::SamePicture(Paint(*view), "layer_zone_scrolled", 8, 60));
    ASSERT_EQ(zone->screenCache.size(), 1u);
    Settings.CourseUp = true;
    Settings.CutSpeed = 0.5;
    OwnVessel.SetPosition(-23, -43, 10);
    OwnVessel.SetSpeed(6);
    OwnVessel.SetCourse(35);
    EXPECT_TRUE(testsupport::SamePicture(Paint(*view), "layer_zone_course_up", 8, 80));
}

TEST_F(ObjectLayer, PictureActiveLegCrossTrackLines)
{
    auto view = ChartView(-23, -43);
    const GeoPoint legs[3] = {GeoPoint(-22.95, -43.1), GeoPoint(-23.0, -43.02), GeoPoint(-23.06, -42.95)};
    auto* route = new Route();
    for (int i = 0; i < 3; ++i) {
        auto* w = new WayPoint(legs[i].Lat.Degrees(), legs[i].Lon.Degrees(), 2, QStringLiteral("W%1").arg(i));
        w->SetMaxXte(1);
        WaypointList.Append(w);
        route->AddWaypoint(w);
    }
    RouteList.Append(route);
    ActiveRoute = route;
    ActiveWaypoint = route->WaypointAt(2);
    const QImage image = Paint(*view);
    EXPECT_TRUE(testsupport::SamePicture(image, "layer_active_leg", 8, 80));
    ActiveWaypoint = route->WaypointAt(0); // no leg before the first waypoint
    EXPECT_NE(Paint(*view), image);
}

TEST_F(ObjectLayer, PictureOwnTrueScaleHullAndItsMinimum)
{
    auto view = ChartView(-23, -43);
    ASSERT_EQ(view->ZoomByResampling(1.0 / 64, 160, 120, DatumShift::Off), 0);
    view->CenterOn(-23, -43);
    ResetObjects(QStringLiteral(".."));
    OwnVessel.SetPosition(-23, -43, 10);
    OwnVessel.SetHeading(30, true);
    OwnVessel.SetVectorWidthMeters(12);
    OwnVessel.SetVectorHeightMeters(40);
    EXPECT_TRUE(testsupport::SamePicture(Paint(*view), "layer_own_hull", 8, 80));

    // zoomed out, the hull takes its least size about the ship's position
    ASSERT_EQ(view->ZoomByResampling(64, 160, 120, DatumShift::Off), 0);
    view->CenterOn(-23, -43);
    const ViewRect r = view->ClientRect();
    RecordingDeviceContext dc(r.Width(), r.Height());
    ASSERT_TRUE(view->DrawObjects(dc, r, r, false));
    const DrawCall* hull = nullptr;
    for (const DrawCall& c : dc.Calls())
        if (c.kind == DrawCall::Polygon && c.points.size() == 7)
            hull = &c;
    ASSERT_NE(hull, nullptr);
    const int m = ScreenWidthPixels() / 84;
    // bow to stern, turned by the heading
    const double length = std::hypot(hull->points[4].x() - (hull->points[1].x() + hull->points[2].x()) / 2.0,
                                     hull->points[4].y() - (hull->points[1].y() + hull->points[2].y()) / 2.0);
    EXPECT_NEAR(length, 2 * m, 1.5);
    EXPECT_TRUE(testsupport::SamePicture(Paint(*view), "layer_own_hull_minimum", 8, 60));
}

TEST_F(ObjectLayer, PictureGuardSectorWithTheVectorKernel)
{
    auto view = ChartView(-23, -43);
    ASSERT_EQ(view->ZoomByResampling(0.25, 160, 120, DatumShift::Off), 0);
    view->CenterOn(-23, -43);
    ResetObjects(QStringLiteral("20"));
    OwnVessel.SetPosition(-23, -43, 10);
    OwnVessel.SetCourse(50);
    OwnVessel.SetSpeed(10);
    OwnVessel.SetVectorSeconds(360); // a mile ahead
    Settings.ShowGuardZone = true;
    Settings.AntiGrndAng = 40;
    Settings.AntiGrndMinDist = 0.5;
    const QImage without = Paint(*view);
    S57KernelActive = true;
    const QImage with = Paint(*view);
    EXPECT_NE(with, without);
    EXPECT_TRUE(testsupport::SamePicture(with, "layer_guard_sector", 8, 80));
}

TEST_F(ObjectLayer, PictureTargetsWithAndWithoutDimensions)
{
    auto view = ChartView(-23, -43);
    ASSERT_EQ(view->ZoomByResampling(1.0 / 16, 160, 120, DatumShift::Off), 0);
    view->CenterOn(-23, -43);
    auto* sized = new Target(QStringLiteral("GRANDE"), QStringLiteral("00"), SymbolsFile(), QString(), -23.0,
                             -43.002, 60, 8, 0, 0, 'N');
    sized->IsAis = true;
    sized->Length = 300;
    sized->Beam = 50;
    sized->HeadingValid = true;
    sized->SetHeading(70, true);
    sized->SetVectorSeconds(60);
    auto* bare = new Target(QStringLiteral("SEM"), QStringLiteral("00"), SymbolsFile(), QString(), -23.0015,
                            -42.998, 300, 5, 0, 0, 'N');
    bare->IsAis = true;
    bare->SetVectorSeconds(60);
    auto* plain = new Target(QStringLiteral("RADAR"), QStringLiteral("00"), SymbolsFile(), QString(), -22.9985,
                             -42.998, 200, 5, 0, 0, 'N');
    plain->SetVectorSeconds(60);
    TargetList.Add(sized);
    TargetList.Add(bare);
    TargetList.Add(plain);
    EXPECT_TRUE(testsupport::SamePicture(Paint(*view), "layer_targets", 8, 120));
}

// Counts the symbols drawn, as the layer draws them.
struct CountedWaypoint final : WayPoint {
    CountedWaypoint(double lat, double lon, int& drawn) : WayPoint(lat, lon, 2, QStringLiteral("C")), drawn_(drawn) {}
    bool DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int range,
                    double rotation) override
    {
        ++drawn_;
        return WayPoint::DrawSymbol(dc, x, y, left, top, right, bottom, range, rotation);
    }
    int& drawn_;
};

TEST_F(ObjectLayer, APaintVisitsOnlyTheWaypointsAboutTheScreenAfterAddsMovesAndDeletes)
{
    auto view = ChartView(-23, -43);
    int onScreen = 0, offScreen = 0;
    // on the same chart, hundreds of pixels off the window: a walk of the
    // list would draw (and clip) every one of them
    for (int i = 0; i < 3000; ++i)
        WaypointList.Append(new CountedWaypoint(-23.5 - (i % 50) * 0.005, -43.5 + (i / 50) * 0.01, offScreen));
    std::vector<CountedWaypoint*> near;
    for (int i = 0; i < 5; ++i) {
        near.push_back(new CountedWaypoint(-23.0 + i * 0.01, -43.0 + i * 0.01, onScreen));
        WaypointList.Append(near.back());
    }
    const auto drawnSymbols = [&] {
        onScreen = offScreen = 0;
        Record(*view);
        return std::pair{onScreen, offScreen};
    };
    EXPECT_EQ(drawnSymbols(), std::pair(5, 0));

    // moved onto the screen and off it again, by the waypoints themselves
    auto* far = static_cast<CountedWaypoint*>(WaypointList.GetAt(0));
    ASSERT_TRUE(far->SetPosition(-23.02, -43.02));
    EXPECT_EQ(drawnSymbols(), std::pair(5, 1));
    ASSERT_TRUE(near[0]->SetLatitude(-23.9));
    EXPECT_EQ(drawnSymbols(), std::pair(4, 1));

    // deleted, taken out, and a new one in their place
    const int last = WaypointList.Count() - 1;
    ASSERT_TRUE(WaypointList.DeleteAt(last));
    ASSERT_TRUE(WaypointList.RemoveAt(0));
    EXPECT_EQ(drawnSymbols(), std::pair(3, 0));
    delete far;
    WaypointList.Append(new CountedWaypoint(-22.99, -42.99, onScreen));
    EXPECT_EQ(drawnSymbols(), std::pair(4, 0));

    // a range circle reaching the screen from far off it is drawn
    int ringDrawn = 0;
    auto* ringed = new CountedWaypoint(-23.95, -43.9, ringDrawn);
    WaypointList.Append(ringed);
    ringed->SetRangeShown(false);
    ringed->SetArrivalRadius(60);
    drawnSymbols();
    EXPECT_EQ(ringDrawn, 0);
    ringed->SetRangeShown(true);
    drawnSymbols();
    EXPECT_EQ(ringDrawn, 1);
}

} // namespace
