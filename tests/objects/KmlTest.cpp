/*
 * Checks the KML polygon reader, and the zones built from its tables, against GDAL's reading of
 * the same data and against small KML texts written in the tests. On one side a KML file or text
 * becomes KmlTables, from which MakeKmlZone builds zones; on the other an ogrinfo listing is split
 * into features, polygons and rings. The two sides are paired by position only, so both must come
 * from the same data and keep its order. Rings are compared point by point in degrees, zones by
 * containment on a grid and by area. The GDAL programs are run as separate processes, and most
 * comparisons that need them are skipped when they are not installed.
 */
#include "objects/Areacalc.h"
#include "objects/Kmlreader.h"
#include "objects/Zone.h"

#include "ObjectsFixture.h"
#include "OgrListing.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#ifdef VELMORA_HAVE_GEOGRAPHICLIB
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/PolygonArea.hpp>
#endif

namespace {

using ogrlisting::Feature;
using ogrlisting::Polygon;
using ogrlisting::ReadWktFeatures;
using ogrlisting::Ring;

// Decodes the whole file as UTF-8, the same decoding RunToolWhole uses, so a stored listing and a
// fresh one can go through the same parser.
QString ReadText(const QString& path)
{
    return QString::fromUtf8(ReadBytes(path));
}

// Uses EXPECT and not ASSERT because gtest's ASSERT macros return without a value and cannot stand
// in a function that returns one. After a failure the caller therefore still gets the tables,
// whatever they hold.
KmlTables ReadOrFail(const QString& path)
{
    KmlTables tables;
    // Starts at a value that is not success, so a reader that never set the status would fail the
    // check for 0.
    int status = -1;
    QString error;
    EXPECT_TRUE(LoadKmlPolygons(path, tables, status, error)) << path.toStdString() << " " << error.toStdString();
    EXPECT_EQ(status, 0) << path.toStdString();
    return tables;
}

// The largest difference of any single longitude or latitude, in degrees, with points paired by
// index. Two rings of the same shape that start at different points, or run in opposite
// directions, count as different.
double RingDifference(const KmlRing& ours, const Ring& reference)
{
    // A different number of points gives 1e9, far above every limit used here, so a ring of 4
    // points against one of 5 fails as a plain mismatch and the loop below never reads past the
    // shorter one.
    if (ours.Count() != static_cast<int>(reference.size()))
        return 1e9;
    double worst = 0.0;
    for (size_t i = 0; i < reference.size(); ++i) {
        worst = std::max(worst, std::fabs(ours.longitudes[i] - reference[i].first));
        worst = std::max(worst, std::fabs(ours.latitudes[i] - reference[i].second));
    }
    return worst;
}

// In degrees; along a meridian 1e-9 is about a tenth of a millimetre. It decides only whether two
// rings are the same ring; how exact the match must be is left to the limit each test puts on the
// worst difference.
constexpr double SameRing = 1e-9;

// Our polygons against a reference's, in order; the worst difference. GDAL's
// KML readers keep one ring of a boundary that holds several (LIBKML the
// last, the KML driver the first): every hole of the reference is one of
// ours, in order, and a further hole of ours must be one that `alsoRead`
// (the holes of the other readings) holds.
double CompareRings(const KmlTables& tables, const std::vector<Feature>& reference,
                    const std::vector<Ring>& alsoRead = {})
{
    // The reader's table knows no features, only polygons in file order, so the reference's
    // features are flattened to match: features of 2 and 1 polygons become entries 0, 1 and 2. The
    // pointers refer into `reference`, which must outlive them.
    std::vector<const Polygon*> flat;
    for (const Feature& f : reference)
        for (const Polygon& p : f)
            flat.push_back(&p);
    EXPECT_EQ(tables.polygons.size(), flat.size());
    double worst = 0.0;
    // Runs to the shorter of the two lists, since the EXPECT above reports a difference in size
    // but does not stop the function.
    for (size_t i = 0; i < std::min(flat.size(), tables.polygons.size()); ++i) {
        const KmlPolygon& ours = tables.polygons[i];
        const Polygon& ref = *flat[i];
        worst = std::max(worst, RingDifference(ours.outer, ref[0]));
        // Ring 0 of a reference polygon is its outer boundary, compared just above, so the holes
        // start at 1. `matched` moves on only when a hole is found, which keeps the order: with
        // our holes A, B and a reference of outer, B, A is looked up in `alsoRead`, B matches ring
        // 1, and `matched` ends at 2, the reference's size.
        size_t matched = 1;
        for (const KmlRing& hole : ours.inner) {
            if (matched < ref.size() && RingDifference(hole, ref[matched]) <= SameRing) {
                // The small difference of a matched hole still counts in the result, so a caller's
                // limit of 1e-12 holds for holes too although they were paired with the wider
                // SameRing.
                worst = std::max(worst, RingDifference(hole, ref[matched++]));
                continue;
            }
            // Reached by a hole the reference lacks at this place. It is accepted if any other
            // reading has the same ring, whichever polygon that ring belonged to.
            const bool readElsewhere = std::any_of(alsoRead.begin(), alsoRead.end(), [&](const Ring& r) {
                return RingDifference(hole, r) <= SameRing;
            });
            EXPECT_TRUE(readElsewhere) << "polygon " << i << ": a hole of " << hole.Count() << " points no reader gives";
            if (!readElsewhere)
                return 1e9;
        }
        // Fewer matches than rings means that a reference hole is absent from ours or stands in
        // another order; 1e9 then makes the caller's own check fail as well.
        EXPECT_EQ(matched, ref.size()) << "polygon " << i << ": holes of the reference missing";
        if (matched != ref.size())
            return 1e9;
    }
    return worst;
}

// Gives the full path of a program found on the search path, or an empty string, which the tests
// take as "not installed".
QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// The two streams are kept apart because the listings are parsed from standard output while GDAL's
// warnings, counted in the shapefile export test, come on standard error.
struct ToolRun {
    QString out;
    QString err;
};

// Waits until the program ends, so files it writes are complete when the caller opens them. The
// exit code is not passed on: a program that could not start shows up as empty text, and callers
// notice through their checks on the output.
ToolRun RunToolWhole(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Two minutes, in milliseconds. The default of QProcess is 30 seconds, which a large export
    // could exceed.
    process.waitForFinished(120000);
    return {QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// For callers that need only the listing, or only the file the program writes; what it said on
// standard error is dropped.
QString RunTool(const QString& program, const QStringList& arguments)
{
    return RunToolWhole(program, arguments).out;
}

// GDAL's reading of a KML file without the GroundOverlays: LIBKML lists an
// overlay's box as a polygon, with its picture in `icon`; a box is no area.
std::vector<Feature> PlacemarkFeatures(const QString& listing)
{
    // The multiline option lets ^ match at the start of every line in a block. Without it only a
    // block that begins with the icon field would be recognised, and overlay boxes would count as
    // polygons our reader has missed.
    static const QRegularExpression icon(QStringLiteral("^\\s*icon \\(String\\) = "),
                                         QRegularExpression::MultilineOption);
    std::vector<Feature> features;
    for (const QString& block : ogrlisting::FeatureBlocks(listing))
        if (!icon.match(block).hasMatch())
            for (Feature& f : ReadWktFeatures(block))
                features.push_back(std::move(f));
    return features;
}

// Collects every ring but the first of each polygon into one flat list, without noting which
// polygon it came from; CompareRings needs only to know that some reader gave the ring.
std::vector<Ring> Holes(const std::vector<Feature>& features)
{
    std::vector<Ring> holes;
    // The min() keeps the start of the range within a polygon that has no rings at all, where
    // begin() + 1 would lie past the end.
    for (const Feature& f : features)
        for (const Polygon& p : f)
            holes.insert(holes.end(), p.begin() + std::min<size_t>(1, p.size()), p.end());
    return holes;
}

} // namespace

TEST(KmlFiles, EveryReferencedFileGivesTheReferenceRings)
{
    VELMORA_REQUIRE_DATA(folder, QStringLiteral("kml"));
    const QString ogrinfo = Tool("ogrinfo");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.kml")}, QDir::Files, QDir::Name);
    int checked = 0;
    for (const QString& name : files) {
        const QString reference = folder + QStringLiteral("/reference/") + QFileInfo(name).completeBaseName()
                                  + QStringLiteral(".ogrinfo.txt");
        // Only files with a stored listing are compared; `checked` makes sure that at least one
        // was.
        if (!QFileInfo::exists(reference))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QString path = folder + QLatin1Char('/') + name;
        const KmlTables tables = ReadOrFail(path);
        // the rings each of GDAL's two readers keeps of a boundary of several
        std::vector<Ring> alsoRead;
        // The first round uses GDAL's own choice of driver, the second skips LIBKML so that the
        // KML driver reads the file. Their holes together cover the first and the last ring of a
        // boundary with several. Without ogrinfo the list stays empty, and a hole the stored
        // listing lacks is then a failure.
        if (!ogrinfo.isEmpty())
            for (const QStringList& options : {QStringList{}, QStringList{QStringLiteral("--config"),
                                                                          QStringLiteral("GDAL_SKIP"),
                                                                          QStringLiteral("LIBKML")}}) {
                const std::vector<Ring> holes =
                    Holes(PlacemarkFeatures(RunTool(ogrinfo, options + QStringList{QStringLiteral("-al"), path})));
                alsoRead.insert(alsoRead.end(), holes.begin(), holes.end());
            }
        const double worst = CompareRings(tables, PlacemarkFeatures(ReadText(reference)), alsoRead);
        EXPECT_LE(worst, 1e-12);
        EXPECT_EQ(tables.droppedPolygons, 0);
        ++checked;
        if (name == QLatin1String("20160516_0013d.kml")) {
            // A style of -1 means none; cast to size_t it would index far outside the styles, so
            // the test stops here first.
            ASSERT_GE(tables.polygons[0].style, 0);
            const KmlStyle& style = tables.styles[static_cast<size_t>(tables.polygons[0].style)];
            EXPECT_EQ(style.alpha, 255);
            EXPECT_EQ(style.red, 255);
        }
    }
    // Without this a folder with no stored listings would pass with nothing compared.
    EXPECT_GT(checked, 0);
}

// GDAL writes KML in lat/lon, so a projected shapefile is listed in lat/lon
// too; LIBKML writes a feature with a ring of too few points without its
// geometry ("Invalid polygon"), so that feature is no polygon of the file.
TEST(KmlFiles, GdalExportsOfTheShapefilesGiveTheShapefileRings)
{
    VELMORA_REQUIRE_DATA(folder, QStringLiteral("shp"));
    const QString ogr2ogr = Tool("ogr2ogr");
    const QString ogrinfo = Tool("ogrinfo");
    if (ogr2ogr.isEmpty() || ogrinfo.isEmpty())
        GTEST_SKIP() << "GDAL tools absent";
    QTemporaryDir dir;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.shp")}, QDir::Files, QDir::Name);
    int exports = 0;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString base = QFileInfo(name).completeBaseName();
        const QString path = folder + QLatin1Char('/') + name;
        const QString reference = folder + QStringLiteral("/reference/") + base + QStringLiteral(".ogrinfo.txt");
        // WKT of a projected coordinate system begins with PROJCS, that of a geographic one with
        // GEOGCS. The stored listing of a projected shapefile is in its own units and cannot be
        // compared with degrees.
        const bool projected = ReadText(folder + QLatin1Char('/') + base + QStringLiteral(".prj")).trimmed().startsWith(QLatin1String("PROJCS"));
        QString referenceText;
        if (projected) {
            const QString latlon = dir.filePath(base + QStringLiteral(".wgs84.shp"));
            // ogr2ogr takes the destination before the source. EPSG:4326 is WGS 84 latitude and
            // longitude, the system KML uses.
            RunTool(ogr2ogr, {QStringLiteral("-t_srs"), QStringLiteral("EPSG:4326"), latlon, path});
            referenceText = RunTool(ogrinfo, {QStringLiteral("-al"), latlon});
        } else {
            referenceText = QFileInfo::exists(reference) ? ReadText(reference) : RunTool(ogrinfo, {QStringLiteral("-al"), path});
        }
        const QStringList referenceFeatures = ogrlisting::FeatureBlocks(referenceText);
        for (const char* driver : {"KML", "LIBKML"}) {
            SCOPED_TRACE(driver);
            const QString out = dir.filePath(base + QLatin1Char('.') + QLatin1String(driver) + QStringLiteral(".kml"));
            // With -skipfailures a feature that cannot be written does not end the export.
            // Standard error is kept, as it names each polygon LIBKML left out.
            const QString told = RunToolWhole(ogr2ogr, {QStringLiteral("-skipfailures"), QStringLiteral("-f"),
                                                        QLatin1String(driver), out, path})
                                     .err;
            ASSERT_TRUE(QFileInfo::exists(out)) << out.toStdString();
            const QStringList written = ogrlisting::FeatureBlocks(RunTool(ogrinfo, {QStringLiteral("-al"), out}));
            // The loop below pairs the blocks by index, so an export that lost a whole feature,
            // and not just its geometry, has to stop the test here.
            ASSERT_EQ(written.size(), referenceFeatures.size());
            std::vector<Feature> expected;
            int dropped = 0;
            for (qsizetype f = 0; f < referenceFeatures.size(); ++f) {
                const std::vector<Feature> ref = ReadWktFeatures(referenceFeatures[f]);
                // A feature without a polygon in the shapefile is neither expected nor counted as
                // dropped.
                if (ref.empty())
                    continue;
                // The source has a polygon here but GDAL's reading of its own export has none. It
                // is left out of `expected`, or every later polygon would be compared with the
                // wrong partner.
                if (ReadWktFeatures(written[f]).empty())
                    ++dropped;
                else
                    expected.push_back(ref.front());
            }
            // nothing left out that GDAL did not say it left out
            EXPECT_LE(dropped, told.count(QLatin1String("Invalid polygon"))) << told.toStdString();
            const KmlTables tables = ReadOrFail(out);
            // Degrees that were computed by reprojection, once for the reference and once more for
            // the export, get a wider limit than those copied from the shapefile.
            EXPECT_LE(CompareRings(tables, expected), projected ? 1e-9 : 1e-12) << out.toStdString();
            ++exports;
        }
    }
    EXPECT_GT(exports, 0);
}

// A real chart's land areas exported by GDAL: 199 polygons, rings of up to
// some 6,000 points, every one read whole (a zone holds ten holes; the rest
// are told).
TEST(KmlFiles, LongRingsAndManyPolygonsOfARealCellAreReadWhole)
{
    VELMORA_REQUIRE_DATA(folder, QStringLiteral("s57/noaa/ENC_ROOT/US1AK90M"));
    const QString ogr2ogr = Tool("ogr2ogr");
    if (ogr2ogr.isEmpty())
        GTEST_SKIP() << "ogr2ogr absent";
    QTemporaryDir dir;
    const QString cell = folder + QStringLiteral("/US1AK90M.000");
    const QString out = dir.filePath(QStringLiteral("land.kml"));
    // In S-57, PRIM 3 is an area; points and lines of the same object class are left out. The same
    // condition goes into the export and the listing, so that both hold the same features in the
    // same order.
    const QStringList where = {QStringLiteral("-where"), QStringLiteral("PRIM = 3")};
    RunTool(ogr2ogr, QStringList{QStringLiteral("-f"), QStringLiteral("KML"), out, cell, QStringLiteral("LNDARE")} + where);
    const std::vector<Feature> reference =
        ReadWktFeatures(RunTool(Tool("ogrinfo"), QStringList{QStringLiteral("-ro"), cell, QStringLiteral("LNDARE")} + where));
    const KmlTables tables = ReadOrFail(out);
    std::vector<const Polygon*> flat;
    for (const Feature& f : reference)
        for (const Polygon& p : f)
            flat.push_back(&p);
    // Guards against a run in which GDAL gave little or nothing and the comparisons below would
    // have nothing to compare.
    ASSERT_GT(flat.size(), 100u);
    ASSERT_EQ(tables.polygons.size(), flat.size());
    double worst = 0.0;
    int longest = 0;
    int holesTold = 0;
    for (size_t i = 0; i < flat.size(); ++i) {
        const KmlPolygon& ours = tables.polygons[i];
        const Polygon& ref = *flat[i];
        worst = std::max(worst, RingDifference(ours.outer, ref[0]));
        longest = std::max(longest, ours.outer.Count());
        // A reference polygon of 13 rings has 12 holes: 10 must be kept, and the other 2 go into
        // `holesTold`, which has to equal the reader's own count of dropped rings at the end.
        ASSERT_EQ(ours.inner.size(), std::min<size_t>(ref.size() - 1, KmlTables::MaxInnerRings)) << i;
        for (size_t k = 0; k < ours.inner.size(); ++k)
            worst = std::max(worst, RingDifference(ours.inner[k], ref[k + 1]));
        holesTold += static_cast<int>(ref.size() - 1 - ours.inner.size());
    }
    EXPECT_LE(worst, 1e-9);
    // Shows that at least one ring of more than 999 points took part, so the whole-ring claim was
    // really tried.
    EXPECT_GT(longest, 999);
    EXPECT_EQ(tables.droppedPolygons, 0);
    EXPECT_EQ(tables.droppedRings, holesTold);
}

namespace {

// Zones of a KML file grouped by the features of its reference listing.
struct ZonesOfFeature {
    std::vector<std::unique_ptr<Zone>> zones;
    // The box starts inside out, at the opposite ends of the degree ranges, so the first vertex
    // sets all four sides. A feature without polygons keeps it that way.
    double west = 180, east = -180, south = 90, north = -90;
};

// Walks the features in listing order and hands each of their polygons the next zone. The tables
// must hold at least as many polygons as the listing, because MakeKmlZone gives null for an index
// past the end.
std::vector<ZonesOfFeature> GroupZones(const KmlTables& tables, const std::vector<Feature>& features,
                                       const QString& base)
{
    std::vector<ZonesOfFeature> groups;
    // MakeKmlZone counts polygons from 1, and the count runs on across features: with features of
    // 2 and 1 polygons the zones are 1 and 2, then 3.
    int index = 1;
    for (const Feature& f : features) {
        ZonesOfFeature group;
        for (const Polygon& p : f) {
            // The outer ring alone gives the box, as holes lie within it.
            for (const auto& [lon, lat] : p[0]) {
                group.west = std::min(group.west, lon);
                group.east = std::max(group.east, lon);
                group.south = std::min(group.south, lat);
                group.north = std::max(group.north, lat);
            }
            group.zones.push_back(MakeKmlZone(tables, index++, base));
            group.zones.back()->alarmInside = true;
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// The area on the WGS 84 ellipsoid in square nautical miles. Each entry of `rings` is a range of
// vertex indexes with its end excluded; the first is the outer boundary and the rest are holes.
double GeodesicAreaNm2(const AreaRings& area)
{
#ifdef VELMORA_HAVE_GEOGRAPHICLIB
    double total = 0.0;
    for (size_t k = 0; k < area.rings.size(); ++k) {
        GeographicLib::PolygonArea polygon(GeographicLib::Geodesic::WGS84());
        for (int i = area.rings[k].first; i < area.rings[k].second; ++i)
            polygon.AddPoint(area.vertices[static_cast<size_t>(i)].Lat.Degrees(),
                             area.vertices[static_cast<size_t>(i)].Lon.Degrees());
        double perimeter = 0.0, a = 0.0;
        polygon.Compute(false, true, perimeter, a);
        // The sign of the computed area depends on the direction the ring runs, so it is dropped
        // and the ring's place decides instead: an outer ring of 10 with a hole of 3 gives 7,
        // whichever way either is drawn.
        total += (k == 0 ? 1 : -1) * std::fabs(a);
    }
    // GeographicLib gives square metres, and a nautical mile is 1852 m.
    return total / (1852.0 * 1852.0);
#else
    (void)area;
    return std::nan("");
#endif
}

} // namespace

// Containment on a grid over each feature against SpatiaLite's ST_Contains
// (through ogrinfo's SQLite dialect); areas against GeographicLib's
// ellipsoidal polygon areas.
TEST(KmlZones, ContainmentAndAreaMatchGdal)
{
    VELMORA_REQUIRE_DATA(kml, QStringLiteral("kml"));
    VELMORA_REQUIRE_DATA(shp, QStringLiteral("shp"));
    const QString ogrinfo = Tool("ogrinfo");
    const QString ogr2ogr = Tool("ogr2ogr");
    if (ogrinfo.isEmpty() || ogr2ogr.isEmpty())
        GTEST_SKIP() << "GDAL tools absent";
    QTemporaryDir dir;
    const QString waterKml = dir.filePath(QStringLiteral("water.kml"));
    RunTool(ogr2ogr, {QStringLiteral("-f"), QStringLiteral("KML"), waterKml, shp + QStringLiteral("/water.shp")});
    // Each set pairs the KML our reader gets with the shapefile GDAL is asked about; `layer` is
    // the table name used in the SQL.
    const struct {
        QString kml, shp, layer;
    } sets[] = {
        {kml + QStringLiteral("/20160516_0013d.kml"), shp + QStringLiteral("/20160516_0013d.shp"),
         QStringLiteral("20160516_0013d")},
        {waterKml, shp + QStringLiteral("/water.shp"), QStringLiteral("water")},
    };
    int points = 0;
    int insidePoints = 0;
    double worstArea = 0.0;
    for (const auto& set : sets) {
        const KmlTables tables = ReadOrFail(set.kml);
        const auto features = ReadWktFeatures(RunTool(ogrinfo, {QStringLiteral("-al"), set.shp}));
        const QString base = QFileInfo(set.kml).completeBaseName();
        const auto groups = GroupZones(tables, features, base);
        if (base == QLatin1String("20160516_0013d")) {
            // The index in the name counts from 1, the table from 0.
            for (int i = 1; i <= 12; ++i)
                EXPECT_EQ(MakeKmlZone(tables, i, base)->GetName(), QStringLiteral("20160516_0013d - %1 - %2").arg(tables.polygons[static_cast<size_t>(i - 1)].name).arg(i));
        }
        for (size_t f = 0; f < groups.size(); ++f) {
            const ZonesOfFeature& g = groups[f];
            constexpr int N = 14;
            QStringList grid;
            std::vector<std::pair<double, double>> cells;
            for (int i = 0; i < N; ++i)
                for (int j = 0; j < N; ++j) {
                    // Points are the centres of a 14 by 14 grid over the feature's box, 196 in
                    // all. They are rounded to the five decimals the SQL text carries, so both
                    // sides judge the same point: for a box from 10 to 11 the first longitude is
                    // 10.035714..., asked as 10.03571.
                    const double lon = std::round((g.west + (g.east - g.west) * (i + 0.5) / N) * 1e5) / 1e5;
                    const double lat = std::round((g.south + (g.north - g.south) * (j + 0.5) / N) * 1e5) / 1e5;
                    cells.emplace_back(lon, lat);
                    grid << QStringLiteral("(%1 %2)").arg(lon, 0, 'f', 5).arg(lat, 0, 'f', 5);
                }
            // Intersecting the polygon with all the points at once leaves those it contains, so
            // one run of ogrinfo answers the whole grid. The points take the layer's own SRID
            // because SpatiaLite does not combine geometries of different ones. ROWID is the
            // feature's number, which a shapefile counts from 0, as `f` does.
            const QString sql = QStringLiteral("SELECT ST_AsText(ST_Intersection(geometry, "
                                               "ST_GeomFromText('MULTIPOINT(%1)', ST_SRID(geometry)))) AS w FROM \"%2\" "
                                               "WHERE ROWID=%3")
                                    .arg(grid.join(QLatin1Char(',')), set.layer)
                                    .arg(f);
            const QString out = RunTool(ogrinfo, {QStringLiteral("-q"), QStringLiteral("-dialect"), QStringLiteral("SQLite"),
                                              QStringLiteral("-sql"), sql, set.shp});
            // Coordinates are kept as whole units of 0.00001 degree, since doubles read back from
            // text are no sound key: 10.03571 becomes 1003571 on both sides.
            std::set<std::pair<long, long>> inside;
            const auto w = QRegularExpression(QStringLiteral("w \\(String\\) = (.*)")).match(out);
            ASSERT_TRUE(w.hasMatch()) << out.toStdString();
            const auto numbers = QRegularExpression(QStringLiteral("(-?[0-9.]+) (-?[0-9.]+)")).globalMatch(w.captured(1));
            // Stepping through the matches changes the iterator, and `numbers` is const, so the
            // loop works on a copy.
            auto it = numbers;
            while (it.hasNext()) {
                const auto m = it.next();
                inside.emplace(std::lround(m.captured(1).toDouble() * 1e5), std::lround(m.captured(2).toDouble() * 1e5));
            }
            for (const auto& [lon, lat] : cells) {
                // A feature of several polygons has several zones, and a point is in the feature
                // when any of them holds it. Note the order: ContainsPosition takes the latitude
                // first, while the cells store the longitude first as WKT does.
                bool ours = false;
                for (const auto& z : g.zones)
                    ours = ours || z->ContainsPosition(lat, lon);
                const bool theirs = inside.count({std::lround(lon * 1e5), std::lround(lat * 1e5)}) > 0;
                EXPECT_EQ(ours, theirs) << base.toStdString() << " feature " << f << " at " << lat << " " << lon;
                ++points;
                insidePoints += theirs;
            }
            // areas: each zone's topographic area about its own centroid
            // against the ellipsoidal area of its rings
            double oursNm2 = 0.0;
            double geodesicNm2 = 0.0;
            for (const auto& z : g.zones) {
                AreaRings area;
                for (int i = 0; i < z->VertexCount(); ++i)
                    area.vertices.push_back(*z->GetVertex(i));
                area.rings = z->Rings();
                double lat = 0, lon = 0;
                ASSERT_TRUE(ProposedAreaOrigin(area, lat, lon));
                oursNm2 += TopographicAreaNm2(area, lat, lon, 0.0);
                geodesicNm2 += GeodesicAreaNm2(area);
            }
            // The share by which the zones' summed area differs from the ellipsoid's; the limit of
            // 3e-4 is 0.03 %. A sum of 100.02 against 100 gives 2e-4 and passes.
            const double relative = std::fabs(oursNm2 / geodesicNm2 - 1.0);
            worstArea = std::max(worstArea, relative);
            EXPECT_LT(relative, 3e-4) << base.toStdString() << " feature " << f;
        }
    }
    std::printf("containment: %d grid points, %d inside; worst area difference %.4f %%\n", points, insidePoints,
                worstArea * 100);
    // If no point fell inside, both sides could agree everywhere without containment having been
    // tested.
    EXPECT_GT(insidePoints, 0);
}

// Runs the reader on small texts, each built to meet one rule: which status a text gets, how
// colours and tuples are read, and what is dropped and counted.
TEST(KmlReader, StatusesStylesTuplesAndLimits)
{
    // Besides returning the status it checks two rules on every call: the reader returns true
    // exactly when the status is 0, and gives an error text exactly when it is 8.
    const auto read = [](const QByteArray& xml, KmlTables& tables) {
        int status = -1;
        QString error;
        const bool ok = ReadKmlPolygons(xml, tables, status, error);
        EXPECT_EQ(ok, status == 0);
        EXPECT_EQ(error.isEmpty(), status != 8);
        return status;
    };
    // The same tables serve every call. The sizes expected below, 1 and later 5, hold only because
    // a successful read replaces what an earlier one left.
    KmlTables t;
    // Status 8 goes with text that is not well-formed XML: empty, without a root element, or with
    // tags closed in the wrong order. Status 3 comes from a well-formed kml that has no Document.
    EXPECT_EQ(read("", t), 8);
    EXPECT_EQ(read("<?xml version=\"1.0\"?><!-- nothing -->", t), 8);
    EXPECT_EQ(read("<kml><Placemark/></kml>", t), 3);
    EXPECT_EQ(read("<kml><Document><Folder></Document></kml>", t), 8);
    // an external entity is never fetched
    EXPECT_EQ(read("<!DOCTYPE kml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><kml><Document><Placemark><name>&x;"
                   "</name><Polygon><outerBoundaryIs><LinearRing><coordinates>0,0 1,0 1,1</coordinates></LinearRing>"
                   "</outerBoundaryIs></Polygon></Placemark></Document></kml>", t),
              0);
    ASSERT_EQ(t.polygons.size(), 1u);
    // On Unix systems that file has an entry for root, so the word in the name would show that its
    // content had been read in.
    EXPECT_FALSE(t.polygons[0].name.contains(QLatin1String("root")));

    // Writes n different points without repeating the first at the end; point 8 is "0.008,0.001".
    // The separator varies because KML allows any white space between tuples.
    const auto ring = [](int n, const char* sep) {
        QByteArray text;
        for (int i = 0; i < n; ++i)
            text += QByteArray::number(i * 0.001, 'f', 3) + "," + QByteArray::number(i % 7 * 0.001, 'f', 3) + sep;
        return text;
    };
    const auto polygon = [](const QByteArray& outer, const QByteArray& extra = {}) {
        return "<Polygon><outerBoundaryIs><LinearRing><coordinates>" + outer +
               "</coordinates></LinearRing></outerBoundaryIs>" + extra + "</Polygon>";
    };
    const QByteArray hole = "<innerBoundaryIs><LinearRing><coordinates>0.1,0.1 0.2,0.1 0.2,0.2</coordinates></LinearRing></innerBoundaryIs>";
    QByteArray twelve;
    for (int i = 0; i < 12; ++i)
        twelve += hole;
    // KML colours are alpha, blue, green, red in hex, so 7f0000ff is half-transparent red. The
    // Placemarks try in turn: a style named in another letter case, a long ring, an unknown style
    // with an altitude in one tuple, a tuple of four numbers, two polygons under nested Folders
    // with twelve holes in the first, and a Point, which is no polygon.
    const QByteArray doc =
        "<kml><Document><Style id=\"Poly1\"><PolyStyle><color>7f0000ff</color></PolyStyle></Style>"
        "<Style id=\"bad\"><PolyStyle><color>zz00ff00</color></PolyStyle></Style>"
        "<Placemark><name>a</name><styleUrl>#poly1</styleUrl>" + polygon(ring(999, "\n")) + "</Placemark>"
        "<Placemark><name>long</name>" + polygon(ring(5000, " ")) + "</Placemark>"
        "<Placemark><styleUrl>#none</styleUrl>" + polygon("1,1 2,1,5 2,2") + "</Placemark>"
        "<Placemark><name>bad tuple</name>" + polygon("1,1,1,1 2,1 2,2") + "</Placemark>"
        "<Folder><Folder><Placemark><name>deep</name><styleUrl>#bad</styleUrl><MultiGeometry>" +
        polygon("1,1 2,1 2,2", twelve) + polygon("3,3 4,3 4,4") + "</MultiGeometry></Placemark></Folder></Folder>"
        "<Placemark><name>point</name><Point><coordinates>1,1</coordinates></Point></Placemark>"
        "</Document></kml>";
    ASSERT_EQ(read(doc, t), 0);
    ASSERT_EQ(t.polygons.size(), 5u);
    // The polygon with the four-number tuple is the one dropped. The two rings are the eleventh
    // and twelfth holes of "deep", beyond the ten a zone holds.
    EXPECT_EQ(t.droppedPolygons, 1);
    EXPECT_EQ(t.droppedRings, 2);
    EXPECT_EQ(t.polygons[0].outer.Count(), 999);
    EXPECT_EQ(t.polygons[1].outer.Count(), 5000);
    // Takes out the 5000-point polygon once its length is checked. From here on the indexes are 0
    // for "a", 1 for the unknown style, and 2 and 3 for the two polygons of "deep".
    t.polygons.erase(t.polygons.begin() + 1);
    EXPECT_EQ(t.polygons[0].style, 0);
    EXPECT_EQ(t.styles[0].alpha, 127);
    EXPECT_EQ(t.styles[0].red, 255);
    EXPECT_EQ(t.styles[0].green, 0);
    EXPECT_EQ(t.styles[0].blue, 0);
    EXPECT_EQ(t.styles[1].red, 0);
    // The unreadable colour "zz00ff00" leaves its style in the table, so the numbering of styles
    // is not disturbed, but with an alpha of -1.
    EXPECT_EQ(t.styles[1].alpha, -1);
    EXPECT_EQ(t.polygons[1].style, -1);
    EXPECT_EQ(t.polygons[1].outer.Count(), 3);
    EXPECT_EQ(t.polygons[2].name, QStringLiteral("deep"));
    EXPECT_EQ(t.polygons[2].inner.size(), 10u);
    EXPECT_EQ(t.polygons[3].name, QStringLiteral("deep"));

    // Zone 2 is table entry 1, the polygon without a style, so this checks the look a zone gets by
    // default.
    const auto zone = MakeKmlZone(t, 2, QStringLiteral("x"));
    int16_t r, g, b;
    zone->GetColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_TRUE(zone->transparent);
    EXPECT_TRUE(zone->closed);
    EXPECT_FALSE(zone->IsSaved());
    const auto holed = MakeKmlZone(t, 3, QStringLiteral("x"));
    // The ten holes are counted here without the outer ring.
    EXPECT_EQ(holed->GetOutlinePartCount(), 10);
    // Four polygons remain after the erase, so 5 is past the end and gives null.
    EXPECT_EQ(MakeKmlZone(t, 5, QString()), nullptr);
}

// Nesting costs no stack: a million Folders or MultiGeometries around a
// Placemark (20 MB, what took the reader down) still give its polygon, and a
// name nested as deep is read too.
TEST(KmlReader, AnyNestingDepth)
{
    const QByteArray polygon = "<Polygon><outerBoundaryIs><LinearRing><coordinates>0,0 1,0 1,1 0,0"
                               "</coordinates></LinearRing></outerBoundaryIs></Polygon>";
    const int levels = 1000000;
    // Puts `inside` within a million pairs of tags. The full size is reserved first, 17 bytes a
    // level for Folder or 17 MB in all, so the text does not have to be moved as it grows.
    const auto nest = [&](const QByteArray& open, const QByteArray& close, const QByteArray& inside) {
        QByteArray text;
        text.reserve(static_cast<qsizetype>(levels) * (open.size() + close.size()) + inside.size());
        for (int i = 0; i < levels; ++i)
            text += open;
        text += inside;
        for (int i = 0; i < levels; ++i)
            text += close;
        return text;
    };
    const QByteArray folders = "<kml><Document>" +
                               nest("<Folder>", "</Folder>", "<Placemark><name>fundo</name>" + polygon + "</Placemark>") +
                               "</Document></kml>";
    const QByteArray geometries = "<kml><Document><Placemark><name>multi</name>" +
                                  nest("<MultiGeometry>", "</MultiGeometry>", polygon) + "</Placemark></Document></kml>";
    // The name's only character lies beneath a million <b> elements, so the text of nested
    // elements must be gathered without recursion too.
    const QByteArray names = "<kml><Document><Placemark><name>" + nest("<b>", "</b>", "x") + "</name>" + polygon +
                             "</Placemark></Document></kml>";
    for (const auto& [xml, name] : {std::pair{folders, "fundo"}, {geometries, "multi"}, {names, "x"}}) {
        KmlTables t;
        int status = -1;
        QString error;
        ASSERT_TRUE(ReadKmlPolygons(xml, t, status, error)) << error.toStdString();
        ASSERT_EQ(t.polygons.size(), 1u);
        EXPECT_EQ(t.polygons[0].name, QLatin1String(name));
        // Three corners and the repeated first point: the closing point stays in the ring.
        EXPECT_EQ(t.polygons[0].outer.Count(), 4);
    }
}

// Google Earth names a StyleMap in its Placemarks: the normal pair's style
// (named or inline) colours the zone; a map of maps is followed, a loop of
// maps is no style. A polygon dropped for an unreadable ring is told with
// its holes.
TEST(KmlReader, StyleMapsAndHonestCounts)
{
    const QByteArray ring = "<LinearRing><coordinates>0,0 1,0 1,1 0,0</coordinates></LinearRing>";
    const auto placemark = [&](const char* style, const QByteArray& extra = {}) {
        return "<Placemark><styleUrl>#" + QByteArray(style) + "</styleUrl><Polygon><outerBoundaryIs>" + ring +
               "</outerBoundaryIs>" + extra + "</Polygon></Placemark>";
    };
    const QByteArray hole = "<innerBoundaryIs>" + ring + "</innerBoundaryIs>";
    const QByteArray bad = "<innerBoundaryIs><LinearRing><coordinates>0,0 x</coordinates></LinearRing></innerBoundaryIs>";
    // In "mapa" the highlight pair stands before the normal one and is white, so taking simply the
    // first pair would give the wrong colour. "a" and "b" name each other. The last Placemark has
    // two readable holes and one unreadable.
    const QByteArray doc =
        "<kml><Document>"
        "<Style id=\"verde\"><PolyStyle><color>7f00ff00</color></PolyStyle></Style>"
        "<Style id=\"claro\"><PolyStyle><color>ffffffff</color></PolyStyle></Style>"
        "<StyleMap id=\"mapa\"><Pair><key>highlight</key><styleUrl>#claro</styleUrl></Pair>"
        "<Pair><key>normal</key><styleUrl>#verde</styleUrl></Pair></StyleMap>"
        "<StyleMap id=\"embutido\"><Pair><key>normal</key><Style><PolyStyle><color>80ff0000</color></PolyStyle>"
        "</Style></Pair></StyleMap>"
        "<StyleMap id=\"mapademapa\"><Pair><key>normal</key><styleUrl>#mapa</styleUrl></Pair></StyleMap>"
        "<StyleMap id=\"a\"><Pair><key>normal</key><styleUrl>#b</styleUrl></Pair></StyleMap>"
        "<StyleMap id=\"b\"><Pair><key>normal</key><styleUrl>#a</styleUrl></Pair></StyleMap><Folder>" +
        placemark("mapa") + placemark("embutido") + placemark("mapademapa") + placemark("a") +
        placemark("verde", hole + hole + bad) + "</Folder></Document></kml>";
    KmlTables t;
    int status = -1;
    QString error;
    ASSERT_TRUE(ReadKmlPolygons(doc, t, status, error));
    ASSERT_EQ(t.polygons.size(), 4u);
    // Builds the zone for a polygon counted from 1 and gives its colour as ints, the type
    // std::make_tuple deduces from the expected numbers.
    const auto colour = [&](int index) {
        const auto zone = MakeKmlZone(t, index, QStringLiteral("f"));
        int16_t r = 0, g = 0, b = 0;
        zone->GetColor(r, g, b);
        return std::tuple<int, int, int>(r, g, b);
    };
    EXPECT_EQ(colour(1), std::make_tuple(0, 255, 0));
    // 80ff0000 has its ff in the blue place, so a reader that took the digits as red, green, blue
    // would not give blue here.
    EXPECT_EQ(colour(2), std::make_tuple(0, 0, 255));
    EXPECT_EQ(colour(3), std::make_tuple(0, 255, 0));
    // The loop of maps ends without a style, and the zone takes the same red as one that names an
    // unknown style.
    EXPECT_EQ(t.polygons[3].style, -1);
    EXPECT_EQ(colour(4), std::make_tuple(255, 0, 0));
    EXPECT_EQ(t.droppedPolygons, 1);
    // All three holes of the dropped polygon count, the two readable ones included, since none of
    // them reaches a zone.
    EXPECT_EQ(t.droppedRings, 3);
}

// A boundary may hold several LinearRings (a world time-zone file puts
// every hole of a zone in one innerBoundaryIs): each is kept, a hole of the
// zone, or an area of its own when the outer boundary holds it; what a zone
// cannot hold is counted for the import's report.
TEST(KmlReader, EveryRingOfEveryBoundaryIsKept)
{
    // A small closed triangle with its lowest corner at k,k: for 10 the points are 10,10 11,10
    // 11,11 10,10. Its smallest longitude is k, which lets the order of the holes be checked
    // later.
    const auto ring = [](int k) {
        const QByteArray a = QByteArray::number(k), b = QByteArray::number(k + 1);
        return "<LinearRing><coordinates>" + a + "," + a + " " + b + "," + a + " " + b + "," + b + " " + a + "," + a +
               "</coordinates></LinearRing>";
    };
    // Steps by 2 so that the triangles do not touch: first 10 and count 2 give those at 10 and 12.
    // Twelve of them end at 33, still within the 80 degree square.
    const auto rings = [&](int first, int count) {
        QByteArray text;
        for (int k = 0; k < count; ++k)
            text += ring(first + 2 * k);
        return text;
    };
    const QByteArray badRing = "<LinearRing><coordinates>1,1 x</coordinates></LinearRing>";
    const QByteArray square = "<outerBoundaryIs><LinearRing><coordinates>0,0 80,0 80,80 0,80 0,0"
                              "</coordinates></LinearRing></outerBoundaryIs>";
    // The length of `holes` is the number of polygons expected, so {1, 0} is one polygon with a
    // hole and a second without, while {} means the only polygon was dropped. In that row the two
    // good holes are counted with the bad ring, which makes 3.
    const struct {
        const char* what;
        QByteArray outer;
        QByteArray boundaries; // inside the Polygon, after the outer one
        std::vector<int> holes; // of each polygon read, in order
        int droppedPolygons;
        int droppedRings;
    } cases[] = {
        {"two rings in one inner boundary", square, "<innerBoundaryIs>" + rings(10, 2) + "</innerBoundaryIs>", {2}, 0, 0},
        {"one and two", square, "<innerBoundaryIs>" + rings(10, 1) + "</innerBoundaryIs><innerBoundaryIs>" + rings(20, 2) +
                            "</innerBoundaryIs>", {3}, 0, 0},
        {"twelve in one: ten held, two told", square, "<innerBoundaryIs>" + rings(10, 12) + "</innerBoundaryIs>", {10}, 0, 2},
        {"a second outer ring", square, "<innerBoundaryIs>" + rings(10, 1) + "</innerBoundaryIs><outerBoundaryIs>" +
                                   ring(-30) + "</outerBoundaryIs>", {1, 0}, 0, 0},
        {"two outer rings in one boundary", "<outerBoundaryIs>" + ring(0) + ring(-50) + "</outerBoundaryIs>", "",
         {0, 0}, 0, 0},
        {"an unreadable ring among good ones", square,
         "<innerBoundaryIs>" + rings(10, 1) + badRing + rings(20, 1) + "</innerBoundaryIs>", {}, 1, 3},
        {"an empty inner boundary", square, "<innerBoundaryIs></innerBoundaryIs>", {0}, 0, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        // A single Placemark holds everything, so each polygon that comes out, a second outer
        // ring's too, must carry its name and style.
        const QByteArray doc = "<kml><Document><Style id=\"s\"><PolyStyle><color>7f00ff00</color></PolyStyle></Style>"
                               "<Placemark><name>zona</name><styleUrl>#s</styleUrl><Polygon>" + tc.outer + tc.boundaries +
                               "</Polygon></Placemark></Document></kml>";
        KmlTables t;
        int status = -1;
        QString error;
        ASSERT_TRUE(ReadKmlPolygons(doc, t, status, error)) << error.toStdString();
        ASSERT_EQ(t.polygons.size(), tc.holes.size());
        for (size_t p = 0; p < t.polygons.size(); ++p) {
            EXPECT_EQ(t.polygons[p].inner.size(), static_cast<size_t>(tc.holes[p])) << p;
            EXPECT_EQ(t.polygons[p].name, QStringLiteral("zona"));
            EXPECT_EQ(t.polygons[p].style, 0);
            // the holes in the file's order
            const std::vector<KmlRing>& inner = t.polygons[p].inner;
            // The triangles are written with rising longitudes, so a strict rise proves both the
            // order and that no hole was taken twice.
            for (size_t k = 1; k < inner.size(); ++k)
                EXPECT_LT(inner[k - 1].minLongitude, inner[k].minLongitude) << p;
            const auto zone = MakeKmlZone(t, static_cast<int>(p) + 1, QStringLiteral("f"));
            // Rings() counts the outer boundary along with the holes, hence the added 1.
            EXPECT_EQ(zone->Rings().size(), static_cast<size_t>(tc.holes[p]) + 1) << p;
        }
        EXPECT_EQ(t.droppedPolygons, tc.droppedPolygons);
        EXPECT_EQ(t.droppedRings, tc.droppedRings);
    }
}

// The full name would be 60 + 3 + 60 + 6 = 129 characters. It has to come out at exactly 79 with "
// - 100" whole at its end, so the cut is made in the text before the index; otherwise zones with
// equal long names could no longer be told apart.
TEST(KmlReader, ZoneNamesKeepTheirIndexWithin79)
{
    EXPECT_EQ(KmlZoneName(QStringLiteral("lagoas"), QStringLiteral("Ilha"), 1), QStringLiteral("lagoas - Ilha - 1"));
    const QString name = KmlZoneName(QString(60, QLatin1Char('f')), QString(60, QLatin1Char('p')), 100);
    EXPECT_EQ(name.size(), 79);
    EXPECT_TRUE(name.endsWith(QStringLiteral("p - 100")));
}
