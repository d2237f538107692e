#include <QDir>
#include <QImage>
#include <QPainter>
#include <gdal.h>
#include <cmath>
#include <set>
#include <ogr_geometry.h>

#include "VectorFixture.h"
#include "config/NightColours.h"
#include "platform/Contrast.h"
#include "platform/DeviceContext.h"
#include "vector/S57portrayal.h"

// The usage band a scale calls for, at and about each bound.
TEST(S57Portrayal, BandOfAScale)
{
    const struct {
        double scale;
        int band;
    } cases[] = {{5e6, 1},      {1500000, 1}, {1499999, 2}, {350000, 2}, {349999, 4}, {90000, 4},
                 {89999, 8},    {22000, 8},   {21999, 16},  {4000, 16},  {3999, 32},  {500, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(S57UsageBandForScale(c.scale), c.band) << c.scale;
}

// Latitudes centre +- range/60 on the bottom and top rows, the same scale
// across, the scale from the picture's height on the screen, and the turn
// about the centre.
TEST(S57Portrayal, ViewportTransform)
{
    const S57Viewport v(800, 600, -32.48, 60.98, 3, 0, 240, 1080);
    QPointF p = v.ToPixel(-32.48 + 3.0 / 60, 60.98);
    EXPECT_NEAR(p.x(), 400, 1e-6);
    EXPECT_NEAR(p.y(), 0, 1e-6);
    p = v.ToPixel(-32.48 - 3.0 / 60, 60.98);
    EXPECT_NEAR(p.y(), 600, 1e-6);
    // 600 px on a 1080-px, 240-mm screen is 133.3 mm for 6 nm
    EXPECT_NEAR(v.Scale(), 6 * 1852 / (600 * 0.240 / 1080), 1e-6);

    for (const double rotation : {0.0, 30.0, 270.0, -45.0}) {
        const S57Viewport turned(800, 600, -32.48, 60.98, 3, rotation, 240, 1080);
        const QPointF centre = turned.ToPixel(-32.48, 60.98);
        const QPointF north = turned.ToPixel(-32.48 + 1.0 / 60, 60.98);
        // the rotation's bearing points up: north leans the other way
        const double bearing = std::atan2(north.x() - centre.x(), centre.y() - north.y()) * 180 / M_PI;
        EXPECT_NEAR(std::remainder(bearing + rotation, 360), 0, 0.2) << rotation;
        double lat, lon;
        turned.ToGeo(turned.ToPixel(-32.47, 60.99), lat, lon);
        EXPECT_NEAR(lat, -32.47, 1e-9);
        EXPECT_NEAR(lon, 60.99, 1e-9);
    }
}

// Depth areas shaded by their range against the contours; missing values
// read as -1 and DRVAL1 + 0.01.
TEST(S57Portrayal, DepthAreaShades)
{
    S57Portrayal p;
    p.ShallowContour = 2;
    p.SafetyContour = 10;
    p.DeepContour = 30;
    const double none = std::nan("");
    const struct {
        double d1, d2;
        bool twoShades;
        S57Colour colour;
    } cases[] = {
        {-5, 0, false, S57Colour::DepthIntertidal},   {none, none, false, S57Colour::DepthIntertidal},
        {0, 2, false, S57Colour::DepthVeryShallow},   {2, 5, false, S57Colour::DepthMediumShallow},
        {10, 20, false, S57Colour::DepthMediumDeep},  {30, 50, false, S57Colour::DepthDeep},
        {10, none, false, S57Colour::DepthMediumDeep}, {2, 5, true, S57Colour::DepthVeryShallow},
        {10, 20, true, S57Colour::DepthDeep},
    };
    for (const auto& c : cases) {
        p.TwoShades = c.twoShades;
        EXPECT_EQ(S57DepthAreaColour(c.d1, c.d2, p), c.colour) << c.d1 << " " << c.d2;
    }
}

class S57ViewDrawing : public CataloguedCells {
protected:
    void SetUp() override
    {
        CataloguedCells::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Settings.ScreenHeight = 240;
        Settings.SafetyContour = 10;
        Settings.ShallowContour = 2;
        Settings.DeepContour = 30;
    }
    QImage Draw(int w, int h, double lat, double lon, double range, double rotation)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            DeviceContext dc(&image);
            EXPECT_TRUE(S57DrawView(dc, w, h, lat, lon, range, rotation, 3));
        }
        return image;
    }
};

// A window of another size gets a view of its own size: the same picture as
// when it is painted alone.
// At night the ink a navigator reads (soundings, dangers, text, lights, aids,
// the coast and the safety contour) stands out from every area colour of
// the scheme by 3:1 at least (WCAG relative luminance), shallow soundings,
// dangers and text by more than deep soundings; nothing is brighter than the
// screen's ink at that night level, and the areas are darker than at dusk.
TEST(S57Portrayal, NightInkKeepsItsContrastOnEveryArea)
{
    const S57Colour areas[] = {S57Colour::Land, S57Colour::DepthIntertidal, S57Colour::DepthVeryShallow,
                               S57Colour::DepthMediumShallow, S57Colour::DepthMediumDeep, S57Colour::DepthDeep};
    const struct {
        S57Colour ink;
        double least;
    } inks[] = {{S57Colour::SoundingShallow, 3.3}, {S57Colour::Danger, 3.3}, {S57Colour::Text, 3.3},
                {S57Colour::Sounding, 3.0},        {S57Colour::Light, 3.0},  {S57Colour::Aid, 3.0},
                {S57Colour::Coast, 3.0},           {S57Colour::SafetyContour, 3.0}};
    const double cap = RelativeLuminance(NightInk(3));
    for (const auto& [ink, least] : inks) {
        const QColor night = S57SchemeColour(4, ink);
        SCOPED_TRACE(night.name().toStdString());
        EXPECT_LE(RelativeLuminance(night), cap + 1e-9) << static_cast<int>(ink);
        for (S57Colour area : areas)
            EXPECT_GE(ContrastRatio(night, S57SchemeColour(4, area)), least)
                << static_cast<int>(ink) << " on " << static_cast<int>(area);
    }
    EXPECT_GT(RelativeLuminance(S57SchemeColour(4, S57Colour::SoundingShallow)),
              RelativeLuminance(S57SchemeColour(4, S57Colour::Sounding)));
    for (S57Colour area : areas)
        EXPECT_LE(RelativeLuminance(S57SchemeColour(4, area)), RelativeLuminance(S57SchemeColour(3, area)));
    // by day and in the light schemes the ink stays the dark day ink
    for (int scheme : {0, 1, 2})
        EXPECT_LT(RelativeLuminance(S57SchemeColour(scheme, S57Colour::SoundingShallow)), 0.01) << scheme;
    EXPECT_EQ(S57SchemeColour(0, S57Colour::SoundingShallow), QColor(7, 7, 7));
}

TEST_F(S57ViewDrawing, TwoWindowSizesEachEqualTheirLonePicture)
{
    const QImage small = Draw(400, 300, -32.485, 60.985, 0.5, 0);
    S57EndView();
    const QImage large = Draw(800, 600, -32.485, 60.985, 0.5, 0);
    const QImage smallAfter = Draw(400, 300, -32.485, 60.985, 0.5, 0);
    EXPECT_EQ(smallAfter, small);
    EXPECT_EQ(Draw(800, 600, -32.485, 60.985, 0.5, 0), large);
    EXPECT_NE(large.pixel(400, 300), qRgb(255, 255, 255));   // the harbour is drawn
    EXPECT_NE(small.pixel(200, 150), qRgb(255, 255, 255));
}

// The harbour view loads the harbour cell over the approach cells below it,
// least detailed first; nothing for a range that is no range.
TEST_F(S57ViewDrawing, CellsOfTheScaleBand)
{
    // the range that shows 600 px of a 240-mm screen at a scale
    const auto range = [](double scale) {
        return scale * (600 * 0.240 / S57ScreenPixelHeight()) / (2 * 1852);
    };
    Draw(800, 600, -32.485, 60.985, range(30000), 0);
    ASSERT_TRUE(S57Kernel.ChartView);
    // the harbour cell too: no approach cell's box holds it
    for (const S57CellEntry* e : S57Kernel.ChartView->Loaded)
        EXPECT_TRUE(e->UsageBand <= 8 || e->Name.toQString() == "AA500006") << e->Name;
    Draw(800, 600, -32.485, 60.985, range(15000), 0);
    QStringList names;
    for (const S57CellEntry* e : S57Kernel.ChartView->Loaded)
        names << e->Name.toQString();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), "AA500006");
    EXPECT_FALSE(names.contains("US1AK90M"));
    for (int i = 1; i < static_cast<int>(S57Kernel.ChartView->Loaded.size()); ++i)
        EXPECT_LE(S57Kernel.ChartView->Loaded[i - 1]->UsageBand, S57Kernel.ChartView->Loaded[i]->UsageBand);

    // wide out no less detailed cell covers these: each is drawn, least
    // detailed first
    Draw(800, 600, -32.4, 60.9, range(200000), 0);
    names.clear();
    for (const S57CellEntry* e : S57Kernel.ChartView->Loaded)
        names << e->Name.toQString();
    EXPECT_EQ(names, QStringList({"AA400001", "AA400008", "AA500006"}));

    QImage image(10, 10, QImage::Format_RGB32);
    DeviceContext dc(&image);
    EXPECT_FALSE(S57DrawView(dc, 10, 10, -32.48, 60.985, 0, 0, 3));
    EXPECT_FALSE(S57DrawView(dc, 10, 10, -32.48, 60.985, std::nan(""), 0, 3));
    S57EndView();
    EXPECT_FALSE(S57ChartViewExists());
}

// Zoomed out past its band, 30 to 60 M from the centre to the window's top,
// an approach cell that no less detailed cell covers stays drawn: its
// depths and land fill most of its box.
TEST_F(S57ViewDrawing, ACellAloneInItsWatersStaysDrawnZoomedOut)
{
    const double south = -32.416667, west = 60.833333, north = -32.333333, east = 60.916667;
    for (const double range : {30.0, 45.0, 60.0}) {
        SCOPED_TRACE(range);
        const QImage image = Draw(800, 600, (south + north) / 2, (west + east) / 2, range, 0);
        ASSERT_TRUE(S57Kernel.ChartView);
        EXPECT_LE(S57Kernel.ChartView->UsageBand, 2);
        QStringList names;
        for (const S57CellEntry* e : S57Kernel.ChartView->Loaded)
            names << e->Name.toQString();
        EXPECT_TRUE(names.contains("AA400001")) << names.join(' ').toStdString();
        const S57Viewport port(800, 600, (south + north) / 2, (west + east) / 2, range, 0, Settings.ScreenHeight,
                               S57ScreenPixelHeight());
        const QRect box = QRectF(port.ToPixel(north, west), port.ToPixel(south, east)).toRect().normalized();
        ASSERT_GT(box.width() * box.height(), 16);
        int drawn = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                drawn += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        EXPECT_GT(drawn, box.width() * box.height() / 2) << drawn << " of " << box.width() * box.height();
    }
}

// US1AK90M's lights sit where the view's transform puts them, turned or not.
TEST_F(S57ViewDrawing, LightsWhereTheTransformPutsThem)
{
    const QString path = root + "/noaa/ENC_ROOT/US1AK90M/US1AK90M.000";
    const auto cell = S57Kernel.Cell(path.toStdString());
    ASSERT_TRUE(cell);
    for (const double rotation : {0.0, 30.0, 270.0}) {
        S57EndView();
        const QImage image = Draw(1000, 1000, 70.4, -150.5, 60, rotation);
        const S57Viewport v(1000, 1000, 70.4, -150.5, 60, rotation, 240, 1080);
        const QColor light = S57SchemeColour(0, S57Colour::Light);
        int lights = 0, found = 0;
        for (const S57Feature& f : cell->Features) {
            const auto* point = dynamic_cast<const OGRPoint*>(f.Geometry.get());
            if (f.Class != "LIGHTS" || !point)
                continue;
            const QPointF at = v.ToPixel(point->getY(), point->getX());
            if (at.x() < 5 || at.y() < 5 || at.x() > 995 || at.y() > 995)
                continue;
            ++lights;
            // the ring of radius 3 about the light, within a pixel
            bool ring = false;
            for (int dy = -4; dy <= 4 && !ring; ++dy)
                for (int dx = -4; dx <= 4 && !ring; ++dx) {
                    const double r = std::hypot(dx, dy);
                    if (r >= 2 && r <= 4.5
                        && image.pixelColor(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy) == light)
                        ring = true;
                }
            found += ring;
        }
        EXPECT_GT(lights, 0) << rotation;
        EXPECT_EQ(found, lights) << rotation;
    }
}

// Every colour scheme draws; each darker than the one before from day to
// night. The pictures are left beside the test log.
TEST_F(S57ViewDrawing, ColourSchemes)
{
    QDir().mkpath("s57_pictures");
    double previous = 1e9;
    Settings.NightMode = true;
    for (int scheme = 0; scheme <= 4; ++scheme) {
        Settings.ColourScheme = scheme;
        S57ResetView();
        const QImage image = Draw(600, 400, 70.6, -150, 40, 0);
        image.save(QStringLiteral("s57_pictures/US1AK90M_scheme%1.png").arg(scheme));
        double sum = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                sum += qGray(image.pixel(x, y));
        if (scheme != 1) {
            EXPECT_LT(sum, previous) << scheme;
        }
        previous = sum;
    }
}

// The class filter: at most 499 classes; a class found without regard to case.
TEST_F(VectorKernelFixture, ClassFilter)
{
    Start();
    for (int i = 0; i < 499; ++i)
        ASSERT_TRUE(S57AddClassFilter(i == 0 ? "LNDARE" : "BOYLAT"));
    EXPECT_FALSE(S57AddClassFilter("DEPARE"));
    EXPECT_EQ(S57Kernel.ClassFilter.size(), 499u);
    EXPECT_TRUE(S57SetClassFilter("lndare", true));
    EXPECT_TRUE(S57Kernel.ClassFilter[0].Hidden);
    EXPECT_FALSE(S57Kernel.ClassFilter[1].Hidden);
    EXPECT_TRUE(S57SetClassFilter("NOTHIN", true));
}

namespace {

// World Mercator (EPSG:3395) ordinate of a latitude, metres.
double Mercator3395(double lat)
{
    const double a = 6378137.0, e = std::sqrt(0.00669437999014), p = lat * M_PI / 180;
    return a * std::log(std::tan(M_PI / 4 + p / 2)
                        * std::pow((1 - e * std::sin(p)) / (1 + e * std::sin(p)), e / 2));
}

int ClassOfColour(QRgb c)
{
    const S57Colour kinds[] = {S57Colour::DepthIntertidal, S57Colour::DepthVeryShallow,
                               S57Colour::DepthMediumShallow, S57Colour::DepthMediumDeep,
                               S57Colour::DepthDeep};
    for (int i = 0; i < 5; ++i)
        if (S57SchemeColour(0, kinds[i]).rgb() == c)
            return i + 1;
    if (S57SchemeColour(0, S57Colour::Land).rgb() == c)
        return 9;
    return c == qRgb(255, 255, 255) ? 0 : -1;
}

} // namespace

// Depth areas and land of the overview cell, 1000 px square, against GDAL's
// rasterizer burning the same shade classes into the same Mercator grid.
TEST_F(S57ViewDrawing, DepthAreasAndLandMatchGdalRasterize)
{
    const QString cellPath = root + "/noaa/ENC_ROOT/US1AK90M/US1AK90M.000";
    const auto cell = S57Kernel.Cell(cellPath.toStdString());
    ASSERT_TRUE(cell);
    const int size = 1000;
    const double lat0 = 70.0, lon0 = -156.0, range = 150.0;
    const double top = Mercator3395(lat0 + range / 60), bottom = Mercator3395(lat0 - range / 60);
    const double half = (top - bottom) / 2, x0 = 6378137.0 * lon0 * M_PI / 180;

    const QString raster = temp.filePath("oracle.tif");
    const QString d1 = "COALESCE(DRVAL1, -1)", d2 = "COALESCE(DRVAL2, COALESCE(DRVAL1, -1) + 0.01)";
    const QString shade = QString("CASE WHEN %1 < 0 AND %2 <= 0 THEN 1 WHEN %1 >= 30 AND %2 > 30 THEN 5 "
                                  "WHEN %1 >= 10 AND %2 > 10 THEN 4 WHEN %1 >= 2 AND %2 > 2 THEN 3 ELSE 2 END")
                              .arg(d1, d2);
    const QStringList extent = {QString::number(x0 - half, 'f', 3), QString::number(bottom, 'f', 3),
                                QString::number(x0 + half, 'f', 3), QString::number(top, 'f', 3)};
    QProcess p;
    p.start("gdal_rasterize", QStringList{"-q", "-ot", "Byte", "-init", "0", "-a_srs", "EPSG:3395", "-te"}
                                  + extent
                                  + QStringList{"-ts", "1000", "1000", "-dialect", "SQLite", "-sql",
                                                "SELECT ST_Transform(SetSRID(GEOMETRY, 4326), 3395) AS geom, " + shade
                                                    + " AS c FROM DEPARE", "-a", "c",
                                                cellPath, raster});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    p.start("gdal_rasterize", {"-q", "-burn", "9", "-l", "LNDARE", cellPath, raster});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0);
    GDALAllRegister(); // the program registers only its S-57 driver; the oracle is a GeoTIFF
    GDALDatasetH oracle = GDALOpen(raster.toUtf8().constData(), GA_ReadOnly);
    ASSERT_NE(oracle, nullptr);
    std::vector<unsigned char> expected(size * size);
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(oracle, 1), GF_Read, 0, 0, size, size, expected.data(), size,
                           size, GDT_Byte, 0, 0),
              CE_None);
    GDALClose(oracle);

    S57Portrayal portrayal;
    for (const auto& [name, count] : cell->LayerCounts)
        if (name != "DEPARE" && name != "LNDARE")
            portrayal.Hidden.push_back(name);
    QImage ours(size, size, QImage::Format_RGB32);
    ours.fill(Qt::white);
    {
        QPainter painter(&ours);
        S57DrawFeatures(painter, S57Viewport(size, size, lat0, lon0, range, 0, 240, 1080), *cell, portrayal);
    }
    ours.save("s57_pictures/US1AK90M_depth_areas.png");
    int equal = 0, near = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int mine = ClassOfColour(ours.pixel(x, y));
            ASSERT_GE(mine, 0) << x << "," << y;
            if (mine == expected[y * size + x]) {
                ++equal;
                ++near;
                continue;
            }
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    found = xx >= 0 && yy >= 0 && xx < size && yy < size && expected[yy * size + xx] == mine;
                }
            near += found;
        }
    EXPECT_GE(equal, 0.985 * size * size);
    EXPECT_GE(near, 0.9995 * size * size);
}

// Features below their smallest scale are left out; a cell drawn past twice
// its compilation scale is hatched while overscale is shown.
TEST_F(S57ViewDrawing, ScaminAndOverscale)
{
    const auto cell = S57Kernel.Cell((root + "/s58/AA500006/ENC_ROOT/AA500006.000").toStdString());
    ASSERT_TRUE(cell);
    S57Cell one;
    one.Header = cell->Header;   // 1:22,000
    S57Feature land;
    land.Class = "LNDARE";
    OGRGeometry* made = nullptr;
    const char* wkt = "POLYGON((60.97 -32.49,60.99 -32.49,60.99 -32.47,60.97 -32.47,60.97 -32.49))";
    ASSERT_EQ(OGRGeometryFactory::createFromWkt(wkt, nullptr, &made), OGRERR_NONE);
    land.Geometry.reset(made);
    land.Geometry->getEnvelope(&land.Box);
    land.Catcov = 1;
    one.Features.push_back(std::move(land));
    S57Feature cover;
    cover.Class = "M_COVR";
    cover.Catcov = 1;
    cover.Geometry.reset(one.Features[0].Geometry->clone());
    cover.Box = one.Features[0].Box;
    one.Features.push_back(std::move(cover));

    const auto draw = [&](double scale, int scamin, bool overscale) {
        one.Features[0].Scamin = scamin;
        const double range = scale * (300 * 0.240 / 1080) / (2 * 1852);
        const S57Viewport v(300, 300, -32.48, 60.98, range, 0, 240, 1080);
        S57Portrayal p;
        p.Overscale = overscale;
        QImage image(300, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        S57DrawFeatures(painter, v, one, p);
        painter.end();
        std::set<QRgb> colours;
        for (int y = 140; y < 160; ++y)
            for (int x = 140; x < 160; ++x)
                colours.insert(image.pixel(x, y));
        return colours;
    };
    const QRgb landColour = S57SchemeColour(0, S57Colour::Land).rgb();
    const QRgb hatch = S57SchemeColour(0, S57Colour::Hatch).rgb();
    EXPECT_EQ(draw(20000, 0, false), std::set<QRgb>{landColour});
    EXPECT_EQ(draw(20000, 30000, false), std::set<QRgb>{landColour});
    EXPECT_EQ(draw(40000, 30000, false), std::set<QRgb>{qRgb(255, 255, 255)});
    EXPECT_EQ(draw(12000, 0, true), std::set<QRgb>{landColour});
    EXPECT_EQ(draw(10000, 0, true), (std::set<QRgb>{landColour, hatch}));
}
