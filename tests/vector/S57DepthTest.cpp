#include <cmath>
#include <ogr_geometry.h>

#include "VectorFixture.h"

namespace {

// What GDAL's tool says of a point in one cell: land there, and the least
// DRVAL1 and DRVAL2 of the depth areas that hold it (edges count).
struct Oracle {
    bool land = false;
    int areas = 0;
    double lo = std::nan(""), hi = std::nan("");
};

double Least(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b); }

Oracle Ask(const QString& cell, double lat, double lon)
{
    const QString point = QStringLiteral("MakePoint(%1, %2)")
                              .arg(QString::fromStdString(FormatDecimal(lon, 9)))
                              .arg(QString::fromStdString(FormatDecimal(lat, 9)));
    Oracle o;
    const double land = OgrSqlValue(
        cell, "SELECT COUNT(*) AS n FROM LNDARE WHERE ST_Intersects(GEOMETRY, " + point + ")", "n");
    o.land = land > 0;
    const QString where = " WHERE ST_Intersects(GEOMETRY, " + point + ")";
    const QString sql = "SELECT MIN(DRVAL1) AS lo, MIN(DRVAL2) AS hi, COUNT(*) AS n FROM DEPARE" + where;
    o.lo = OgrSqlValue(cell, sql, "lo");
    o.hi = OgrSqlValue(cell, sql, "hi");
    o.areas = static_cast<int>(OgrSqlValue(cell, sql, "n"));
    return o;
}

} // namespace

class S57Depth : public CataloguedCells {
protected:
    // The oracle over every catalogued cell whose bounds hold the point.
    Oracle AskAll(double lat, double lon)
    {
        Oracle all;
        for (int i = 0; i < S57CatalogueCellCount(0); ++i) {
            S57CellEntry* e = nullptr;
            EXPECT_TRUE(S57GetCellEntry(0, i, e));
            if (!e || lat < e->South || lat > e->North || lon < e->West || lon > e->East)
                continue;
            const Oracle o = Ask(e->Path.toQString(), lat, lon);
            all.land = all.land || o.land;
            all.areas += o.areas;
            all.lo = Least(all.lo, o.lo);
            all.hi = Least(all.hi, o.hi);
        }
        return all;
    }
};

// Land reads 0 whatever the correction; a sounding counts only near the
// point and within the depth range of the areas holding it; without one the
// shallowest area's depth; outside every depth area nothing.
TEST_F(S57Depth, AgreesWithGdalsSql)
{
    const struct {
        const char* what;
        double lat, lon;
        double viewNm;   // half the visible latitude span
        double correction;
        bool noSoundingNear;
    } cases[] = {
        {"land", -32.4973523, 60.976465325, 0.9, 1.5, false},
        {"edge -5..0 / 0..2", -32.4942566, 60.9741665, 0.9, 0, false},
        {"overview 0..5.4 area", 68.37991, -166.51639, 30, 0, false},
        {"no soundings in the cell", -32.40178645, 60.83840255, 3, 0, true},
        {"no soundings, corrected", -32.40178645, 60.83840255, 3, 1.5, true},
        {"0..2 area", -32.3435187, 60.906966429223, 3, 0, true},
        {"outside every depth area", -32.45, 60.95, 3, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Oracle o = AskAll(c.lat, c.lon);
        const double span = c.viewNm / 30;
        double depth = -999;
        const bool found = S57DepthAt(c.lat, c.lon, c.lat - span / 2, c.lon - span, c.lat + span / 2,
                                      c.lon + span, c.correction, depth);
        if (o.land) {
            ASSERT_TRUE(found);
            EXPECT_EQ(depth, 0);
            continue;
        }
        if (o.areas == 0) {
            EXPECT_FALSE(found);
            EXPECT_EQ(depth, -999);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_GE(depth, o.lo + c.correction - 1e-9);
        if (!std::isnan(o.hi)) {
            EXPECT_LE(depth, o.hi + c.correction + 1e-9);
        }
        if (c.noSoundingNear) {
            EXPECT_NEAR(depth, o.lo + c.correction, 1e-9);
        }
    }
}

// Standing on a sounding gives that sounding, held within its area's range;
// a view so small that its half-span is under the sounding's distance uses
// the area's depth instead.
TEST_F(S57Depth, ASoundingUnderThePoint)
{
    S57CellEntry* entry = nullptr;
    for (int i = 0; i < S57CatalogueCellCount(0); ++i)
        if (S57GetCellEntry(0, i, entry) && entry->Name == "AA500006")
            break;
    ASSERT_TRUE(entry && entry->Name == "AA500006");
    const auto cell = S57Kernel.Cell(entry->Path.c_str());
    ASSERT_TRUE(cell);
    int checked = 0;
    for (const S57Feature& f : cell->Features) {
        const auto* many = dynamic_cast<const OGRMultiPoint*>(f.Geometry.get());
        if (f.Class != "SOUNDG" || !many || many->getNumGeometries() == 0 || checked >= 3)
            continue;
        const OGRPoint* s = many->getGeometryRef(0);
        const Oracle o = AskAll(s->getY(), s->getX());
        if (o.land || o.areas == 0)
            continue;
        double depth = 0;
        ASSERT_TRUE(S57DepthAt(s->getY(), s->getX(), s->getY() - 0.01, s->getX() - 0.01,
                               s->getY() + 0.01, s->getX() + 0.01, 1.5, depth));
        double expected = std::max(s->getZ(), o.lo);
        if (!std::isnan(o.hi))
            expected = std::min(expected, o.hi);
        EXPECT_NEAR(depth, expected + 1.5, 1e-9) << s->getY() << " " << s->getX();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Nothing without the kernel, a catalogue, or finite numbers.
TEST_F(S57Depth, NothingWithoutKernelOrCells)
{
    double depth = 7;
    EXPECT_FALSE(S57DepthAt(std::nan(""), 60.97, -32.5, 60.9, -32.4, 61.0, 0, depth));
    S57FreeCatalogues();
    EXPECT_FALSE(S57DepthAt(-32.4942566, 60.9741665, -32.5, 60.9, -32.4, 61.0, 0, depth));
    S57KernelActive = false;
    EXPECT_FALSE(S57DepthAt(-32.4942566, 60.9741665, -32.5, 60.9, -32.4, 61.0, 0, depth));
    EXPECT_EQ(depth, 7);
}
