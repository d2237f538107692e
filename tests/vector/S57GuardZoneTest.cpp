#include <GeographicLib/Rhumb.hpp>
#include <QDirIterator>
#include <QFile>

#include "VectorFixture.h"
#include "geo/Mercator.h"

namespace {

struct Triangle {
    double lat[3], lon[3];   // ship, port corner, starboard corner
    QString Wkt() const
    {
        QString w = QStringLiteral("POLYGON((");
        const int order[] = {0, 1, 2, 0};
        for (int k = 0; k < 4; ++k) {
            if (k > 0)
                w += ',';
            w += QString::fromStdString(FormatDecimal(lon[order[k]], 10) + " "
                                        + FormatDecimal(lat[order[k]], 10));
        }
        return w + "))";
    }
};

// The zone from GeographicLib's rhumb lines on WGS-84.
Triangle ZoneOf(double lat, double lon, double course, double nm, double angle)
{
    const GeographicLib::Rhumb& rhumb = GeographicLib::Rhumb::WGS84();
    Triangle z{{lat, 0, 0}, {lon, 0, 0}};
    rhumb.Direct(lat, lon, course + angle / 2, nm * 1852, z.lat[1], z.lon[1]);
    rhumb.Direct(lat, lon, course + 360 - angle / 2, nm * 1852, z.lat[2], z.lon[2]);
    return z;
}

// Dangers in the zone by GDAL's SQL, one query per rule of the built-in table.
int OracleDangers(const QString& cell, const Triangle& zone, double depth, double height,
                  const QStringList& layers)
{
    QFile f(testsupport::SourceDir() + "/resources/s57/dngcat.dic");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    S57DangerRules rules;
    QString error;
    EXPECT_TRUE(rules.Parse(f.readAll(), error));
    int total = 0;
    for (const S57DangerRule& r : rules.Rules()) {
        const QString cls = QString::fromStdString(r.Class);
        if (!layers.contains(cls))
            continue;
        QString sql = "SELECT COUNT(*) AS n FROM " + cls + " WHERE ST_Intersects(GEOMETRY, ST_GeomFromText('"
                      + zone.Wkt() + "'))";
        if (!r.Attribute.empty())
            sql += " AND " + QString::fromStdString(r.Attribute) + " < "
                   + QString::fromStdString(FormatDecimal(r.AgainstHeight ? height : depth, 3));
        total += static_cast<int>(OgrSqlValue(cell, sql, "n"));
    }
    return total;
}

} // namespace

class S57GuardZone : public VectorKernelFixture {};

// Courses, lengths and apertures on a harbour cell and an overview cell:
// as many dangers as GDAL's SQL finds in the same triangle.
TEST_F(S57GuardZone, AgreesWithGdalsSql)
{
    VELMORA_REQUIRE_DATA(root, "s57");
    Start();
    const struct {
        const char* cell;
        double lat, lon, course, nm, angle, depth, height;
    } cases[] = {
        {"AA500006", -32.49, 60.99, 270, 1, 40, 10, 10},
        {"AA500006", -32.49, 60.99, 90, 1, 40, 10, 10},
        {"AA500006", -32.48, 60.985, 180, 0.5, 60, 2, 10},
        {"AA500006", -32.48, 60.985, 0, 0.2, 10, 10, 10},
        {"US1AK90M", 70.4, -148.5, 0, 20, 40, 10, 10},
        {"US1AK90M", 71.0, -156.0, 225, 10, 90, 5, 30},
        {"US1AK90M", 73.5, -160.0, 45, 1, 40, 10, 10},   // open sea: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " course " + std::to_string(c.course));
        // only the one cell, as the oracle sees it
        S57FreeCatalogues();
        QDirIterator it(root, {QString(c.cell) + ".000"}, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(it.hasNext());
        const QString cell = it.next();
        ASSERT_TRUE(S57ReadCatalogue(QFileInfo(cell).absolutePath().toUtf8().constData()));
        const auto read = S57Kernel.Cell(cell.toStdString());
        ASSERT_TRUE(read);
        QStringList layers;
        for (const auto& [name, count] : read->LayerCounts)
            layers << QString::fromStdString(name);
        const Triangle zone = ZoneOf(c.lat, c.lon, c.course, c.nm, c.angle);
        const int expected = OracleDangers(cell, zone, c.depth, c.height, layers);
        const bool found = S57CheckGuardZone(c.lat, c.lon, c.course, c.nm, c.depth, c.height, c.angle);
        EXPECT_EQ(found, expected > 0);
        EXPECT_EQ(S57DangerCount(), expected);
    }
}

// The harbour example: land, coastline, depth areas and contours ahead to the
// west, found whether or not vector charts are shown; nothing without the
// kernel or for a zone of no length.
TEST_F(S57GuardZone, NeedsOnlyTheDictionaryAndTheRules)
{
    VELMORA_REQUIRE_DATA(cells, "s57/s58/AA500006");
    Start();
    ASSERT_TRUE(S57ReadCatalogue(cells.toUtf8().constData()));
    Settings.VectorLayerVisible = false;
    EXPECT_FALSE(S57ChartViewExists());
    EXPECT_TRUE(S57CheckGuardZone(-32.49, 60.99, 270, 1, 10, 10, 40));
    EXPECT_GT(S57DangerCount(), 0);
    EXPECT_FALSE(S57CheckGuardZone(-32.49, 60.99, 270, 0, 10, 10, 40));
    EXPECT_FALSE(S57CheckGuardZone(-32.49, 60.99, std::nan(""), 1, 10, 10, 40));
    S57KernelActive = false;
    EXPECT_FALSE(S57CheckGuardZone(-32.49, 60.99, 270, 1, 10, 10, 40));
}

// The corners lie within a metre of GeographicLib's rhumb lines: a sector of
// 40 degrees opens to 20 and 340 about the course.
TEST(S57GuardZoneShape, CornersFollowTheRhumbLine)
{
    for (const double nm : {0.1, 1.0, 5.0}) {
        const Triangle z = ZoneOf(-32.49, 60.99, 270, nm, 40);
        const GeographicLib::Rhumb& rhumb = GeographicLib::Rhumb::WGS84();
        for (int side : {1, 2}) {
            const LatLon ours = RhumbRunOnWgs84(-32.49, 60.99, side == 1 ? 290 : 250, nm * 1852);
            double s12 = 0, azi = 0;
            rhumb.Inverse(z.lat[side], z.lon[side], ours.Lat, ours.Lon, s12, azi);
            EXPECT_LT(s12, 1.0) << nm << " " << side;
        }
    }
}
