// The terrain's plan, sampling, scaling, placement, picture and file, with
// small made-up charts.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <ogr_geometry.h>
#include <sys/wait.h>
#include <unistd.h>

#include "geo/Sailings.h"
#include "geo/Utilities.h"
#include "vector/S57cell.h"
#include "vector/TerrainCellDepths.h"
#include "vector/TerrainGeneration.h"

namespace {

// An area whose Mercator extent is as wide as it is high.
TerrainArea SquareArea(double halfLatitude)
{
    // The ordinate comes in radians; turned into degrees it serves as the half width, so both half
    // extents are equal on the projection. The returned order is north, west, south, east.
    const double halfLongitude = Utilities().MercatorOrdinate(halfLatitude) * RadToDeg;
    return {halfLatitude, -halfLongitude, -halfLatitude, halfLongitude};
}

TEST(TerrainPlan, GridsAndRadii)
{
    struct Case {
        const char* what;
        TerrainArea area;
        int step, divisor;
        int rows, columns;
        double soundingNm, sampleNm;
    };
    const TerrainArea square = SquareArea(2);
    // The longer projected side gets 1024 / step - 1 samples, 63 at 16 and 127 at 8, and the other
    // side its share: 2 degrees against 8 gives 63 / 4 = 15.75, so 16 rows. At 10 N the projection
    // stretches latitude by more than one part in a hundred, which leaves 62 columns for 63 rows.
    // Both radii come from the height in minutes of latitude: divided by the divisor for
    // soundings, by the rows for samples.
    const Case cases[] = {
        {"square at 16", square, 16, 32, 63, 63, 4.0 / 32 * 60, 4.0 / 63 * 60},
        {"square at 8", square, 8, 32, 127, 127, 4.0 / 32 * 60, 4.0 / 127 * 60},
        {"wide", {1, -4, -1, 4}, 16, 32, 16, 63, 2.0 / 32 * 60, 2.0 / 16 * 60},
        {"tall", {4, -1, -4, 1}, 16, 32, 63, 16, 8.0 / 32 * 60, 8.0 / 63 * 60},
        {"0.25 degrees at 1 / 8", {10.25, 0, 10, 0.25}, 16, 8, 63, 62, 1.875, 0.25 / 63 * 60},
    };
    for (const Case& c : cases) {
        const TerrainPlan p = PlanTerrain(c.area, c.step, c.divisor);
        EXPECT_EQ(p.Rows, c.rows) << c.what;
        EXPECT_EQ(p.Columns, c.columns) << c.what;
        EXPECT_NEAR(p.SoundingRadiusNm, c.soundingNm, 1e-9) << c.what;
        EXPECT_NEAR(p.SampleRadiusNm, c.sampleNm, 1e-9) << c.what;
        // Compared exactly, because one spacing must serve both axes or the chart would be
        // stretched.
        EXPECT_EQ(p.Geometry.SpacingX, p.Geometry.SpacingY) << c.what;
    }
    // North equals south and west equals east, so there is no extent to divide into samples.
    EXPECT_FALSE(PlanTerrain({5, 3, 5, 3}, 16, 32).Valid());
}

TEST(TerrainPlan, ListsAndShipPlace)
{
    EXPECT_EQ(TerrainDivisor(QStringLiteral("1 / 32")), 32);
    EXPECT_EQ(TerrainDivisor(QStringLiteral("1 / 2")), 2);
    EXPECT_EQ(TerrainDivisor(QString()), 0);
    EXPECT_EQ(TerrainDivisionItem(true), QStringLiteral("1 / 8"));
    EXPECT_EQ(TerrainDivisionItem(false), QStringLiteral("1 / 32"));
    EXPECT_EQ(TerrainMeshStepOf(QStringLiteral("8 x 8")), 8);
    EXPECT_EQ(TerrainMeshStepOf(QStringLiteral("16 x 16")), 16);

    double column = 0, row = 0;
    // With an empty geometry the call fails and still writes both outputs, replacing the zeros set
    // above with -1, which lies outside the map.
    EXPECT_FALSE(PlaceInTerrain(TerrainGeometry(), 16, 0, 0, column, row));
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, -1);
    const TerrainPlan p = PlanTerrain(SquareArea(2), 16, 32);
    ASSERT_TRUE(PlaceInTerrain(p.Geometry, 16, 0, 0, column, row));
    // The centre of the area falls on the centre of the 1024 x 1024 map.
    EXPECT_NEAR(column, 512, 1e-9);
    EXPECT_NEAR(row, 512, 1e-9);
    // the north-east corner: one half sample beyond the last placed one
    ASSERT_TRUE(PlaceInTerrain(p.Geometry, 16, 2, SquareArea(2).East, column, row));
    // 63 samples of 16 span 1008, so the edge lies 504 from the centre, at 1016. Column grows
    // northwards and row eastwards.
    EXPECT_NEAR(column, 512 + 63 * 8, 1e-6);
    EXPECT_NEAR(row, 512 + 63 * 8, 1e-6);
    // far outside: beyond the height map, which the 3-D view does not draw
    ASSERT_TRUE(PlaceInTerrain(p.Geometry, 16, 10, 0, column, row));
    // 10 N is about five half heights from the centre, so the column comes out near 3000. Such a
    // place is still reported as found, and keeping it off the map is left to the drawing side.
    EXPECT_GT(column, 1023);
}

// Made-up depths: land north of a latitude, soundings where given.
class FakeDepths : public TerrainDepths {
public:
    bool IsLandAt(double latitude, double, double radiusNm) const override
    {
        // 60 NM make a degree of latitude, so the answer is yes as soon as the northern edge of
        // the circle passes the limit, even with its centre south of it.
        return latitude + radiusNm / 60 > landNorthOf;
    }
    bool IsUnsurveyedAt(double, double longitude, double) const override { return longitude < unsurveyedWestOf; }
    bool DredgedDepthAt(double, double, double, double&) const override { return false; }
    int SoundingsAverageAt(double latitude, double longitude, double radiusNm, double& depth) const override
    {
        // Mutable because the interface method is const; the count shows whether the sampler
        // searched for soundings at all.
        ++asked;
        // The averaging is the production function, so the sampler tests exercise it together with
        // the search.
        return TerrainSoundingsMean(soundings, latitude, longitude, radiusNm, depth);
    }
    double SoundingReachNm(double latitude, double longitude) const override
    {
        // The result is the distance to the farthest sounding, a bound beyond which widening the
        // search finds nothing new. It stays -1 when there are none.
        double reach = -1;
        for (const auto& s : soundings)
            reach = std::max(reach, RhumbLength(latitude, longitude, s.Latitude, s.Longitude));
        return reach;
    }
    // With these defaults no sample of the plans used here is land or unsurveyed, so a test sets
    // just the limit it needs.
    double landNorthOf = 90, unsurveyedWestOf = -180;
    std::vector<TerrainCellDepths::Sounding> soundings;
    mutable int asked = 0;
};

// One sample in the middle of a 1 x 1 plan.
TerrainPlan OneSample(double radiusNm)
{
    // The plan is cut down to a single cell as high as the whole area, which puts its sample at 0,
    // 0. A sample radius of 0 reduces the area checks to that point, while the sounding radius is
    // the caller's.
    TerrainPlan p = PlanTerrain(SquareArea(0.01), 16, 32);
    p.Rows = p.Columns = 1;
    p.Geometry.SpacingX = p.Geometry.SpacingY = p.Geometry.NorthOrdinate * 2;
    p.SoundingRadiusNm = radiusNm;
    p.SampleRadiusNm = 0;
    return p;
}

// A sample whose radius holds no sounding looks farther, doubling, instead of
// lying as flat as land; an area without any sounding stays 0.
TEST(TerrainSampler, RadiusDoublesUntilASoundingIsFound)
{
    FakeDepths depths;
    depths.soundings = {{0, 0.05, 120.0}};   // 3 NM east of the sample
    const TerrainSamples s = SampleTerrain(OneSample(1.0), depths, {});
    ASSERT_EQ(s.Done, 1);
    EXPECT_EQ(s.At(0, 0).Kind, TerrainSampleKind::Sounded);
    EXPECT_DOUBLE_EQ(s.At(0, 0).Z, 120.0);
    EXPECT_EQ(s.At(0, 0).Count, 1);
    // The radii 1 and 2 NM miss the sounding at 3 NM, and 4 NM is the first to hold it. The sample
    // records the radius that succeeded, not the planned one.
    EXPECT_DOUBLE_EQ(s.At(0, 0).RadiusNm, 4.0);

    FakeDepths none;
    const TerrainSamples empty = SampleTerrain(OneSample(1.0), none, {});
    EXPECT_EQ(empty.At(0, 0).Kind, TerrainSampleKind::NoSoundings);
    EXPECT_EQ(empty.At(0, 0).Z, 0);
    // The negative reach ends the search before the first query; without it the doubling would
    // have nothing to stop at.
    EXPECT_EQ(none.asked, 0);
}

TEST(TerrainSampler, WeightedMeanOfTheSoundingsWithin)
{
    // 1 NM and 2 NM away: weights 1 and 1/2; one exactly on the sample
    // weighs 1; one beyond the radius is left out
    const std::vector<TerrainCellDepths::Sounding> soundings = {
        {-2.0 / 60, 0, 40.0}, {0, 0, 20.0}, {0, 5.0 / 60, 999.0}, {1.0 / 60, 0, 10.0}};
    double depth = 0;
    EXPECT_EQ(TerrainSoundingsMean(soundings, 0, 0, 3, depth), 3);
    // The weighted sum is 10 + 20 + 20 = 50 and the weights add up to 2.5, so the mean is 20. The
    // sounding at distance 0 needs its own weight, since 1 / distance would divide by zero.
    EXPECT_NEAR(depth, (10.0 + 20.0 + 40.0 / 2) / 2.5, 1e-6);
    EXPECT_EQ(TerrainSoundingsMean(soundings, 0, 0, 0.5, depth), 1);
    EXPECT_DOUBLE_EQ(depth, 20.0);
    // With nothing in range the count is 0 and the depth is overwritten with 0, so the 20 of the
    // call before does not linger.
    EXPECT_EQ(TerrainSoundingsMean(soundings, 30, 30, 3, depth), 0);
    EXPECT_EQ(depth, 0);
}

// Every sample reported once, with its few log lines however many soundings
// it averages; a false answer stops after that sample.
TEST(TerrainSampler, OneReportPerSampleAndStop)
{
    FakeDepths depths;
    // Latitudes run from -1 to 0.999, longitudes from -0.5 to 0.49 and depths from 10 to 16. With
    // divisor 2 the sounding radius is 4 / 2 x 60 = 120 NM, so one sample averages a great many of
    // them.
    for (int k = 0; k < 2000; ++k)
        depths.soundings.push_back({-1 + k * 0.001, -0.5 + (k % 100) * 0.01, 10.0 + k % 7});
    std::sort(depths.soundings.begin(), depths.soundings.end(),
              [](const auto& a, const auto& b) { return a.Latitude < b.Latitude; });
    depths.landNorthOf = 1.5;
    depths.unsurveyedWestOf = -1.8;
    const TerrainPlan plan = PlanTerrain(SquareArea(2), 16, 2);
    int reports = 0;
    QStringList kinds;
    const TerrainSamples all = SampleTerrain(plan, depths, [&](int done, int total, const QString& log) {
        ++reports;
        // The count passed in includes the sample just finished, so it starts at 1 and rises by
        // one for each call.
        EXPECT_EQ(done, reports);
        EXPECT_EQ(total, 63 * 63);
        const QStringList lines = log.split(QLatin1Char('\n'));
        EXPECT_LE(lines.size(), 4) << log.toStdString();
        EXPECT_TRUE(lines.front().startsWith(QLatin1Char('['))) << log.toStdString();
        // Sampling starts in the north-west, which is land here. value(1) gives an empty string
        // when the line is absent, where an index would run out of range.
        if (reports == 1) {
            EXPECT_EQ(lines.value(1), QStringLiteral("LNDARE"));
        }
        return true;
    });
    EXPECT_EQ(reports, 63 * 63);
    EXPECT_EQ(all.Done, 63 * 63);
    EXPECT_FALSE(all.Stopped);
    // At takes the column from the west first, then the row from the north. This corner lies north
    // of 1.5 and west of -1.8, so it meets both conditions, and Land shows that land is tested
    // first.
    EXPECT_EQ(all.At(0, 0).Kind, TerrainSampleKind::Land);
    // The south-west corner is west of the limit but far from the land, so here the unsurveyed
    // answer comes through.
    EXPECT_EQ(all.At(0, 62).Kind, TerrainSampleKind::Unsurveyed);
    EXPECT_EQ(all.At(40, 40).Kind, TerrainSampleKind::Sounded);
    // Land counts as depth 0 and sets the minimum, while the averages of depths between 10 and 16
    // set the maximum.
    EXPECT_EQ(all.ZMin, 0);
    EXPECT_GT(all.ZMax, 10);

    const TerrainSamples stopped =
        SampleTerrain(plan, depths, [&](int done, int, const QString&) { return done < 63; });
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_EQ(stopped.Done, 63);
    EXPECT_EQ(stopped.At(0, 1).Kind, TerrainSampleKind::Unsampled);
}

TEST(TerrainHeightMap, BytesStayWithinTheirRange)
{
    struct Case {
        double z, zMax, zMin;
        int byte;
    };
    // Depth maps linearly and inverted onto 255 to 0, and the fraction is dropped: halfway is
    // 127.5, stored as 127. Depths outside the limits are clamped, because 0 against 37.09 to
    // 132.23 works out as 255 x 132.23 / 95.14, about 354, which does not fit a byte. The last
    // case has its maximum below its minimum and must not be scaled either.
    const Case cases[] = {
        {0, 100, 0, 255},          // land, the shallowest
        {100, 100, 0, 0},          // the deepest
        {50, 100, 0, 127},
        {0, 132.23, 37.09, 255},   // a never-sampled zero of a stopped run: 354 before
        {500, 132.23, 37.09, 0},
        {7, 7, 7, 255},            // one depth everywhere: no division
        {0, -1, 9999, 255},        // nothing sampled
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerrainByte(c.z, c.zMax, c.zMin), c.byte) << c.z << " " << c.zMax << " " << c.zMin;
}

// A negative z asks for a different depth in every sample, column + 100 x row, which stays unique
// below 100 columns. The limits are set wider than the depths, so no sample scales to 0: at 63 x
// 63 the deepest is 6262 of 6363 and still gives 4. The tests can therefore tell a placed sample
// from untouched background by its being non-zero.
TerrainSamples Filled(int rows, int columns, double z)
{
    TerrainSamples s;
    s.Rows = rows;
    s.Columns = columns;
    s.Table.assign(static_cast<std::size_t>(rows * columns), {});
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            s.Table[static_cast<std::size_t>(j + i * columns)].Z = z < 0 ? j + 100 * i : z;
    s.ZMax = 100 * rows + columns;
    s.ZMin = -1;
    return s;
}

// 63 x 63 at 16: rows 16 to 992 east, columns 1008 down to 32 south; the
// 63rd sample each way is dropped.
TEST(TerrainHeightMap, SamplesPlacedAroundTheCentre)
{
    const TerrainSamples s = Filled(63, 63, -1);
    const TerrainHeightMap map = PlaceTerrain(s, 16);
    ASSERT_EQ(map.size(), 1048576u);
    // The first argument runs east and the second north, the same layout that the 3-D mesh reads.
    auto at = [&](int r, int c) { return map[static_cast<std::size_t>(r) * 1024 + c]; };
    EXPECT_EQ(at(16, 1008), TerrainByte(s.At(0, 0).Z, s.ZMax, s.ZMin));
    // From (16, 1008), 61 steps of 16 lead to 16 + 976 = 992 east and 1008 - 976 = 32 north.
    EXPECT_EQ(at(992, 32), TerrainByte(s.At(61, 61).Z, s.ZMax, s.ZMin));
    EXPECT_EQ(at(32, 1008), TerrainByte(s.At(1, 0).Z, s.ZMax, s.ZMin));
    EXPECT_EQ(at(16, 992), TerrainByte(s.At(0, 1).Z, s.ZMax, s.ZMin));
    int placed = 0;
    for (int r = 0; r < 1024; ++r)
        for (int c = 0; c < 1024; ++c)
            if (at(r, c) != 0) {
                ++placed;
                EXPECT_TRUE(r % 16 == 0 && c % 16 == 0 && r >= 16 && r <= 992 && c >= 32 && c <= 1008)
                    << r << " " << c;
            }
    EXPECT_EQ(placed, 62 * 62);

    // 37 rows x 63 columns
    const TerrainHeightMap wide = PlaceTerrain(Filled(37, 63, 10), 16);
    int rows = 0;
    for (int c = 0; c < 1024; ++c)
        rows += wide[static_cast<std::size_t>(512) * 1024 + c] != 0;
    EXPECT_EQ(rows, 36);
}

// At 8 x 8 a square is 1.5 pixels: the squares tile the whole picture.
TEST(TerrainHeightMap, PictureSquaresTileThePicture)
{
    for (int step : {8, 16}) {
        const TerrainHeightMap map(1048576, 200);
        // At step 8 there are 128 squares across 192 pixels. Squares cut to one whole pixel would
        // leave gaps, and the count of blue pixels would fall short of 192 x 192.
        const QImage picture = DrawTerrainPicture(map, step, 192, 192);
        ASSERT_EQ(picture.size(), QSize(192, 192));
        int blue = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 192; ++x)
                blue += picture.pixel(x, y) == qRgb(0, 0, 200);
        EXPECT_EQ(blue, 192 * 192) << step;
    }
    // one byte: row r from the left, column c from the bottom
    TerrainHeightMap map(1048576, 0);
    // This square covers 1.5 to 3 pixels from the left and from the bottom, so it paints x 1 and 2
    // and, with y counted from the top, 189 and 190. The four single checks that follow make sure
    // that it does not spill over on any side.
    map[static_cast<std::size_t>(8) * 1024 + 8] = 90;   // the second square across and up
    const QImage picture = DrawTerrainPicture(map, 8, 192, 192);
    for (int x : {1, 2})
        for (int y : {189, 190}) {
            EXPECT_EQ(picture.pixel(x, y), qRgb(0, 0, 90)) << x << " " << y;
        }
    EXPECT_EQ(picture.pixel(0, 190), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(3, 190), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(1, 191), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(1, 188), qRgb(0, 0, 0));
}

// A writer killed at any moment leaves the old file or the new one whole.
TEST(TerrainHeightMap, KilledWriteLeavesNoPart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Terrain.raw"));
    // Each map repeats a single byte, so a mixture of old and new content can be recognised.
    const TerrainHeightMap old(1048576, 1), fresh(1048576, 2);
    ASSERT_TRUE(WriteTerrainRaw(old, path));
    // The delays spread the kill over different stages, from before the child's first write to
    // some way into its repeated ones.
    for (int delayUs : {0, 300, 1000, 3000, 10000}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child loops until it is killed and so does not return into the test framework, where
        // it would run the remaining tests a second time.
        if (child == 0) {
            for (;;)
                WriteTerrainRaw(fresh, path);
        }
        usleep(static_cast<useconds_t>(delayUs));
        // SIGKILL cannot be caught, so the child gets no chance to tidy up. Waiting for it
        // afterwards makes sure that it has ended before the file is examined.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << delayUs;
        const QByteArray bytes = f.readAll();
        ASSERT_EQ(bytes.size(), 1048576) << delayUs;
        // Either map is acceptable. Once a child has replaced the file, later rounds begin with
        // the new bytes already in place.
        EXPECT_TRUE(bytes == QByteArray(1048576, 1) || bytes == QByteArray(1048576, 2)) << delayUs;
    }
    // A map of the wrong size is refused.
    EXPECT_FALSE(WriteTerrainRaw(TerrainHeightMap(10, 0), path));
}

// A cell made here: land in the north-west, a dredged area of DRVAL1 7.5 in
// the south-east, soundings elsewhere.
std::shared_ptr<const S57Cell> MadeCell()
{
    auto cell = std::make_shared<S57Cell>();
    // Builds a closed rectangle, with longitude as x and latitude as y; the first point is
    // repeated to close the ring. addRing copies the ring, so the local one may go out of scope.
    // The box must be taken before the polygon is moved into the feature, as the pointer is null
    // afterwards.
    auto area = [&](const char* cls, double south, double west, double north, double east, double drval1) {
        S57Feature f;
        f.Class = cls;
        OGRLinearRing ring;
        ring.addPoint(west, south);
        ring.addPoint(east, south);
        ring.addPoint(east, north);
        ring.addPoint(west, north);
        ring.addPoint(west, south);
        auto polygon = std::make_unique<OGRPolygon>();
        polygon->addRing(&ring);
        polygon->getEnvelope(&f.Box);
        f.Geometry = std::move(polygon);
        f.Drval1 = drval1;
        cell->Features.push_back(std::move(f));
    };
    // Land has no DRVAL1, which NaN expresses; 0 would be a real depth.
    area("LNDARE", 0.5, -1, 1, -0.5, std::nan(""));
    area("DRGARE", -1, 0.5, -0.5, 1, 7.5);
    S57Feature soundings;
    soundings.Class = "SOUNDG";
    auto points = std::make_unique<OGRMultiPoint>();
    // Five points on the equator, 0.2 degrees or 12 NM apart, whose third coordinate is the depth,
    // 30 to 34. addGeometry copies each one, so the loop can reuse its local point.
    for (int k = 0; k < 5; ++k) {
        OGRPoint p(-0.4 + k * 0.2, 0.0, 30.0 + k);
        points->addGeometry(&p);
    }
    points->getEnvelope(&soundings.Box);
    soundings.Geometry = std::move(points);
    cell->Features.push_back(std::move(soundings));
    return cell;
}

TEST(TerrainCellDepths, LandDredgedAndSoundingsOfACell)
{
    const TerrainCellDepths depths(MadeCell());
    EXPECT_EQ(depths.Soundings().size(), 5u);
    EXPECT_TRUE(depths.IsLandAt(0.75, -0.75, 0));
    EXPECT_FALSE(depths.IsLandAt(0, 0, 1));
    EXPECT_TRUE(depths.IsLandAt(0.45, -0.75, 6));   // 3 NM short of the land
    EXPECT_FALSE(depths.IsUnsurveyedAt(0.75, -0.75, 10));
    double depth = 0;
    ASSERT_TRUE(depths.DredgedDepthAt(-0.75, 0.75, 0, depth));
    // The dredged depth of 7.5 is cut to a whole number, not rounded to 8.
    EXPECT_EQ(depth, 7);
    EXPECT_FALSE(depths.DredgedDepthAt(0, 0, 1, depth));
    // Within 1 NM lies just the middle point, of depth 32; its neighbours are 12 NM away.
    EXPECT_EQ(depths.SoundingsAverageAt(0, 0, 1, depth), 1);
    EXPECT_DOUBLE_EQ(depth, 32);
    // The outermost points lie 0.4 degrees, or 24 NM, from the centre. A missing cell answers with
    // a negative reach, the same sign FakeDepths uses for no soundings.
    EXPECT_GE(depths.SoundingReachNm(0, 0), 24);
    EXPECT_LT(TerrainCellDepths(nullptr).SoundingReachNm(0, 0), 0);

    // the whole generation over the cell: dredged samples 7, land 0
    QTemporaryDir dir;
    TerrainTargets targets;
    targets.RawPath = dir.filePath(QStringLiteral("Terrain.raw"));
    targets.PicturePath = dir.filePath(QStringLiteral("Terrain.bmp"));
    const TerrainPlan plan = PlanTerrain({1, -1, -1, 1}, 16, 32);
    QStringList logs;
    const TerrainOutcome out = GenerateCellTerrain(plan, MadeCell(), [&](int, int, const QString& log) {
        logs << log;
        return true;
    }, targets);
    EXPECT_TRUE(out.RawWritten);
    EXPECT_TRUE(out.PictureWritten);
    EXPECT_EQ(QFileInfo(targets.RawPath).size(), 1048576);
    EXPECT_FALSE(QImage(targets.PicturePath).isNull());
    // Column 62, row 62 is the south-east corner, inside the dredged rectangle, and column 0, row
    // 0 is the north-west one on land.
    EXPECT_EQ(out.Samples.At(62, 62).Kind, TerrainSampleKind::Dredged);
    EXPECT_EQ(out.Samples.At(62, 62).Z, 7);
    EXPECT_EQ(out.Samples.At(0, 0).Kind, TerrainSampleKind::Land);
    EXPECT_EQ(out.Samples.ZMin, 0);
    EXPECT_TRUE(logs.filter(QStringLiteral("DRGARE")).size() > 0);
    // The planned radius is 2 / 32 x 60 = 3.75 NM, far less than the gap between many samples and
    // the soundings, so this holds only because the radius keeps growing.
    for (const TerrainSample& s : out.Samples.Table)
        EXPECT_NE(s.Kind, TerrainSampleKind::NoSoundings);
}

} // namespace
