// Zone editing without a window: ring-aware vertex edits of a zone's copy
// applied back to the zone, lengths and areas, the editors' couplings and the
// zone list's rows.
#include "objects/Areacalc.h"
#include "objects/DisplayTexts.h"
#include "objects/Kmlreader.h"
#include "objects/ObjectDialogs.h"
#include "objects/Zone.h"
#include "view/Zoneediting.h"

#include "ObjectsFixture.h"
#include "TestSupport.h"
#include "platform/Numbers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/PolygonArea.hpp>

#include <cmath>
#include <functional>

namespace {

using Rings = std::vector<std::vector<GeoPoint>>;

// A zone built ring by ring through the zone's own hole rule.
std::unique_ptr<Zone> ZoneOfRings(const Rings& rings)
{
    auto zone = std::make_unique<Zone>();
    // The kind is set before the rings because AddHole turns a circle down.
    zone->SetType(Zone::KindPolygon);
    zone->SetClosed(true);
    for (size_t k = 0; k < rings.size(); ++k) {
        // Ring 0 is the outline and needs no call. A later ring opens its hole first, so the
        // points added next land in it; with kHoled the hole table becomes 4, 7. AddHole also
        // refuses while the hole before it has no vertex, so an empty ring between two holes would
        // fail here.
        if (k > 0) {
            EXPECT_TRUE(zone->AddHole());
        }
        for (const GeoPoint& p : rings[k])
            zone->AddPoint(p.Lat.Degrees(), p.Lon.Degrees());
    }
    return zone;
}

// Splits the zone's flat vertex array by the half-open [begin, end) ranges from Rings(). For
// kHoled these are 0-4, 4-7 and 7-11, which gives back the nesting that ZoneOfRings took in.
Rings RingsOfZone(const Zone& zone)
{
    Rings rings;
    for (const auto& [begin, end] : zone.Rings()) {
        rings.emplace_back();
        for (int i = begin; i < end; ++i)
            rings.back().push_back(*zone.GetVertex(i));
    }
    return rings;
}

// Fills in the geometry of an edit by hand, so the length and area functions can run without
// EditProperties or an installed editor. The vertices stay in one flat list and holeStarts alone
// tells where a hole begins, so the two must be copied together.
ZoneEdit EditOf(const Zone& zone)
{
    ZoneEdit edit;
    for (int i = 0; i < zone.VertexCount(); ++i)
        edit.vertices.push_back(*zone.GetVertex(i));
    edit.holeStarts = zone.HoleStarts();
    // Set whatever the zone says, so closing legs are counted; the test of an open line clears it
    // again.
    edit.closed = true;
    return edit;
}

// An editor that runs one edit on the copy, as the polygon editor does, and
// closes.
struct ScriptedEditor : ObjectDialogs {
    bool EditWaypoint(WayPoint&) override { return false; }
    bool EditTrack(Track&, int) override { return false; }
    bool EditZone(ZoneEdit& edit) override
    {
        // Copied before the step runs, so a test can check what the zone handed out even after the
        // step has shifted the hole starts.
        opened = edit;
        // The test must set step first: calling an empty std::function throws.
        step(edit);
        if (edit.verticesChanged)
            edit.verticesChanged(edit);
        // Answers OK even when the step refused its edit, so the zone then applies an unchanged
        // copy.
        return true;
    }
    std::function<void(ZoneEdit&)> step;
    ZoneEdit opened;
};

// Installs the dialogs for a scope and puts the former ones back in the destructor, which also
// runs when an ASSERT leaves the test early. It does not own the editor: declare the editor first,
// so that it is destroyed after the pointer to it has been taken out.
struct InstalledEditor {
    explicit InstalledEditor(ObjectDialogs& dialogs) : previous(SetObjectDialogs(&dialogs)) {}
    ~InstalledEditor() { SetObjectDialogs(previous); }
    ObjectDialogs* previous;
};

// Compares two zones by what they contain, not by their vertices. It samples a grid of (steps + 1)
// squared points, borders included, so 60 steps make 3721 points, and it counts the disagreements
// to give one failure with a total.
void ExpectSameContainment(const Zone& edited, const Zone& expected, double south, double west, double north,
                           double east, int steps)
{
    int inside = 0, differ = 0;
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; j <= steps; ++j) {
            const double lat = south + (north - south) * i / steps;
            const double lon = west + (east - west) * j / steps;
            const bool a = edited.ContainsPosition(lat, lon);
            inside += a;
            // The comparison binds tighter than +=, so differ grows by 1 where the two answers are
            // unlike.
            differ += a != expected.ContainsPosition(lat, lon);
        }
    // Without a point inside, two zones that contain nothing, or a grid laid beside them, would
    // agree and pass.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(differ, 0);
}

// Reference area from GeographicLib on the WGS84 ellipsoid: the outline's area less that of the
// holes.
double GeodesicAreaNm2(const Rings& rings)
{
    double total = 0.0;
    for (size_t k = 0; k < rings.size(); ++k) {
        GeographicLib::PolygonArea polygon(GeographicLib::Geodesic::WGS84());
        for (const GeoPoint& p : rings[k])
            polygon.AddPoint(p.Lat.Degrees(), p.Lon.Degrees());
        double perimeter = 0.0, a = 0.0;
        // The second argument asks for a signed area. A clockwise ring, such as those of kHoled,
        // then comes out negative instead of as the rest of the globe, and fabs drops the sign so
        // that the vertex order does not matter.
        polygon.Compute(false, true, perimeter, a);
        total += (k == 0 ? 1 : -1) * std::fabs(a);
    }
    return total / (1852.0 * 1852.0);
}

void UseNauticalMiles()
{
    // Settings is shared state that the display texts depend on. A factor of 1.0 leaves distances
    // in nautical miles. The tests that call this create a DefaultObjectSettings first, and the
    // one that needs kilometres overwrites the fields afterwards.
    Settings.DistanceFactor = 1.0;
    Settings.DistanceUnitLabel = QStringLiteral("M");
    Settings.DistancesDecPlaces = 3;
    Settings.CourseRefLabel = QStringLiteral("T");
    Settings.MagneticDeclination = 0.0;
}

// An outline one degree square with two separate holes. In the flat list the outline is 0 to 3,
// the first hole 4 to 6 and the second 7 to 10, so the hole starts are 4 and 7. The first hole has
// three vertices, the fewest a hole may keep, and the second has one to spare; the removal cases
// below depend on that difference.
const Rings kHoled = {
    {GeoPoint(-23.0, -43.0), GeoPoint(-22.0, -43.0), GeoPoint(-22.0, -42.0), GeoPoint(-23.0, -42.0)},
    {GeoPoint(-22.9, -42.9), GeoPoint(-22.6, -42.9), GeoPoint(-22.6, -42.6)},
    {GeoPoint(-22.4, -42.4), GeoPoint(-22.1, -42.4), GeoPoint(-22.1, -42.1), GeoPoint(-22.4, -42.1)},
};

} // namespace

// Each edit stays in the ring of the row it starts from; the zone takes the
// result with its hole table, and contains what a zone built ring by ring
// with the same edit contains.
TEST(ZoneRingEditing, EditsStayInTheRowsRingAndHolesKeepThreeVertices)
{
    // Lies east of the outline's side at -42 but within the sampled grid, which reaches -41.85.
    const GeoPoint extra(-22.5, -41.9);
    const struct {
        const char* what;
        std::function<bool(ZoneEdit&)> edit;
        // The edit function's own answer. False means it refused, and then expected holds the
        // rings unchanged.
        bool done;
        Rings expected;
    } cases[] = {
        {"after the outer ring's last vertex", [&](ZoneEdit& e) { return InsertVertexAfter(e, 3, extra); }, true,
         {{kHoled[0][0], kHoled[0][1], kHoled[0][2], kHoled[0][3], extra}, kHoled[1], kHoled[2]}},
        {"before vertex 0", [&](ZoneEdit& e) { return InsertVertexAfter(e, -1, GeoPoint(-23.0, -42.5)); }, true,
         {{GeoPoint(-23.0, -42.5), kHoled[0][0], kHoled[0][1], kHoled[0][2], kHoled[0][3]}, kHoled[1], kHoled[2]}},
        {"after the first hole's last vertex",
         [&](ZoneEdit& e) { return InsertVertexAfter(e, 6, GeoPoint(-22.8, -42.7)); }, true,
         {kHoled[0], {kHoled[1][0], kHoled[1][1], kHoled[1][2], GeoPoint(-22.8, -42.7)}, kHoled[2]}},
        {"a three-vertex hole's vertex", [](ZoneEdit& e) { return RemoveVertex(e, 5); }, false, kHoled},
        {"a four-vertex hole's vertex", [](ZoneEdit& e) { return RemoveVertex(e, 9); }, true,
         {kHoled[0], kHoled[1], {kHoled[2][0], kHoled[2][1], kHoled[2][3]}}},
        {"an outer vertex", [](ZoneEdit& e) { return RemoveVertex(e, 1); }, true,
         {{kHoled[0][0], kHoled[0][2], kHoled[0][3]}, kHoled[1], kHoled[2]}},
        {"extracted points",
         [&](ZoneEdit& e) {
             // The two points go in at flat indices 4 and 5, ahead of the holes, whose starts move
             // from 4 and 7 to 6 and 9. The lambda answers true by itself, since the case table
             // wants a bool.
             AppendToOuterRing(e, {extra, GeoPoint(-23.0, -41.95)});
             return true;
         },
         true, {{kHoled[0][0], kHoled[0][1], kHoled[0][2], kHoled[0][3], extra, GeoPoint(-23.0, -41.95)}, kHoled[1],
                kHoled[2]}},
        {"a moved hole vertex", [](ZoneEdit& e) { return MoveVertexLatitude(e, 4, -22.95); }, true,
         {kHoled[0], {GeoPoint(-22.95, -42.9), kHoled[1][1], kHoled[1][2]}, kHoled[2]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto zone = ZoneOfRings(kHoled);
        const uint64_t revision = zone->VertexRevision();
        ScriptedEditor editor;
        bool done = false;
        editor.step = [&](ZoneEdit& e) { done = c.edit(e); };
        InstalledEditor installed(editor);
        // The installed editor is reached from inside this call, so by the time it returns the
        // step has set done and the copy has been applied. The scripts pick their vertices
        // themselves, whatever row is passed here.
        ASSERT_TRUE(zone->EditProperties(0));
        EXPECT_EQ(done, c.done);
        // Read from the copy made before the edit, so it is 4 and 7 even where the edit moves the
        // holes.
        EXPECT_EQ(editor.opened.holeStarts, (std::vector<int>{4, 7}));
        const Rings got = RingsOfZone(*zone);
        // ASSERT rather than EXPECT, because the loops below index both sides with the same
        // numbers.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t k = 0; k < got.size(); ++k) {
            ASSERT_EQ(got[k].size(), c.expected[k].size()) << "ring " << k;
            for (size_t i = 0; i < got[k].size(); ++i) {
                EXPECT_DOUBLE_EQ(got[k][i].Lat.Degrees(), c.expected[k][i].Lat.Degrees());
                EXPECT_DOUBLE_EQ(got[k][i].Lon.Degrees(), c.expected[k][i].Lon.Degrees());
            }
        }
        // Holds for the refused removal as well: the editor still answers OK, and applying an
        // unchanged copy raises the revision.
        EXPECT_GT(zone->VertexRevision(), revision);
        EXPECT_FALSE(zone->IsSaved());
        // The grid goes a little past the rings on all four sides, so points outside are compared
        // too.
        ExpectSameContainment(*zone, *ZoneOfRings(c.expected), -23.05, -43.05, -21.95, -41.85, 60);
    }
}

TEST(ZoneRingEditing, ZoneRefusesHoleTablesThatBreakItsRings)
{
    auto zone = ZoneOfRings(kHoled);
    std::vector<GeoPoint> all;
    for (const auto& ring : kHoled)
        all.insert(all.end(), ring.begin(), ring.end());
    // For 11 vertices these tables give, in turn, an outline of two vertices, a first hole of two
    // (4 and 5), a last hole of two (9 and 10), starts out of order, and eleven equal starts,
    // which leave empty holes and pass the limit of ten.
    for (const std::vector<int>& starts :
         {std::vector<int>{2, 7}, std::vector<int>{4, 6}, std::vector<int>{4, 9}, std::vector<int>{7, 4},
          std::vector<int>(11, 3)}) {
        EXPECT_FALSE(zone->SetRings(all, starts));
        // A refused table must leave the earlier rings in force, not a partly replaced set.
        EXPECT_EQ(zone->HoleStarts(), (std::vector<int>{4, 7}));
        EXPECT_EQ(zone->VertexCount(), 11);
    }
    // With an empty table the same vertices are accepted as a single ring, and the holes are gone.
    EXPECT_TRUE(zone->SetRings(all, {}));
    EXPECT_TRUE(zone->HoleStarts().empty());
}

// The two-hole polygon of the KML file as the import stores it: every edit
// keeps its holes where they were, and containment is the zone's own test on
// a zone built with the same rings.
TEST(ZoneRingEditing, KmlHoledPolygonKeepsItsHolesThroughEdits)
{
    VELMORA_REQUIRE_DATA(kml, QStringLiteral("kml"));
    KmlTables tables;
    int status = 0;
    QString error;
    ASSERT_TRUE(LoadKmlPolygons(kml + QStringLiteral("/20160516_0013d.kml"), tables, status, error));
    std::unique_ptr<Zone> zone;
    // Polygon numbers start at 1. The !zone condition ends the search at the first polygon with
    // two holes, and a candidate is tested for null before its holes are counted.
    for (int i = 1; i <= static_cast<int>(tables.polygons.size()) && !zone; ++i) {
        auto candidate = MakeKmlZone(tables, i, QStringLiteral("20160516_0013d"));
        if (candidate && candidate->HoleStarts().size() == 2)
            zone = std::move(candidate);
    }
    ASSERT_TRUE(zone);
    const Rings original = RingsOfZone(*zone);
    const std::vector<int> starts = zone->HoleStarts();
    // Limits start at the opposite extremes, so the first vertex of the outline replaces them.
    double south = 90, north = -90, west = 180, east = -180;
    for (const GeoPoint& p : original[0]) {
        south = std::min(south, p.Lat.Degrees());
        north = std::max(north, p.Lat.Degrees());
        west = std::min(west, p.Lon.Degrees());
        east = std::max(east, p.Lon.Degrees());
    }
    // The first hole start is one past the outline's last vertex, so outerEnd - 1 is that vertex's
    // row.
    const int outerEnd = starts[0];
    const GeoPoint last = original[0].back();
    ScriptedEditor editor;
    // One installation serves the three edits below. The step is replaced before each
    // EditProperties call, and the edits build on one another.
    InstalledEditor installed(editor);

    // "Novo Pt" after the outer ring's last vertex, the point editor accepted
    // as it opened (on that vertex)
    editor.step = [&](ZoneEdit& e) { EXPECT_TRUE(InsertVertexAfter(e, outerEnd - 1, last)); };
    ASSERT_TRUE(zone->EditProperties(outerEnd - 1));
    EXPECT_EQ(zone->HoleStarts(), (std::vector<int>{starts[0] + 1, starts[1] + 1}));
    Rings expected = original;
    expected[0].push_back(last);
    ExpectSameContainment(*zone, *ZoneOfRings(expected), south, west, north, east, 80);
    // The new vertex repeats the last one and adds a side of no length, so the zone must still
    // contain what it did before the edit.
    ExpectSameContainment(*zone, *ZoneOfRings(original), south, west, north, east, 80);

    // "Remove Pt" on outer vertex 5
    editor.step = [&](ZoneEdit& e) { EXPECT_TRUE(RemoveVertex(e, 5)); };
    ASSERT_TRUE(zone->EditProperties(5));
    // The expected rings follow the zone edit by edit, so a later comparison also covers the edits
    // before it.
    expected[0].erase(expected[0].begin() + 5);
    // The insertion moved the starts up by one and this removal moves them back to the imported
    // values.
    EXPECT_EQ(zone->HoleStarts(), starts);
    ExpectSameContainment(*zone, *ZoneOfRings(expected), south, west, north, east, 80);

    // two extracted points join the outer ring, not the last hole
    const GeoPoint a = original[0][0], b = original[0][1];
    editor.step = [&](ZoneEdit& e) { AppendToOuterRing(e, {a, b}); };
    ASSERT_TRUE(zone->EditProperties(0));
    expected[0].push_back(a);
    expected[0].push_back(b);
    EXPECT_EQ(zone->HoleStarts(), (std::vector<int>{starts[0] + 2, starts[1] + 2}));
    // If the points had gone to the end of the flat list, this hole would have grown by two.
    EXPECT_EQ(RingsOfZone(*zone)[2].size(), original[2].size());
    ExpectSameContainment(*zone, *ZoneOfRings(expected), south, west, north, east, 80);

    // saved so, read back so
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("holed.zon"));
    ASSERT_TRUE(zone->SaveToFile(path));
    Zone back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.HoleStarts(), zone->HoleStarts());
    // The loaded zone is held against rings built in memory, not against the zone that was saved,
    // so the file has to carry the edits themselves.
    ExpectSameContainment(back, *ZoneOfRings(expected), south, west, north, east, 80);
}

TEST(ZoneEditTotals, LengthCountsEachClosedRingAndNoBridgingLeg)
{
    DefaultObjectSettings settings;
    UseNauticalMiles();
    auto zone = ZoneOfRings(kHoled);
    ZoneEdit edit = EditOf(*zone);
    double expected = 0.0;
    // For a ring of four, i = 3 gives (3 + 1) % 4 = 0, the closing leg. Starting afresh in each
    // ring leaves out the jumps from vertex 3 to 4 and from 6 to 7 in the flat list.
    for (const auto& ring : kHoled)
        for (size_t i = 0; i < ring.size(); ++i)
            expected += ring[i].RhumbDistance(ring[(i + 1) % ring.size()]);
    EXPECT_NEAR(PolyEditLengthNm(edit), expected, 1e-9);

    const std::vector<PolyEditRow> rows = PolyEditRows(edit);
    ASSERT_EQ(rows.size(), 11u);
    // each ring's last row closes to that ring's first vertex
    EXPECT_EQ(rows[3].distance, DisplayDistanceText(kHoled[0][3].RhumbDistance(kHoled[0][0])));
    // Row 6 is the last of the first hole, 4 to 6, so its leg returns to vertex 4 and does not run
    // on to vertex 7.
    EXPECT_EQ(rows[6].distance, DisplayDistanceText(kHoled[1][2].RhumbDistance(kHoled[1][0])));
    // Numbers start at 1 and run on through the rings, so index 10 shows 11.
    EXPECT_EQ(rows[10].number, QStringLiteral("11"));

    // an open polyline: no closing leg, "-" on its last row
    edit.holeStarts.clear();
    // The hole table is emptied along with this change, since starts of 4 and 7 do not fit a list
    // of four vertices.
    edit.vertices = kHoled[0];
    edit.closed = false;
    EXPECT_EQ(PolyEditRows(edit).back().distance, QStringLiteral("-"));
    EXPECT_EQ(PolyEditRows(edit).back().bearing, QStringLiteral("-"));
    // Four vertices left open make three legs.
    EXPECT_NEAR(PolyEditLengthNm(edit),
                kHoled[0][0].RhumbDistance(kHoled[0][1]) + kHoled[0][1].RhumbDistance(kHoled[0][2])
                    + kHoled[0][2].RhumbDistance(kHoled[0][3]),
                1e-9);
}

TEST(ZoneEditTotals, AreasAgreeWithGeodesicPolygonAreas)
{
    DefaultObjectSettings settings;
    UseNauticalMiles();
    // a box across 180 degrees
    ZoneEdit box;
    box.closed = true;
    // The box is 0.4 degrees wide, but its longitudes differ by 359.6 when subtracted as they
    // stand, so the sign change at 180 has to be taken into account.
    box.vertices = {GeoPoint(10.0, 179.8), GeoPoint(10.3, 179.8), GeoPoint(10.3, -179.8), GeoPoint(10.0, -179.8)};
    EXPECT_NEAR(PolyEditAreaNm2(box), 424.1, 424.1 * 1e-4);
    // This allows three parts in ten thousand, about 0.13 here, against about 0.04 for the fixed
    // figure above.
    EXPECT_NEAR(PolyEditAreaNm2(box), GeodesicAreaNm2({box.vertices}), GeodesicAreaNm2({box.vertices}) * 3e-4);
    EXPECT_EQ(PolyEditAreaText(box), DisplayDecimalPoint(QStringLiteral("424.085 M2")));

    auto holed = ZoneOfRings(kHoled);
    const ZoneEdit edit = EditOf(*holed);
    EXPECT_NEAR(PolyEditAreaNm2(edit), GeodesicAreaNm2(kHoled), GeodesicAreaNm2(kHoled) * 3e-4);

    VELMORA_REQUIRE_DATA(kml, QStringLiteral("kml"));
    KmlTables tables;
    int status = 0;
    QString error;
    ASSERT_TRUE(LoadKmlPolygons(kml + QStringLiteral("/20160516_0013d.kml"), tables, status, error));
    int measured = 0;
    for (int i = 1; i <= static_cast<int>(tables.polygons.size()); ++i) {
        auto zone = MakeKmlZone(tables, i, QStringLiteral("k"));
        // A polygon that gave no zone, or fewer than three vertices, has no area to compare.
        if (!zone || zone->VertexCount() < 3)
            continue;
        const double geodesic = GeodesicAreaNm2(RingsOfZone(*zone));
        EXPECT_NEAR(PolyEditAreaNm2(EditOf(*zone)), geodesic, geodesic * 3e-4) << "polygon " << i;
        ++measured;
    }
    // Fails if the loop skipped every polygon, which would otherwise pass with nothing compared.
    EXPECT_GT(measured, 0);
}

TEST(ZoneEditCouplings, TransparencyPercentAndAlpha)
{
    // The pairs fit alpha * 100 / 256 rounded to the nearest whole: 254 gives 99.2 and shows 99,
    // 255 gives 99.6 and shows 100. Dividing by 255 would show 100 for both.
    const struct {
        int alpha, percent;
    } shown[] = {{0, 0}, {128, 50}, {127, 50}, {255, 100}, {1, 0}, {254, 99}};
    for (const auto& c : shown)
        EXPECT_EQ(AlphaPercent(c.alpha), c.percent) << c.alpha;
    // These fit percent * 256 / 100 cut to a whole number and held at 255: 1 gives 2.56 and so 2,
    // 99 gives 253.44 and so 253, and 100 would give 256. The two directions are not exact
    // inverses: 254 shows 99, which typed back gives 253.
    const struct {
        int percent, alpha;
    } typed[] = {{100, 255}, {50, 128}, {0, 0}, {99, 253}, {1, 2}};
    for (const auto& c : typed)
        EXPECT_EQ(PercentAlpha(c.percent), c.alpha) << c.percent;
}

TEST(ZoneEditCouplings, PenAndFillAndClosed)
{
    ZoneEdit e;
    e.penWidth = 5;
    // Style and width constrain each other. Choosing style 1 brings the width down from 5 to 1,
    // and choosing a width of 3 puts the style back to 0.
    ChoosePenStyle(e, 1);
    EXPECT_EQ(e.penStyle, 1);
    EXPECT_EQ(e.penWidth, 1);
    ChoosePenWidth(e, 3);
    EXPECT_EQ(e.penStyle, 0);
    EXPECT_EQ(e.penWidth, 3);
    ChoosePenStyle(e, 1);
    // A width of 1 is compatible with style 1, so the style stays.
    ChoosePenWidth(e, 1);
    EXPECT_EQ(e.penStyle, 1);

    // Starts open, to show that choosing a fill closes the zone.
    e.closed = false;
    for (int choice = 1; choice <= 3; ++choice) {
        ChooseFill(e, choice);
        EXPECT_TRUE(e.closed);
        EXPECT_EQ(FillChoice(e), choice);
    }
    e.active = true;
    // Opening the line drops what needs an area: the fill goes back to 0 and the alarm is switched
    // off.
    ChooseClosed(e, false);
    EXPECT_EQ(FillChoice(e), 0);
    EXPECT_FALSE(e.active);
    EXPECT_FALSE(e.closed);
    EXPECT_EQ(ZoneNameTyped(QStringLiteral("a*b/c<d>e?f\\g")), QStringLiteral("abcdefg"));
}

TEST(ZoneEditCouplings, CircleRadiusIsANumberReadWithEitherDecimalMark)
{
    DefaultObjectSettings settings;
    UseNauticalMiles();
    EXPECT_EQ(CircleRadiusText(1.5), DisplayDecimalPoint(QStringLiteral("1.50 M")));
    // From here a radius in nautical miles is multiplied for display: 1.5 * 1.852 = 2.778, shown
    // as 2.78. Typed numbers go the other way, so 3 is stored as 3 / 1.852.
    Settings.DistanceFactor = 1.852;
    Settings.DistanceUnitLabel = QStringLiteral("km");
    EXPECT_EQ(CircleRadiusText(1.5), DisplayDecimalPoint(QStringLiteral("2.78 km")));
    const struct {
        const char* text;
        bool read;
        double nm;
    } cases[] = {{"3", true, 3 / 1.852}, {"3,5 km", true, 3.5 / 1.852}, {" 0.0276", true, 0.0276 / 1.852},
                 {"abc", false, 7.0}, {"-1", false, 7.0}, {"0,00 km", false, 7.0}, {"", false, 7.0}, {"nan", false, 7.0},
                 {"2abc", false, 7.0}, {"1,5 M", false, 7.0}, {"0", false, 7.0},
                 {"1,2,3", false, 7.0}, {"1e3", false, 7.0}};
    for (const auto& c : cases) {
        // Stands for the radius already in the edit. A text that does not read must leave it at
        // 7.0, so a refused entry cannot overwrite the old value. "1,5 M" is among those because
        // the unit in force is now km.
        double nm = 7.0;
        EXPECT_EQ(CircleRadiusTyped(QString::fromUtf8(c.text), nm), c.read) << c.text;
        EXPECT_NEAR(nm, c.nm, 1e-12) << c.text;
    }
    // OK names what does not read; an untouched radius is not read again
    const struct {
        const char* lat;
        const char* radius;
        // An empty text means the entries are accepted.
        const char* why;
    } oks[] = {
        {"2255000S", "2.78 km", ""},
        {"2255000S", "3,5", ""},
        {"2255000S", "abc", "Raio: \"abc\" não é um número (vírgula ou ponto como separador decimal)."},
        {"2255000S", "0", "Raio: deve ser maior que zero."},
        {"9100000N", "2.78 km", "Latitude inválida: de 0 a 90 graus, minutos abaixo de 60, N ou S."},
    };
    // The last argument is the radius text as the editor opened it, which the "2.78 km" cases
    // match exactly. The latitude packs degrees and minutes, so 2255000S is 22 degrees 55 minutes
    // and 9100000N is past the pole.
    for (const auto& c : oks)
        EXPECT_EQ(CircleEditRefusal(QString::fromUtf8(c.lat), QStringLiteral("04310000W"), QString::fromUtf8(c.radius),
                                    QStringLiteral("2.78 km")),
                  QString::fromUtf8(c.why))
            << c.lat << " " << c.radius;
}

TEST(ZoneListRows, KindsCountsSavedMarkAndSaveName)
{
    auto holed = ZoneOfRings(kHoled);
    // A name that would climb out of the target folder if it were used as a path unchanged.
    holed->SetName(QStringLiteral("../x"));
    const std::vector<GeoPoint> two{GeoPoint(-23, -43), GeoPoint(-22, -43)};
    Zone line(Zone::KindPolygon, QStringLiteral("l"), two, 255, 0, 1, false, false, false, 128, false, false, false);
    // A circle is built from its centre and a rim point, yet its row counts one point.
    Zone circle(Zone::KindCircle, QString(), two, 255, 0, 1, true, false, false, 128, false, false, false);
    circle.MarkSaved();
    const struct {
        const Zone* zone;
        const char *saved, *kind, *points, *holes;
    } cases[] = {{holed.get(), "*", "polígono", "11", "2"},
                 {&line, "*", "linha", "2", "0"},
                 {&circle, "", "círculo", "1", "0"}};
    for (const auto& c : cases) {
        const ZoneListRow row = ZoneListCells(*c.zone);
        EXPECT_EQ(row.saved, QString::fromUtf8(c.saved));
        EXPECT_EQ(row.kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(row.points, QString::fromUtf8(c.points));
        EXPECT_EQ(row.holes, QString::fromUtf8(c.holes));
    }
    EXPECT_FALSE(ZoneSaveName(*holed).contains(u'/'));
    EXPECT_TRUE(ZoneSaveName(*holed).endsWith(QStringLiteral(".zon")));
    // The circle has no name, so a stem has to be supplied; the extension alone would make a
    // hidden file.
    EXPECT_NE(ZoneSaveName(circle), QStringLiteral(".zon"));
    EXPECT_FALSE(ZoneSaveName(circle).startsWith(u'.'));
}
