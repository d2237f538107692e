/*
 * Checks chart loading and calibration in two ways: real KAP charts are compared with their own
 * REF and ERR records and with gdaltransform, and small synthetic charts probe single header
 * rules. ChartWithHeader builds the synthetic ones by putting a test's header in front of a raster
 * from WritePictureKap and moving the row index to match. SetWritten and Recode then change such a
 * file's date or run coding before NoaaMap::Load or Map::ReadKapCatalogueInfo reads it. Helpers
 * that use ASSERT return void and leave only themselves on failure, so callers check what they
 * were given.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "GdalTransform.h"
#include "KapCharts.h"
#include "KapTestUtil.h"
#include "charts/Kapgen.h"
#include "charts/Noaamap.h"
#include "platform/Log.h"

namespace {

// A reference point: x and y in image pixels, lat and lon in degrees.
struct Ref {
    double x, y, lat, lon;
    int decimals; // significant decimals of the printed position
};
// The publisher's residuals for one reference point, in the same units: pixels for x and y,
// degrees for lat and lon.
struct Err {
    double x, y, lat, lon;
};

// Counts decimals up to the last one that is not zero, since padding says nothing about precision.
// "-20.0300" has its dot at 3 and its last such digit at 5, which gives 2; "-20.0" gives 0,
// because the last character that is not a zero is the dot itself.
int Decimals(const std::string& field)
{
    const size_t dot = field.find('.');
    if (dot == std::string::npos)
        return 0;
    size_t end = field.find_last_not_of("0 \t");
    return end == std::string::npos || end <= dot ? 0 : static_cast<int>(end - dot);
}

// Collects the REF and ERR records in file order. The record number in v[0] is dropped, so an ERR
// belongs to the REF at the same index, which holds only while both lists have the same length;
// the caller checks that.
void ReadRefsAndErrs(const QString& path, std::vector<Ref>& refs, std::vector<Err>& errs)
{
    BufferedFile f(512);
    ASSERT_TRUE(f.Open(path.toLocal8Bit().constData(), true));
    char rec[1024];
    while (f.ReadHeaderLine(rec, sizeof rec) != 0) {
        double v[5];
        if (std::strncmp(rec, "REF/", 4) == 0 && KapParseReals(rec + 4, v, 5) == 5) {
            const QList<QByteArray> parts = QByteArray(rec + 4).split(',');
            // Fields 3 and 4 are latitude and longitude. The less precise of the two decides, as
            // one coarse coordinate is enough to move the point by several pixels.
            const int d = std::min(Decimals(parts.value(3).toStdString()),
                                   Decimals(parts.value(4).toStdString()));
            refs.push_back({v[1], v[2], v[3], v[4], d});
        } else if (std::strncmp(rec, "ERR/", 4) == 0 && KapParseReals(rec + 4, v, 5) == 5) {
            errs.push_back({v[1], v[2], v[3], v[4]});
        }
    }
}

} // namespace

// Every real chart loads, and its calibration reproduces the publisher's
// reference points within the publisher's own residuals.
TEST(NoaaMap, RealChartsSitWhereTheirPublishersPutThem)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const auto charts = testsupport::ListedKapCharts();
    ASSERT_FALSE(charts.empty());
    for (const auto& chart : charts) {
        SCOPED_TRACE(chart.name.toStdString());
        NoaaMap map;
        ASSERT_TRUE(map.Load(chart.path.toLocal8Bit().constData()));
        const QJsonObject info = chart.GdalInfo();
        const QJsonArray size = info.value(QStringLiteral("size")).toArray();
        EXPECT_EQ(map.ImageWidth, size.at(0).toInt());
        EXPECT_EQ(map.ImageHeight, size.at(1).toInt());
        EXPECT_EQ(QString::fromUtf8(map.GetChartId()), chart.name);
        EXPECT_EQ(map.GetKind(), KindNoaa);
        EXPECT_TRUE(map.Outline.IsClosed());
        EXPECT_GT(map.GetPixelsPerRadian(), 0);

        std::vector<Ref> refs;
        std::vector<Err> errs;
        ReadRefsAndErrs(chart.path, refs, errs);
        ASSERT_FALSE(refs.empty());
        // ERR records are used only when there is one for each REF, since they are paired by
        // index.
        const bool withErr = errs.size() == refs.size();
        // A conic chart without polynomials converts through the fit to the
        // Mercator ordinate, which a continental chart does not follow: its
        // residual is reported, not asserted.
        const bool calibrated = map.PolynomialFlag || map.GetProjection() == ProjectionMercator;
        double worst = 0;
        for (size_t i = 0; i < refs.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "REF " << i + 1);
            const Ref& r = refs[i];
            // Positions printed to 4 decimals are about 10 pixels coarse here.
            const bool coarse = r.decimals <= 4;
            double x, y;
            ASSERT_TRUE(map.GeoToPixel(r.lat, r.lon, x, y));
            // GeoToPixel returns whole pixels, so its result can be up to half a pixel off even
            // with a perfect calibration. That is why the comparison with the ERR residuals
            // further down uses GeoToPixelUnrounded.
            EXPECT_EQ(x, std::floor(x));
            worst = std::max({worst, std::fabs(x - r.x), std::fabs(y - r.y)});
            if (!calibrated)
                continue;
            // A finely printed position gets 1 pixel, which covers the rounding and a small
            // residual.
            const double pixelTolerance = coarse ? 5 : 1;
            EXPECT_LE(std::fabs(x - r.x), pixelTolerance);
            EXPECT_LE(std::fabs(y - r.y), pixelTolerance);
            if (!withErr)
                continue;
            const Err& e = errs[i];
            double lat, lon;
            ASSERT_TRUE(map.PixelToGeo(r.x, r.y, lat, lon));
            // Half a unit of the last printed decimal: 4 decimals give 0.5 * 10^-4 = 0.00005
            // degrees, which the printed position may be off before any calibration error counts.
            const double printed = coarse ? 0.5 * std::pow(10.0, -r.decimals) : 0;
            EXPECT_LE(std::fabs(lat - r.lat), std::fabs(e.lat) + printed + 1e-8);
            EXPECT_LE(std::fabs(lon - r.lon), std::fabs(e.lon) + printed + 1e-8);
            // The remaining check allows only 0.01 px beyond the publisher's residual, which a
            // coarsely printed position could not meet.
            if (coarse)
                continue;
            ASSERT_TRUE(map.GeoToPixelUnrounded(r.lat, r.lon, x, y));
            EXPECT_LE(std::fabs(x - r.x), std::fabs(e.x) + 0.01);
            EXPECT_LE(std::fabs(y - r.y), std::fabs(e.y) + 0.01);
        }
        std::printf("%s: largest REF residual %.2f px (%s)\n", chart.name.toUtf8().constData(), worst,
                    map.PolynomialFlag ? "polynomials" : "fitted transforms");

        // The fit alone, as every chart our writer makes depends on it.
        map.PolynomialFlag = 0;
        double fitWorst = 0;
        bool converts = true;
        for (const Ref& r : refs) {
            double x, y;
            // Once a conversion fails, converts stays false and the short circuit skips the
            // remaining points; fitWorst is then not printed.
            converts = converts && map.GeoToPixel(r.lat, r.lon, x, y);
            if (converts)
                fitWorst = std::max({fitWorst, std::fabs(x - r.x), std::fabs(y - r.y)});
        }
        if (converts)
            std::printf("%s: fitted transforms alone, largest REF residual %.2f px\n",
                        chart.name.toUtf8().constData(), fitWorst);
        else
            std::printf("%s: no conversion without polynomials (projection %d)\n",
                        chart.name.toUtf8().constData(), map.GetProjection());
        // A small north-up conic chart is close to affine in (M, L): its fit must
        // not lose that to rounding.
        if (chart.name == QLatin1String("14988_2")) {
            EXPECT_LE(fitWorst, 1.0);
        }

        // The catalogue reader takes the same header on its own path, so its title, scale and
        // outline must agree with those of the full load.
        Map record;
        ASSERT_TRUE(record.ReadKapCatalogueInfo(chart.path.toLocal8Bit().constData()));
        EXPECT_STREQ(record.GetTitle(), map.GetTitle());
        EXPECT_EQ(record.GetScale(), map.GetScale());
        EXPECT_EQ(record.Outline.Count(), map.Outline.Count());
        EXPECT_GT(record.GetNominalPixelsPerRadian(), 0);
    }
}

TEST(NoaaMap, ConicChartsAreNotNorthUpMercator)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    for (const auto& chart : testsupport::ListedKapCharts()) {
        NoaaMap map;
        ASSERT_TRUE(map.Load(chart.path.toLocal8Bit().constData()));
        char knp[1024] = {};
        BufferedFile f(512);
        ASSERT_TRUE(f.Open(chart.path.toLocal8Bit().constData(), true));
        // Stops at the KNP record, which stays in knp for the projection test below.
        while (f.ReadHeaderLine(knp, sizeof knp) != 0 && std::strncmp(knp, "KNP/", 4) != 0) {
        }
        // Upper case first, because the projection name may be written in either case.
        if (QByteArray(knp).toUpper().contains("PR=LAMBERT")) {
            SCOPED_TRACE(chart.name.toStdString());
            EXPECT_EQ(map.GetProjection(), ProjectionLambert);
            EXPECT_FALSE(map.IsNorthUpMercator());
            double x, y, lat, lon;
            EXPECT_TRUE(map.PixelToGeo(10, 10, lat, lon)); // still converts
            EXPECT_TRUE(map.GeoToPixel(lat, lon, x, y));
        }
    }
}

// Without KNQ's standard parallels a conic chart is fitted on a cone through
// its own band of latitude, not in the Mercator plane, where the corners of
// this continental chart lie 55 px from the cone of its header. The sample's
// reference points lie up to 8 px from an affine image of that cone
// themselves, so no cone guessed without its parallels comes nearer.
TEST(NoaaMap, ConicChartWithoutItsParallelsIsFittedOnAConeOfItsLatitudes)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    if (QStandardPaths::findExecutable(QStringLiteral("gdaltransform")).isEmpty())
        GTEST_SKIP() << "no gdal tools";
    const QString original = QDir(kapDir).filePath(QStringLiteral("australia4c.kap"));
    QFile in(original);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    // the same length, so that the row index still points at its rows
    ASSERT_TRUE(bytes.contains("P2=-25.") && bytes.contains("P3=-35."));
    // Renaming P2 and P3 to keys with no meaning hides the parallels while the values and the file
    // length stay as they were.
    bytes.replace("P2=-25.", "Q2=-25.").replace("P3=-35.", "Q3=-35.");
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("australia4c.kap"));
    QFile out(copy);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    // Closed before the load, so that the buffered bytes are on disk when the map opens the file
    // by its path.
    out.close();

    NoaaMap map;
    ASSERT_TRUE(map.Load(copy.toUtf8().constData()));
    EXPECT_EQ(map.Plane.GetKind(), ChartPlane::Kind::LambertConic);
    const double w = map.GetImageWidth(), h = map.GetImageHeight();
    // The four corners and the centre: the corners lie furthest from the middle, where a wrong
    // projection plane shows most.
    const std::vector<std::pair<double, double>> pixels = {{0, 0}, {w, 0}, {w, h}, {0, h}, {w / 2, h / 2}};
    QByteArray points;
    for (const auto& [x, y] : pixels)
        points += QByteArray::number(x) + ' ' + QByteArray::number(y) + '\n';
    // The reference positions come from the untouched chart, whose header still has the parallels,
    // through a first-order fit of its reference points. Each result is a longitude and latitude
    // pair, hence second before first in the call below.
    const auto positions =
        testsupport::GdalTransformPoints({"-order", "1", "-t_srs", "EPSG:4326", original}, points);
    ASSERT_EQ(positions.size(), pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        double x = 0, y = 0, lat = 0, lon = 0;
        ASSERT_TRUE(map.GeoToPixelUnrounded(positions[i].second, positions[i].first, x, y));
        // 10 px lies between the 8 px that the reference points themselves are off and the 55 px
        // of a fit in the Mercator plane, so it passes the cone and fails the plane.
        EXPECT_LT(std::hypot(x - pixels[i].first, y - pixels[i].second), 10.0) << x << "," << y;
        // and back, through the other fit of the same points
        ASSERT_TRUE(map.PixelToGeo(pixels[i].first, pixels[i].second, lat, lon));
        ASSERT_TRUE(map.GeoToPixelUnrounded(lat, lon, x, y));
        // The two directions are fitted separately and are not exact inverses, but the round trip
        // must stay within a tenth of a pixel.
        EXPECT_LT(std::hypot(x - pixels[i].first, y - pixels[i].second), 0.1) << x << "," << y;
    }
}

// Names are matched without regard to case, and a name that matches nothing gives the Unknown
// code. "MERCATOR TRANSVERSE" must not be taken for Mercator, since it is a different projection
// and the Mercator formulas would misplace positions.
TEST(ChartNames, CodesAndNames)
{
    EXPECT_EQ(ProjectionCodeFromName("mercator"), ProjectionMercator);
    EXPECT_EQ(ProjectionCodeFromName("LAMBERT CONFORMAL CONIC"), ProjectionLambert);
    EXPECT_EQ(ProjectionCodeFromName("MERCATOR TRANSVERSE"), ProjectionUnknown);
    EXPECT_EQ(DatumCodeFromName("wgs-84"), DatumWgs84);
    EXPECT_EQ(DatumCodeFromName("NAD83"), DatumNad83);
    EXPECT_EQ(DatumCodeFromName("SAD69"), DatumUnknown);
    EXPECT_EQ(DepthUnitCodeFromName("METRES"), DepthMetres);
    EXPECT_EQ(DepthUnitCodeFromName("FATOM"), DepthFathoms);
    EXPECT_EQ(SoundingDatumDiffersFromMllw("MEAN LOWER LOW WATER"), 0);
    EXPECT_EQ(SoundingDatumDiffersFromMllw("GREAT LAKES LOW WATER"), 1);
    Map m;
    m.Projection = -1;
    EXPECT_STREQ(m.GetProjectionName(), "desconhecida");
    EXPECT_STREQ(m.GetDatumName(), "N/A");
    m.Kind = KindNoaaCap;
    EXPECT_STREQ(m.GetKindName(), "desconhecido");
    m.Projection = ProjectionMercator;
    // The projection alone is not enough for a north-up chart: any skew rules it out.
    m.SkewAngle = 0.5;
    EXPECT_FALSE(m.IsNorthUpMercator());
    m.Path = "C:\\cartas\\BR1000\\BR1000";
    EXPECT_EQ(m.GetHeaderPath(), m.Path.c_str()); // not a Maptech chart
    m.Kind = KindMaptech;
    m.ChartId = "BR1000";
    // The last two parts of the path are replaced by charthdr and the chart id, and the separator
    // follows the one in the path.
    EXPECT_EQ(m.GetHeaderPath(), "C:\\cartas\\charthdr\\BR1000.hdr");
    m.Path = "/cartas/BR1000/BR1000";
    EXPECT_EQ(m.GetHeaderPath(), "/cartas/charthdr/BR1000.hdr");
    double r;
    // The first and third bounds are equal, so the extent between them is zero and there is no
    // scale to compute; with 10 and 11 there is.
    EXPECT_FALSE(m.PixelsPerRadianFromBounds(10, 20, 10, 21, 100, 100, r));
    EXPECT_TRUE(m.PixelsPerRadianFromBounds(10, 20, 11, 21, 100, 100, r));
    // An event fires only if its id is registered and a callback is set; otherwise the result is
    // 0. When it does fire, the callback's own result comes back: 41000 - 40000 = 1000. Id 41001
    // would give 1001 if it reached the callback.
    EXPECT_EQ(m.FireProgressEvent(41000, nullptr), 0);
    EXPECT_TRUE(m.RegisterProgressEvent(41000));
    EXPECT_EQ(m.FireProgressEvent(41000, nullptr), 0); // no callback
    m.SetProgressCallback(&r, [](void*, int id, void*) { return id - 40000; });
    EXPECT_EQ(m.FireProgressEvent(41000, nullptr), 1000);
    EXPECT_EQ(m.FireProgressEvent(41001, nullptr), 0);
}

namespace {

// A header with the given records around a raster KapGen wrote for a small
// picture (the raster part is kept, the header replaced).
QString ChartWithHeader(const QTemporaryDir& dir, const char* name, const std::string& header)
{
    QImage img(40, 12, QImage::Format_RGB888);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x)
            img.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QString raw = dir.filePath(QStringLiteral("raw.kap"));
    if (!WritePictureKap(img, raw, {{1, 1, 0, 0}}, {{1, 1}}))
        return {};
    QFile in(raw);
    in.open(QIODevice::ReadOnly);
    QByteArray bytes = in.readAll();
    // The Ctrl-Z ends the header text. It is kept as the first byte of the body, so a caller's
    // header must not bring its own.
    const qsizetype end = bytes.indexOf('\x1A');
    const QByteArray body = bytes.mid(end);
    // Row offsets move by the difference in header length.
    const qsizetype shift = static_cast<qsizetype>(header.size()) - end;
    QByteArray out = QByteArray::fromStdString(header) + body;
    // The file ends with the index: 12 row offsets and then the offset of the index itself, 4
    // bytes each, 52 bytes in all.
    const qsizetype indexAt = out.size() - 4 * (12 + 1);
    for (int i = 0; i <= 12; ++i) {
        auto* p = reinterpret_cast<std::uint8_t*>(out.data() + indexAt + 4 * i);
        // The shift is negative when the new header is shorter. Unsigned addition wraps, so a
        // shift of -100 still takes 100 off the offset.
        const std::uint32_t v = KapBigEndian32(p) + static_cast<std::uint32_t>(shift);
        p[0] = static_cast<std::uint8_t>(v >> 24);
        p[1] = static_cast<std::uint8_t>(v >> 16);
        p[2] = static_cast<std::uint8_t>(v >> 8);
        p[3] = static_cast<std::uint8_t>(v);
    }
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(out);
    return path;
}

const std::string kGoodHeader =
    "BSB/NA=TESTE,NU=1,RA=40,12,DU=254\r\n"
    "KNP/SC=1000,GD=WGS84,PR=MERCATOR,PP=0,SK=0\r\n"
    "IFM/2\r\n"
    "RGB/1,0,0,0\r\nRGB/2,255,255,255\r\n"
    "REF/1,0,0,-20.0,-45.0\r\nREF/2,39,0,-20.0,-44.9\r\nREF/3,39,11,-20.03,-44.9\r\n"
    "PLY/1,-20.0,-45.0\r\nPLY/2,-20.0,-44.9\r\nPLY/3,-20.03,-44.9\r\nPLY/4,-20.03,-45.0\r\n";

} // namespace

// Headers the loader must refuse, and ones it reads in spite of their form.
TEST(NoaaMap, HeaderFaultsAreRefusedOrCut)
{
    QTemporaryDir dir;
    // Each fault stands alone in an otherwise readable header, so a refusal can be traced to it.
    // In "REF on one line" the three points share y = 0 and latitude -20, which leaves the
    // vertical scale undetermined. In "outline numbers repeat" a second PLY/4 follows the first.
    struct Case {
        const char* what;
        std::string header;
        bool loads;
    } cases[] = {
        {"good", kGoodHeader, true},
        {"lower-case keywords", "bsb/NA=TESTE,NU=1,RA=40,12\r\nknp/SC=1,GD=WGS84,PR=MERCATOR\r\n"
                                "ifm/2\r\nref/1,0,0,-20.0,-45.0\r\nref/2,39,0,-20.0,-44.9\r\n"
                                "ref/3,39,11,-20.03,-44.9\r\nply/1,-20,-45\r\nply/2,-20,-44.9\r\n"
                                "ply/3,-20.03,-44.9\r\n",
         true},
        {"RGB numbers outside the palette", kGoodHeader + "RGB/0,1,2,3\r\nRGB/300,1,2,3\r\n", true},
        {"over-long record", kGoodHeader + "CRR/" + std::string(3000, 'x') + "\r\n", true},
        {"OST 2", kGoodHeader + "OST/2\r\n", false},
        {"no RA", "BSB/NA=TESTE\r\n" + kGoodHeader.substr(kGoodHeader.find("KNP")), false},
        {"no REF", kGoodHeader.substr(0, kGoodHeader.find("REF")), false},
        {"REF on one line", "BSB/RA=40,12\r\nKNP/PR=MERCATOR\r\nIFM/2\r\nREF/1,0,0,-20,-45\r\n"
                            "REF/2,10,0,-20,-44.9\r\nREF/3,20,0,-20,-44.8\r\n",
         false},
        {"outline numbers repeat", kGoodHeader + "PLY/4,-20.0,-45.0\r\n", false},
        {"depth 0", "BSB/RA=40,12\r\nIFM/0\r\n" + kGoodHeader.substr(kGoodHeader.find("RGB")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = ChartWithHeader(dir, "case.kap", c.header);
        ASSERT_FALSE(path.isEmpty());
        NoaaMap map;
        EXPECT_EQ(map.Load(path.toUtf8().constData()), c.loads);
        if (c.loads) {
            // RGB/0 and RGB/300 must not be counted, so the palette keeps its two colours. The
            // lower-case header has no colour records and gives 0.
            EXPECT_EQ(map.ColourCount, c.header.find("RGB") == std::string::npos ? 0 : 2);
            EXPECT_STREQ(map.GetChartId(), "case");
            double x, y;
            // The position of REF/1, which lies at pixel (0,0) in each header that loads.
            EXPECT_TRUE(map.GeoToPixel(-20.0, -45.0, x, y));
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
        }
    }
    // A path with either separator; a path that does not fit its field is refused.
    const QString path = ChartWithHeader(dir, "sep.kap", kGoodHeader);
    NoaaMap map;
    EXPECT_TRUE(map.Load(path.toUtf8().constData()));
    EXPECT_STREQ(map.GetChartId(), "sep");
    const std::string deep = dir.path().toStdString() + "/" + std::string(200, 'd');
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(deep)));
    // 200 and 60 characters keep each name within the usual limit of 255 for one path component,
    // while the whole path passes 260. The file is a copy of a chart that has just loaded, so only
    // its path can cause the refusal.
    const std::string longPath = deep + "/" + std::string(60, 'c') + ".kap";
    ASSERT_TRUE(QFile::copy(path, QString::fromStdString(longPath)));
    EXPECT_FALSE(map.Load(longPath.c_str()));
}

// The catalogue's reading of a KAP header: what it refuses and what it keeps.
TEST(Map, KapCatalogueReaderRefusesOrCutsItsRecords)
{
    QTemporaryDir dir;
    const std::string comments = "!um\r\n!dois\r\n!tres\r\n";
    const std::string ref3 = "REF/1,0,0,-20.0,-45.0\r\nREF/2,39,0,-20.0,-44.9\r\nREF/3,39,11,-20.03,-44.9\r\n";
    const std::string head = "BSB/NA=TESTE,NU=1,RA=40,12,DU=254\r\nKNP/SC=1000,GD=WGS84,PR=MERCATOR,PP=0,SK=0\r\n"
                             "IFM/2\r\nRGB/1,0,0,0\r\nRGB/2,255,255,255\r\n";
    // outlinePoints is checked only when reads is true. PLY numbers must rise but may skip: 1, 2,
    // 4, 5 gives four points, while 1, 2, 2 and 1, 3, 2 are refused. This reader is stricter than
    // NoaaMap::Load in one respect: it does not accept lower-case keywords.
    struct Case {
        const char* what;
        std::string header;
        bool reads;
        int outlinePoints;
    } cases[] = {
        {"good, three comments", comments + kGoodHeader + "OST/1\r\n", true, 4},
        {"OST 2", kGoodHeader + "OST/2\r\n", false, 0},
        {"no RA", "BSB/NA=TESTE\r\n" + kGoodHeader.substr(kGoodHeader.find("KNP")), false, 0},
        {"no REF", kGoodHeader.substr(0, kGoodHeader.find("REF")), false, 0},
        {"REF on one latitude", head + "REF/1,0,0,-20,-45\r\nREF/2,10,5,-20,-44.9\r\nREF/3,20,9,-20,-44.8\r\n",
         false, 0},
        {"outline 1, 2, 4, 5", head + ref3 + "PLY/1,-20,-45\r\nPLY/2,-20,-44.9\r\nPLY/4,-20.03,-44.9\r\n"
                                            "PLY/5,-20.03,-45\r\n",
         true, 4},
        {"outline 1, 2, 2", head + ref3 + "PLY/1,-20,-45\r\nPLY/2,-20,-44.9\r\nPLY/2,-20.03,-44.9\r\n", false, 0},
        {"outline 1, 3, 2", head + ref3 + "PLY/1,-20,-45\r\nPLY/3,-20,-44.9\r\nPLY/2,-20.03,-44.9\r\n", false, 0},
        {"lower-case keywords", "bsb/NA=TESTE,RA=40,12\r\nknp/SC=1,PR=MERCATOR\r\nref/1,0,0,-20,-45\r\n"
                                "ref/2,39,0,-20,-44.9\r\nref/3,39,11,-20.03,-44.9\r\n",
         false, 0},
        {"title and record longer than their fields",
         "BSB/NA=" + std::string(400, 'T') + ",RA=40,12\r\nCRR/" + std::string(3000, 'x') + "\r\n"
             + kGoodHeader.substr(kGoodHeader.find("KNP")),
         true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = ChartWithHeader(dir, "cat.kap", c.header);
        ASSERT_FALSE(path.isEmpty());
        Map record;
        ASSERT_EQ(record.ReadKapCatalogueInfo(path.toUtf8().constData()), c.reads);
        if (!c.reads)
            continue;
        EXPECT_EQ(record.GetKind(), KindNoaa);
        EXPECT_STREQ(record.GetChartId(), "cat");
        EXPECT_EQ(record.Outline.Count(), c.outlinePoints);
        EXPECT_TRUE(record.Outline.IsClosed());
        EXPECT_GT(record.GetNominalPixelsPerRadian(), 0);
        const std::string title = record.GetTitle();
        // A title of 400 characters is cut to 254; the short one comes through whole.
        EXPECT_TRUE(title == "TESTE" || title == std::string(254, 'T')) << title;
        // True only for a header that begins with a comment line.
        if (c.header.rfind("!", 0) == 0) {
            EXPECT_STREQ(record.Comment1.c_str(), "um");
            EXPECT_STREQ(record.GetComment(), "dois"); // a third comment replaces nothing
        }
    }
}

namespace {

// Sets the modification time that the date rule reads. Noon on the 15th is far enough from either
// end of the month that no time zone can move it to another one. Call it after the last write to
// the file, because writing sets the time anew.
void SetWritten(const QString& path, int year, int month)
{
    QFile f(path);
    // setFileTime needs an open file, and ReadWrite opens it without emptying it.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(year, month, 15), QTime(12, 0)),
                              QFileDevice::FileModificationTime));
}

} // namespace

// The date rule chooses the layout, on charts whose dates the test sets; the
// datum shifts keep the signs written, whatever the date and hemisphere.
TEST(NoaaMap, DateRuleChoosesLayoutAndKeepsShiftSigns)
{
    QTemporaryDir dir;
    const std::string southWest = kGoodHeader + "DTM/12.5,-3.6\r\n"; // outline (-20,-45) .. (-20.03,-44.9)
    const std::string north =
        "BSB/NA=N,NU=1,RA=40,12\r\nKNP/SC=1,GD=WGS84,PR=MERCATOR\r\nIFM/2\r\nRGB/1,0,0,0\r\n"
        "RGB/2,255,255,255\r\nREF/1,0,0,40,-75\r\nREF/2,39,0,40,-74.9\r\nREF/3,39,11,39.97,-74.9\r\n"
        "PLY/1,40,-75\r\nPLY/2,40,-70\r\nPLY/3,35,-70\r\nDTM/12.5,-3.6\r\n";
    // Four dated charts in two regions. The December 2004 chart in the south-west gets layout B
    // and the January 2006 one layout A, while the northern chart gets A in 2003 already, so
    // region counts as well as date. latShift is the same in each row, because a hemisphere must
    // not flip its sign.
    struct Case {
        std::string header;
        int year, month;
        KapRunLayout layout;
        double latShift;
    } cases[] = {
        {southWest, 2004, 12, KapLayoutB, 12.5 / 3600},
        {southWest, 2006, 1, KapLayoutA, 12.5 / 3600},
        {north, 2003, 6, KapLayoutA, 12.5 / 3600},
        {north, 2006, 6, KapLayoutA, 12.5 / 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << " " << c.header.substr(0, 12));
        const QString path = ChartWithHeader(dir, "d.kap", c.header);
        SetWritten(path, c.year, c.month);
        NoaaMap map;
        ASSERT_TRUE(map.Load(path.toUtf8().constData()));
        EXPECT_EQ(map.LayoutChoice, c.layout);
        EXPECT_EQ(map.ImageReader.RunLayout, c.layout);
        double lat, lon;
        EXPECT_TRUE(map.GetDatumShift(lat, lon));
        EXPECT_DOUBLE_EQ(lat, c.latShift);
        // DTM gives seconds of arc: -3.6 / 3600 = -0.001 degrees.
        EXPECT_DOUBLE_EQ(lon, -0.001);
    }
}

namespace {

// Rewrites the rows of a KapGen chart in another run coding.
bool Recode(const QString& path, int depth, KapRunLayout from, KapRunLayout to)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray in = f.readAll();
    f.close();
    const auto* b = reinterpret_cast<const std::uint8_t*>(in.constData());
    // The last 4 bytes of the file hold the offset at which the index starts.
    const std::uint32_t indexStart = KapBigEndian32(b + in.size() - 4);
    // The index has one entry per row and one for its own start, hence the - 1.
    const int rows = (in.size() - static_cast<qsizetype>(indexStart)) / 4 - 1;
    // Everything before the first row is copied unchanged.
    QByteArray out = in.left(KapBigEndian32(b + indexStart));
    std::vector<std::uint32_t> offsets;
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* p = b + KapBigEndian32(b + indexStart + 4 * r);
        // A row ends where the next one starts, and the last row ends at the index.
        const std::uint8_t* e = r + 1 < rows ? b + KapBigEndian32(b + indexStart + 4 * (r + 1)) : b + indexStart;
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        std::uint32_t number;
        // Each row begins with its number, which has the same form in each layout and is written
        // back as it was.
        if (!KapReadBase128(p, e, number))
            return false;
        std::uint8_t buf[16];
        out.append(reinterpret_cast<char*>(buf), KapWriteBase128(buf, number));
        KapRun run;
        // A zero byte at the start of a run marks the end of the row.
        while (p < e && *p != 0 && KapReadRun(p, e, depth, from, run)) {
            const int n = KapEncodeRun(buf, run.value, run.length, depth, to);
            if (n == 0)
                return false;
            out.append(reinterpret_cast<char*>(buf), n);
        }
        out.append('\0');
    }
    // The position after the last row is where the index begins, and it becomes the index's last
    // entry.
    offsets.push_back(static_cast<std::uint32_t>(out.size()));
    for (std::uint32_t o : offsets) {
        const char be[4] = {static_cast<char>(o >> 24), static_cast<char>(o >> 16),
                            static_cast<char>(o >> 8), static_cast<char>(o)};
        out.append(be, 4);
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(out) == out.size();
}

} // namespace

// Depths 7 and 8: the date rule's choice is overruled, with a log line, when
// only another coding makes every row decode to its width.
TEST(NoaaMap, RunCodingOfDepths7And8IsCheckedAgainstTheRows)
{
    QTemporaryDir dir;
    SetLogFilePath(dir.filePath(QStringLiteral("log.txt")));
    // The colour count forces the depth: 100 colours need 7 bits and 200 need 8. rows is the
    // coding put into the file, year steers the date rule, and logged is true where that rule's
    // choice does not fit the rows and has to be replaced.
    struct Case {
        int colours;
        int depth;
        KapRunLayout rows;       // coding of the rows
        int year;
        KapRunLayout loaded;     // what the load must choose
        bool logged;
    } cases[] = {
        {100, 7, KapLayoutPacked, 2006, KapLayoutPacked, true}, // our writer's depth 7
        {100, 7, KapLayoutA, 2006, KapLayoutA, false},
        {100, 7, KapLayoutB, 2004, KapLayoutB, false},
        {200, 8, KapLayoutA, 2004, KapLayoutA, true}, // colours above 127 need layout A
        {200, 8, KapLayoutA, 2006, KapLayoutA, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " rows " << int(c.rows) << " year " << c.year);
        QImage img(300, 20, QImage::Format_RGB888);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 300; ++x) {
                // Rows have runs of 1 to 4 equal pixels depending on y % 4, so both short and
                // longer runs are coded. The red value i alone already keeps the colours distinct.
                const int i = (x / (1 + y % 4) + y) % c.colours;
                img.setPixel(x, y, qRgb(i, 255 - i, (i * 7) % 256));
            }
        for (int i = 0; i < c.colours; ++i)
            img.setPixel(i, 0, qRgb(i, 255 - i, (i * 7) % 256));
        const QString kap = dir.filePath(QStringLiteral("d.kap"));
        // Each reference point is latitude, longitude, x, y; 299 and 19 are the last column and
        // row of the picture.
        ASSERT_TRUE(WritePictureKap(img, kap,
                                    {{-20, -45, 0, 0}, {-20, -44.9, 299, 0}, {-20.03, -44.9, 299, 19}},
                                    {{-20, -45}, {-20, -44.9}, {-25, -40}}));
        // The layout WritePictureKap uses at this depth, and so the one Recode has to read.
        const KapRunLayout written = c.depth == 7 ? KapLayoutPacked : KapLayoutA;
        if (c.rows != written) {
            ASSERT_TRUE(Recode(kap, c.depth, written, c.rows));
        }
        // Has to follow Recode, which rewrites the file and thereby its modification time.
        SetWritten(kap, c.year, 6);
        // Starting without a log file makes its existence after the load show whether this load
        // wrote to it.
        QFile::remove(LogFilePath());
        NoaaMap map;
        ASSERT_TRUE(map.Load(kap.toUtf8().constData()));
        EXPECT_EQ(map.Depth, c.depth);
        EXPECT_EQ(map.LayoutChoice, c.loaded);
        EXPECT_EQ(QFile::exists(LogFilePath()), c.logged);
        // And the chart decodes to its picture.
        std::vector<std::uint8_t> idx(300 * 20);
        ASSERT_EQ(map.ImageReader.DecodeIndices(map.GetFilePath(), 0, 0, 300, 20, 1, map.Depth, 1, 300,
                                                20, idx.data(), 300),
                  NoaaImageReader::DecodeOk);
        int wrong = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 300; ++x) {
                // ColourTable holds 3 bytes per colour in the order blue, green, red, hence the
                // reversed indices.
                const std::uint8_t* c3 = map.ColourTable + 3 * idx[static_cast<size_t>(y * 300 + x)];
                // Mismatches are counted, so a wrong layout gives one failure with a number
                // instead of thousands.
                wrong += qRgb(c3[2], c3[1], c3[0]) != img.pixel(x, y);
            }
        EXPECT_EQ(wrong, 0);
    }
    // The log path points into dir, which is deleted on return, so it must not stay in force for
    // later tests.
    SetLogFilePath(QString());
}

// The polynomial records: all four make the calibration; fewer leave the fit.
TEST(NoaaMap, PolynomialRecordsAndLongitudeOffset)
{
    QTemporaryDir dir;
    // x = 99.5 + 390 (lon + 45), y = -0.5 - 366.5 (lat + 20); WPY of order 3
    // carries two coefficients too many, which stay 0.
    const std::string polys = "WPX/1,17649.5,390,0\r\nWPY/3,-7330.5,0,-366.5,0,0,0,0,0,0,0,8,9\r\n"
                              "PWX/1,-45.0,0.0025,0\r\nPWY/1,-20.0,0,-0.0025\r\n";
    NoaaMap map;
    ASSERT_TRUE(map.Load(ChartWithHeader(dir, "p.kap", kGoodHeader + polys).toUtf8().constData()));
    ASSERT_EQ(map.PolynomialFlag, 1);
    EXPECT_EQ(map.WPY[2], -366.5);
    EXPECT_EQ(map.WPY[10], 0);
    EXPECT_EQ(map.WPY[11], 0);
    double x, y;
    ASSERT_TRUE(map.GeoToPixel(-20, -45, x, y));
    EXPECT_EQ(x, 100); // 99.5 rounds up
    EXPECT_EQ(y, 0);   // -0.5 rounds up to 0
    double lat, lon;
    // PWX and PWY are used here, not an inverse of WPX and WPY: -45 + 0.0025 * 40 = -44.9 and -20
    // - 0.0025 * 40 = -20.1.
    ASSERT_TRUE(map.PixelToGeo(40, 40, lat, lon));
    EXPECT_NEAR(lon, -44.9, 1e-12);
    EXPECT_NEAR(lat, -20.1, 1e-12);

    NoaaMap partial;
    ASSERT_TRUE(partial.Load(ChartWithHeader(dir, "q.kap", kGoodHeader + "WPX/1,17649.5,390,0\r\nWPY/1,1,0,0\r\n")
                                 .toUtf8().constData()));
    EXPECT_EQ(partial.PolynomialFlag, 0);
    // This is REF/3, which the fit puts back at (39, 11). Had WPX been used on its own, x would be
    // 17649.5 - 390 * 44.9 = 138.5.
    ASSERT_TRUE(partial.GeoToPixel(-20.03, -44.9, x, y));
    EXPECT_EQ(x, 39);
    EXPECT_EQ(y, 11);

    // A longitude offset of 10: 175 is looked up at -175 and comes back as 175.
    const std::string dateLine =
        "BSB/NA=D,NU=1,RA=40,12\r\nKNP/SC=1,GD=WGS84,PR=MERCATOR\r\nIFM/2\r\nCPH/10\r\n"
        "REF/1,0,0,-20,-175.1\r\nREF/2,39,0,-20,-175.0\r\nREF/3,39,11,-20.03,-175.0\r\n"
        "PLY/1,-20,-175.1\r\nPLY/2,-20,-175\r\nPLY/3,-20.03,-175\r\n";
    NoaaMap offset;
    ASSERT_TRUE(offset.Load(ChartWithHeader(dir, "o.kap", dateLine).toUtf8().constData()));
    // 175 + 10 = 185 wraps to -175, the longitude of REF/2 at x = 39. The way back takes the 10
    // off again: -185 wraps to 175.
    ASSERT_TRUE(offset.GeoToPixel(-20, 175, x, y));
    EXPECT_EQ(x, 39);
    ASSERT_TRUE(offset.PixelToGeo(x, y, lat, lon));
    EXPECT_NEAR(lon, 175, 1e-9);
}

// Uses the four-corner outline of kGoodHeader, whose numbers make the expected results easy to
// derive: the centre latitude is (-20 - 20.03) / 2 = -20.015.
TEST(CalibratedMap, OutlineAndDistanceOperations)
{
    QTemporaryDir dir;
    NoaaMap map;
    ASSERT_TRUE(map.Load(ChartWithHeader(dir, "c.kap", kGoodHeader).toUtf8().constData()));
    // 0.03 degrees of latitude span 11 pixels here.
    EXPECT_NEAR(map.PixelsForDistance(1.8, -20.0, -45.0), 11, 1);
    EXPECT_EQ(map.NorthAngleAt(-20, -45, 1), 0); // no skew
    GeoRegion corners;
    ASSERT_TRUE(map.GetImageOutline(corners));
    EXPECT_EQ(corners.Count(), 4);
    EXPECT_TRUE(corners.IsClosed());
    double lat, lon;
    // The first corner is the top left pixel, where REF/1 lies.
    ASSERT_TRUE(corners.GetPoint(0, lat, lon));
    EXPECT_NEAR(lat, -20.0, 1e-6);
    EXPECT_NEAR(lon, -45.0, 1e-6);
    EXPECT_TRUE(map.ContainsPoint(GeoPoint(-20.015, -44.95), 0));
    EXPECT_TRUE(map.ContainsPoint(GeoPoint(-20.015, -44.95), 1));
    EXPECT_FALSE(map.ContainsPoint(GeoPoint(-20.1, -44.95), 0));
    ASSERT_TRUE(map.GetOutlineCentre(lat, lon));
    EXPECT_NEAR(lat, -20.015, 1e-3);
    EXPECT_NEAR(lon, -44.95, 1e-3);
    GeoRegion box;
    ASSERT_TRUE(map.GetOutlineBox(box));
    double n, w, s, e;
    ASSERT_TRUE(box.GetCorners(n, w, s, e));
    // Compared exactly, because the box takes over the PLY values without going through the
    // calibration.
    EXPECT_EQ(n, -20.0);
    EXPECT_EQ(w, -45.0);
    EXPECT_EQ(s, -20.03);
    EXPECT_EQ(e, -44.9);
    // The edges of the box belong to it: its south-west corner is inside, and 0.001 degrees
    // further south is outside.
    EXPECT_TRUE(map.OutlineBoxContains(-20.03, -45.0));
    EXPECT_FALSE(map.OutlineBoxContains(-20.031, -45.0));
}

// The cursor is passed by reference and moves past each line read, so repeated calls walk through
// the text until the Ctrl-Z.
TEST(Map, HeaderLinesOfATextInMemory)
{
    Map map;
    const char* text = "VER/3.0\r\nBSB/NA=LONG TITLE\r\nIFM/4\r\n\x1A";
    const char* cursor = text;
    // Room for 7 characters and the terminating null, which "VER/3.0" fills exactly.
    char line[8];
    ASSERT_TRUE(map.ReadHeaderLine(cursor, line, sizeof line));
    EXPECT_STREQ(line, "VER/3.0");
    ASSERT_TRUE(map.ReadHeaderLine(cursor, line, sizeof line));
    EXPECT_STREQ(line, "BSB/NA="); // cut to the buffer, the line still consumed
    ASSERT_TRUE(map.ReadHeaderLine(cursor, line, sizeof line));
    EXPECT_STREQ(line, "IFM/4");
    EXPECT_FALSE(map.ReadHeaderLine(cursor, line, sizeof line)); // the Ctrl-Z
    // Without a Ctrl-Z in the text even a complete first line is refused.
    const char* noEnd = "VER/3.0\r\n";
    cursor = noEnd;
    EXPECT_FALSE(map.ReadHeaderLine(cursor, line, sizeof line));
}
