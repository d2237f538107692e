// OZI-calibrated images of the outside data converted into KAP charts: the
// charts' records, their calibration through the loaded chart, what GDAL
// reads of them, and the refused calibrations.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <sys/resource.h>
#include <cstring>
#include <iterator>
#include <map>

#include "GdalTransform.h"
#include "TestSupport.h"
#include "charts/Kapgen.h"
#include "charts/MedianCut.h"
#include "charts/Noaamap.h"
#include "charts/OziConversionRules.h"
#include "charts/OziDatums.h"
#include "charts/RgbImage.h"

namespace {

struct Outcome {
    bool ok = false;
    int code = 0;
    std::string subject; // the datum or projection named in the failure
};

bool Record(void* user, int event, void* data)
{
    if (event == KapGen::EventFailed) {
        const auto* failure = static_cast<KapGen::Failure*>(data);
        static_cast<Outcome*>(user)->code = failure->code;
        static_cast<Outcome*>(user)->subject = failure->subject ? failure->subject : "";
    }
    return true;
}

Outcome Convert(const QString& map, const QString& kap, int scale = 50000)
{
    KapGen gen;
    Outcome out;
    gen.SetCallback(Record, &out);
    out.ok = gen.ConvertOziMap(map, kap, QStringLiteral("MAP0001"), QStringLiteral("comment"),
                               QString(), QStringLiteral("Carta MAP convertida para KAP"), scale,
                               true);
    return out;
}

QString OziDir()
{
    return testsupport::DataDir(QStringLiteral("ozi"));
}

QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// The text records of a KAP file, up to the header's end.
QStringList KapRecords(const QString& kap)
{
    QFile f(kap);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    bytes.truncate(bytes.indexOf('\x1a'));
    QString text = QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n    "), QStringLiteral(","));
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QStringList RecordsOf(const QStringList& records, const QString& tag)
{
    QStringList out;
    for (const QString& r : records)
        if (r.startsWith(tag + QLatin1Char('/')))
            out << r.mid(tag.size() + 1);
    return out;
}

struct Corner {
    int x, y;
    double lat, lon;
};

// MMPXY and MMPLL corners of a .MAP file, read here on their own.
std::vector<Corner> Corners(const QString& map)
{
    QFile f(map);
    f.open(QIODevice::ReadOnly);
    std::map<int, Corner> byNumber;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QList<QByteArray> fl = raw.trimmed().split(',');
        if (fl.size() >= 4 && fl[0] == "MMPXY") {
            byNumber[fl[1].trimmed().toInt()].x = fl[2].trimmed().toInt();
            byNumber[fl[1].trimmed().toInt()].y = fl[3].trimmed().toInt();
        } else if (fl.size() >= 4 && fl[0] == "MMPLL") {
            byNumber[fl[1].trimmed().toInt()].lon = fl[2].trimmed().toDouble();
            byNumber[fl[1].trimmed().toInt()].lat = fl[3].trimmed().toDouble();
        }
    }
    std::vector<Corner> out;
    for (const auto& [n, c] : byNumber)
        out.push_back(c);
    return out;
}

const char* const ReferenceMaps[] = {
    "01-latlon/latlon-nad27", "01-latlon/latlon-wgs84", "02-merc/merc-nad27",
    "02-merc/merc-wgs84",     "03-tmerc/gk5-pul42",     "04-utm/utm11-nad27",
    "04-utm/utm17-wgs84",     "04-utm/utm21-nad83",
};

// Each reference map converted once for the whole program.
class OziConversion : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (OziDir().isEmpty())
            return;
        work_ = new QTemporaryDir;
        for (const char* name : ReferenceMaps) {
            const QString map = OziDir() + QLatin1Char('/') + QLatin1String(name) + ".map";
            const QString kap = work_->filePath(QFileInfo(map).completeBaseName() + ".kap");
            results_[name] = Convert(map, kap);
        }
    }
    static void TearDownTestSuite()
    {
        delete work_;
        work_ = nullptr;
    }
    void SetUp() override
    {
        if (!work_)
            GTEST_SKIP() << "no ozi data";
    }
    static QString Kap(const char* name)
    {
        return work_->filePath(QFileInfo(QLatin1String(name)).fileName() + ".kap");
    }
    static QString Map(const char* name)
    {
        return OziDir() + QLatin1Char('/') + QLatin1String(name) + ".map";
    }
    static inline QTemporaryDir* work_ = nullptr;
    static inline std::map<std::string, Outcome> results_;
};

TEST_F(OziConversion, ReferenceMapsConvertOrAreRefused)
{
    const std::map<std::string, int> refused = {
        {"01-latlon/latlon-wgs84", KapGen::ErrOziInvalidCorners},
        // Pulkovo 1942 has no row of the datum table.
        {"03-tmerc/gk5-pul42", KapGen::ErrOziUnknownDatum},
    };
    for (const char* name : ReferenceMaps) {
        const Outcome o = results_.at(name);
        const auto r = refused.find(name);
        if (r == refused.end()) {
            EXPECT_TRUE(o.ok) << name << " error " << o.code;
            EXPECT_TRUE(QFileInfo::exists(Kap(name))) << name;
        } else {
            EXPECT_FALSE(o.ok) << name;
            EXPECT_EQ(o.code, r->second) << name;
            EXPECT_FALSE(QFileInfo::exists(Kap(name))) << name;
            if (o.code == KapGen::ErrOziUnknownDatum) {
                EXPECT_EQ(o.subject, "Pulkovo 1942 (2)");
            }
        }
    }
    // Only the charts: the bitmaps went with their temporary folder, and
    // nothing was written beside the calibrations.
    EXPECT_TRUE(QDir(work_->path()).entryList({"*.bmp"}, QDir::Files).isEmpty());
    for (const char* name : ReferenceMaps)
        EXPECT_FALSE(QFileInfo::exists(QString(Map(name)).replace(".map", ".bmp")));
}

TEST_F(OziConversion, RecordsCarryPointsDatumAndProjection)
{
    struct Expect {
        const char* name;
        const char* datum;
        const char* projection;
        const char* parameter; // PP=: the mean latitude, a UTM zone's meridian
    };
    const Expect expects[] = {
        {"01-latlon/latlon-nad27", "NAD27", "EQUIRECTANGULAR", nullptr},
        {"02-merc/merc-nad27", "NAD27", "MERCATOR", nullptr},
        {"02-merc/merc-wgs84", "WGS84", "MERCATOR", nullptr},
        {"04-utm/utm11-nad27", "NAD27", "UNIVERSAL TRANSVERSE MERCATOR", "-117.000000"},
        {"04-utm/utm17-wgs84", "WGS84", "UNIVERSAL TRANSVERSE MERCATOR", "-81.000000"},
        {"04-utm/utm21-nad83", "NAD83", "UNIVERSAL TRANSVERSE MERCATOR", "-57.000000"},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.name);
        const QStringList records = KapRecords(Kap(e.name));
        ASSERT_FALSE(records.isEmpty());
        const QString knp = RecordsOf(records, "KNP").value(0);
        EXPECT_TRUE(knp.contains(QStringLiteral("GD=%1,").arg(e.datum))) << knp.toStdString();
        EXPECT_TRUE(knp.contains(QStringLiteral("PR=%1,").arg(e.projection))) << knp.toStdString();
        EXPECT_TRUE(knp.contains(QStringLiteral("SC=50000,")));
        if (e.parameter) {
            EXPECT_TRUE(knp.contains(QStringLiteral("PP=%1,").arg(e.parameter))) << knp.toStdString();
        }

        // REF = the points of the calibration, in order.
        QFile f(Map(e.name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        KapGen::OziCalibration cal;
        ASSERT_EQ(KapGen::ParseOziMap(f.readAll(), cal), KapGen::Ok);
        const QStringList refs = RecordsOf(records, "REF");
        ASSERT_EQ(refs.size(), qsizetype(cal.Points.size()));
        for (int i = 0; i < refs.size(); ++i) {
            const QStringList v = refs[i].split(',');
            ASSERT_EQ(v.size(), 5);
            EXPECT_EQ(v[0].toInt(), i + 1);
            EXPECT_EQ(v[1].toInt(), cal.Points[size_t(i)].X);
            EXPECT_EQ(v[2].toInt(), cal.Points[size_t(i)].Y);
            EXPECT_NEAR(v[3].toDouble(), cal.Points[size_t(i)].Latitude, 1e-6);
            EXPECT_NEAR(v[4].toDouble(), cal.Points[size_t(i)].Longitude, 1e-6);
        }

        // The datum's shift to WGS-84 at the chart's middle.
        const QStringList dtm = RecordsOf(records, "DTM").value(0).split(',');
        ASSERT_EQ(dtm.size(), 2);
        double dLat = 0, dLon = 0;
        DatumShiftSeconds(FindOziDatum(cal.DatumName)->Code,
                          (cal.MinLatitude + cal.MaxLatitude) / 2,
                          (cal.MinLongitude + cal.MaxLongitude) / 2, dLat, dLon);
        EXPECT_NEAR(dtm[0].toDouble(), dLat, 0.006);
        EXPECT_NEAR(dtm[1].toDouble(), dLon, 0.006);
        if (QByteArray(e.datum) == "NAD27") {
            EXPECT_GT(std::hypot(dtm[0].toDouble(), dtm[1].toDouble()), 1.5); // tens of metres
        }

        // The corners of the calibrating program land within 1.3 px of their
        // pixels through the loaded chart.
        NoaaMap chart;
        ASSERT_TRUE(chart.Load(Kap(e.name).toUtf8().constData()));
        double shiftLat = 0, shiftLon = 0;
        chart.GetDatumShift(shiftLat, shiftLon);
        EXPECT_NEAR(std::fabs(shiftLat) * 3600, std::fabs(dtm[0].toDouble()), 1e-6);
        for (const Corner& c : Corners(Map(e.name))) {
            double x = 0, y = 0;
            ASSERT_TRUE(chart.GeoToPixelUnrounded(c.lat, c.lon, x, y));
            EXPECT_LT(std::hypot(x - c.x, y - c.y), 1.3) << c.x << "," << c.y;
        }
    }
}

TEST_F(OziConversion, CrLfCopyConvertsAlike)
{
    QTemporaryDir dir;
    const char* name = "04-utm/utm11-nad27";
    QFile in(Map(name));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    ASSERT_FALSE(text.contains('\r'));
    text.replace("\n", "\r\n");
    QFile out(dir.filePath("copy.MAP"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    // "X.MAP" finds "X.JPG" whatever its letter case.
    ASSERT_TRUE(QFile::copy(QString(Map(name)).replace(".map", ".jpg"), dir.filePath("COPY.JPG")));
    const QString kap = dir.filePath("copy.kap");
    const Outcome o = Convert(dir.filePath("copy.MAP"), kap);
    ASSERT_TRUE(o.ok) << o.code;
    QFile a(kap), b(Kap(name));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

const QString WgsLongLat = QStringLiteral("+proj=longlat +datum=WGS84 +no_defs");

// Points, "x y" a line, taken from one coordinate system to another by
// gdaltransform; a WKT text goes through a file. Empty when it fails.
std::vector<std::pair<double, double>> GdalTransformed(const QString& from, const QString& to,
                                                       const QByteArray& points)
{
    QTemporaryDir work;
    const auto srs = [&work](const QString& text, const char* name) {
        if (text.startsWith(QLatin1Char('+')))
            return text;
        QFile f(work.filePath(QLatin1String(name)));
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
        return f.fileName();
    };
    return testsupport::GdalTransformPoints({"-s_srs", srs(from, "from.wkt"), "-t_srs", srs(to, "to.wkt")}, points);
}

// GDAL's reader takes charts of up to 127 colours: the reference charts that
// have so few, and the Gauss-Kruger image (whose Pulkovo datum has no row of
// the datum table) calibrated on WGS-84 instead.
void ExpectGdalReads(const QString& kap, const QString& jpeg)
{
    const QStringList records = KapRecords(kap);
    ASSERT_LE(RecordsOf(records, "RGB").size(), KapGen::KapMaxColours);
    QProcess info;
    info.start(Tool("gdalinfo"), {"-json", kap});
    ASSERT_TRUE(info.waitForFinished(60000));
    ASSERT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
    const QByteArray errors = info.readAllStandardError();
    EXPECT_FALSE(errors.contains("ERROR")) << errors.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(info.readAllStandardOutput()).object();
    const QJsonObject gcpObject = json["gcps"].toObject();
    const QJsonArray gcps = gcpObject["gcpList"].toArray();
    const QStringList refs = RecordsOf(records, "REF");
    ASSERT_EQ(gcps.size(), refs.size());
    // GDAL gives the points of a projected chart in its plane: our positions
    // are taken there by GDAL's own transformation to be compared.
    QByteArray positions;
    for (const QString& r : refs) {
        const QStringList v = r.split(',');
        positions += (v[4] + " " + v[3] + "\n").toLatin1();
    }
    std::vector<std::pair<double, double>> expected;
    const QString wkt = gcpObject["coordinateSystem"].toObject()["wkt"].toString();
    const bool projected = wkt.startsWith(QStringLiteral("PROJCRS"))
        || wkt.contains(QStringLiteral("SOURCECRS[\n        PROJCRS"));
    if (projected) {
        expected = GdalTransformed(WgsLongLat, wkt, positions);
    } else {
        for (const QString& r : refs)
            expected.emplace_back(r.split(',')[4].toDouble(), r.split(',')[3].toDouble());
    }
    ASSERT_EQ(expected.size(), size_t(refs.size()));
    const double tolerance = projected ? 0.05 : 1e-6; // metres, or degrees
    for (int i = 0; i < refs.size(); ++i) {
        const QStringList v = refs[i].split(',');
        const QJsonObject g = gcps[i].toObject();
        EXPECT_NEAR(g["pixel"].toDouble(), v[1].toDouble(), 1e-9);
        EXPECT_NEAR(g["line"].toDouble(), v[2].toDouble(), 1e-9);
        EXPECT_NEAR(g["x"].toDouble(), expected[size_t(i)].first, tolerance);
        EXPECT_NEAR(g["y"].toDouble(), expected[size_t(i)].second, tolerance);
    }
    // The pixels GDAL decodes are the reduced image's.
    QTemporaryDir dir;
    const QString ppm = dir.filePath("out.ppm");
    QProcess translate;
    translate.start(Tool("gdal_translate"), {"-q", "-of", "PNM", "-expand", "rgb", kap, ppm});
    ASSERT_TRUE(translate.waitForFinished(60000));
    ASSERT_EQ(translate.exitCode(), 0) << translate.readAllStandardError().toStdString();
    QFile f(ppm);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pnm = f.readAll();
    RgbImage reduced;
    ASSERT_TRUE(ReadJpegFile(jpeg, reduced));
    ReduceColoursMedianCut(reduced, KapGen::KapMaxColours);
    ASSERT_EQ(pnm.left(2), "P6");
    const QByteArray pixels = pnm.right(qsizetype(reduced.Pixels.size()));
    EXPECT_EQ(pixels, QByteArray(reinterpret_cast<const char*>(reduced.Pixels.data()),
                                 qsizetype(reduced.Pixels.size())));
}

// Pixels of a file taken to WGS-84 positions by GDAL, or (inverse) positions
// to pixels; "x y" a line.
std::vector<std::pair<double, double>> GdalImageTransformed(const QString& file, const QByteArray& points,
                                                            bool inverse)
{
    QStringList args = {"-t_srs", "EPSG:4326"};
    if (inverse)
        args << "-i";
    return testsupport::GdalTransformPoints(args << file, points);
}

// The image corners of a chart of ours, as GDAL reads the chart, lie within a
// pixel of the corners GDAL reads from the calibration it was made of (a map
// on WGS-84, or on a datum that close to it).
void ExpectGdalCornersOfTheMap(const QString& kap, const QString& map, int width, int height)
{
    const QByteArray corners = QByteArray("0 0\n") + QByteArray::number(width) + " 0\n"
        + QByteArray::number(width) + " " + QByteArray::number(height) + "\n0 "
        + QByteArray::number(height) + "\n";
    const auto positions = GdalImageTransformed(kap, corners, false);
    ASSERT_EQ(positions.size(), size_t(4));
    QByteArray lonLat;
    for (const auto& [lon, lat] : positions)
        lonLat += QByteArray::number(lon, 'f', 9) + ' ' + QByteArray::number(lat, 'f', 9) + '\n';
    const auto pixels = GdalImageTransformed(map, lonLat, true);
    ASSERT_EQ(pixels.size(), size_t(4));
    const double expected[4][2] = {{0, 0}, {double(width), 0}, {double(width), double(height)}, {0, double(height)}};
    for (int k = 0; k < 4; ++k)
        EXPECT_LT(std::hypot(pixels[size_t(k)].first - expected[k][0], pixels[size_t(k)].second - expected[k][1]), 1.0)
            << "corner " << k << " at " << pixels[size_t(k)].first << "," << pixels[size_t(k)].second;
}

// Every chart written opens in GDAL with our points and pixels; the
// transverse ones carry their central meridian, so that GDAL's plane is the
// map's and the corners fall where the map has them.
TEST_F(OziConversion, GdalReadsOurCalibrationAndPixels)
{
    if (Tool("gdalinfo").isEmpty() || Tool("gdal_translate").isEmpty() || Tool("gdaltransform").isEmpty())
        GTEST_SKIP() << "no gdal tools";
    for (const char* name : ReferenceMaps) {
        if (!results_.at(name).ok)
            continue;
        SCOPED_TRACE(name);
        ExpectGdalReads(Kap(name), QString(Map(name)).replace(".map", ".jpg"));
    }
    for (const char* name : {"04-utm/utm17-wgs84", "04-utm/utm21-nad83"}) {
        SCOPED_TRACE(name);
        const QImage image(QString(Map(name)).replace(".map", ".jpg"));
        ExpectGdalCornersOfTheMap(Kap(name), Map(name), image.width(), image.height());
    }
    QTemporaryDir dir;
    QFile in(Map("03-tmerc/gk5-pul42"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    text.replace("Pulkovo 1942 (2),WGS 84", "WGS 84,WGS 84");
    QFile out(dir.filePath("gk5.map"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    const QString jpeg = QString(Map("03-tmerc/gk5-pul42")).replace(".map", ".jpg");
    ASSERT_TRUE(QFile::copy(jpeg, dir.filePath("gk5.jpg")));
    // GDAL opens the image the calibration names
    ASSERT_TRUE(QFile::copy(jpeg, dir.filePath("gk5-pul42.jpg")));
    ASSERT_TRUE(Convert(dir.filePath("gk5.map"), dir.filePath("gk5.kap")).ok);
    SCOPED_TRACE("gk5 on WGS-84");
    ExpectGdalReads(dir.filePath("gk5.kap"), jpeg);
    EXPECT_TRUE(RecordsOf(KapRecords(dir.filePath("gk5.kap")), "KNP").value(0).contains("PR=TRANSVERSE MERCATOR,PP=27.000000,"));
    ExpectGdalCornersOfTheMap(dir.filePath("gk5.kap"), dir.filePath("gk5.map"), 120, 120);
}

// A map of an older writer (seven parameters on its setup line) on South
// American 1969 converts, its DTM record the datum's shift there.
TEST_F(OziConversion, OlderSetupLineAndSouthAmerican1969Convert)
{
    QFile in(Map("02-merc/merc-wgs84"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    const qsizetype setup = text.indexOf("Projection Setup,");
    ASSERT_GE(setup, 0);
    const qsizetype end = text.indexOf('\n', setup);
    text.replace(setup, end - setup, "Projection Setup,,,,,,,");
    ASSERT_TRUE(text.startsWith("OziExplorer Map Data File"));
    const qsizetype datumStart = text.indexOf("WGS 84,WGS 84");
    ASSERT_GE(datumStart, 0);
    text.replace(datumStart, strlen("WGS 84"), "South American 1969");
    QTemporaryDir dir;
    QFile out(dir.filePath("sad.map"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    ASSERT_TRUE(QFile::copy(QString(Map("02-merc/merc-wgs84")).replace(".map", ".jpg"), dir.filePath("sad.jpg")));
    const Outcome o = Convert(dir.filePath("sad.map"), dir.filePath("sad.kap"));
    ASSERT_TRUE(o.ok) << o.code;
    const QStringList records = KapRecords(dir.filePath("sad.kap"));
    EXPECT_TRUE(RecordsOf(records, "KNP").value(0).contains("GD=SOUTH AMERICAN 1969,"));
    KapGen::OziCalibration cal;
    ASSERT_EQ(KapGen::ParseOziMap(text, cal), KapGen::Ok);
    double dLat = 0, dLon = 0;
    DatumShiftSeconds(90, (cal.MinLatitude + cal.MaxLatitude) / 2, (cal.MinLongitude + cal.MaxLongitude) / 2,
                      dLat, dLon);
    EXPECT_GT(std::hypot(dLat, dLon), 0.5);
    const QStringList dtm = RecordsOf(records, "DTM").value(0).split(',');
    ASSERT_EQ(dtm.size(), 2);
    EXPECT_NEAR(dtm[0].toDouble(), dLat, 0.006);
    EXPECT_NEAR(dtm[1].toDouble(), dLon, 0.006);
}

// GDAL's own reading of each calibration, stored beside the data
// (reference/<name>.gdalinfo.json): where GDAL keeps the points as control
// points they are our REF records. Where it made a geotransform of them, the
// view's test of positions against GDAL checks the chart through the view.
TEST_F(OziConversion, ChartsAgreeWithGdalsReadingOfTheCalibration)
{
    if (Tool("gdaltransform").isEmpty())
        GTEST_SKIP() << "no gdal tools";
    const QDir references(OziDir() + QStringLiteral("/reference"));
    const QStringList files = references.entryList({"*.gdalinfo.json"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    // a reference of a map outside the list above is converted here, wherever
    // in the folder its map lies
    QMap<QString, QString> mapsByStem;
    for (QDirIterator it(OziDir(), {"*.map"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo info(it.next());
        mapsByStem.insert(info.completeBaseName(), info.filePath());
    }
    int withPoints = 0;
    for (const QString& file : files) {
        const QString stem = file.chopped(qsizetype(strlen(".gdalinfo.json")));
        const char* listed = nullptr;
        for (const char* n : ReferenceMaps)
            if (QFileInfo(QLatin1String(n)).fileName() == stem)
                listed = n;
        const std::string name = listed ? std::string(listed) : stem.toStdString();
        QString kap;
        if (listed) {
            if (!results_.at(listed).ok)
                continue; // a refused map: its refusal is checked above
            kap = Kap(listed);
        } else {
            ASSERT_TRUE(mapsByStem.contains(stem)) << "no map for the reference " << name;
            kap = work_->filePath(stem + QStringLiteral("-of-reference.kap"));
            if (!Convert(mapsByStem.value(stem), kap).ok)
                continue; // refused with its message: nothing to compare
        }
        SCOPED_TRACE(name);
        QFile f(references.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QJsonObject json = QJsonDocument::fromJson(f.readAll()).object();
        const QStringList refs = RecordsOf(KapRecords(kap), "REF");

        const QJsonObject gcpObject = json["gcps"].toObject();
        const QJsonArray gcps = gcpObject["gcpList"].toArray();
        if (!gcps.isEmpty()) {
            ++withPoints;
            ASSERT_EQ(gcps.size(), refs.size());
            // GDAL states the points of a projected map in its plane: they are
            // taken back to positions by GDAL's own transformation.
            const QString wkt = gcpObject["coordinateSystem"].toObject()["wkt"].toString();
            std::vector<std::pair<double, double>> lonLat;
            if (wkt.contains(QStringLiteral("PROJCRS"))) {
                QByteArray planar;
                for (const QJsonValue& g : gcps)
                    planar += QByteArray::number(g["x"].toDouble(), 'f', 6) + ' '
                        + QByteArray::number(g["y"].toDouble(), 'f', 6) + '\n';
                lonLat = GdalTransformed(wkt, WgsLongLat, planar);
            } else {
                for (const QJsonValue& g : gcps)
                    lonLat.emplace_back(g["x"].toDouble(), g["y"].toDouble());
            }
            ASSERT_EQ(lonLat.size(), size_t(refs.size()));
            for (int i = 0; i < refs.size(); ++i) {
                const QStringList v = refs[i].split(',');
                const QJsonObject g = gcps[i].toObject();
                EXPECT_EQ(g["pixel"].toDouble(), v[1].toDouble()) << i;
                EXPECT_EQ(g["line"].toDouble(), v[2].toDouble()) << i;
                // a metre or so: the plane's coordinates are given to the millimetre
                EXPECT_NEAR(lonLat[size_t(i)].first, v[4].toDouble(), 1e-5) << i;
                EXPECT_NEAR(lonLat[size_t(i)].second, v[3].toDouble(), 1e-5) << i;
            }
        }
    }
    // where GDAL kept no control point the view's test against GDAL covers the map
    EXPECT_GT(withPoints, 0);
}

double Psnr(const RgbImage& a, const RgbImage& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i) {
        const double d = double(a.Pixels[i]) - b.Pixels[i];
        sum += d * d;
    }
    return 10 * std::log10(255.0 * 255.0 / (sum / a.Pixels.size()));
}

TEST_F(OziConversion, ChartColoursStayCloseToThePhoto)
{
    const char* name = "04-utm/utm17-wgs84";
    RgbImage photo;
    ASSERT_TRUE(ReadJpegFile(QString(Map(name)).replace(".map", ".jpg"), photo));
    EXPECT_EQ(photo.Width, 120);
    EXPECT_EQ(photo.Height, 163);
    // The chart's own pixels, decoded by its reader.
    NoaaMap chart;
    ASSERT_TRUE(chart.Load(Kap(name).toUtf8().constData()));
    EXPECT_LE(RecordsOf(KapRecords(Kap(name)), "RGB").size(), KapGen::KapMaxColours);
    RgbImage reduced = photo;
    ReduceColoursMedianCut(reduced, KapGen::KapMaxColours);
    EXPECT_GE(Psnr(photo, reduced), 35);

    // and the pixels the chart reader gives back are as close to the photo
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("chart.bmp"));
    ASSERT_TRUE(chart.SaveAsBitmap(bmp.toUtf8().constData()));
    const QImage decoded = QImage(bmp).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(decoded.size(), QSize(photo.Width, photo.Height));
    RgbImage read;
    read.Width = decoded.width();
    read.Height = decoded.height();
    for (int y = 0; y < decoded.height(); ++y)
        read.Pixels.insert(read.Pixels.end(), decoded.constScanLine(y),
                           decoded.constScanLine(y) + 3 * decoded.width());
    EXPECT_GE(Psnr(photo, read), 35);
}

// Every file of bad/: as stored (their images are elsewhere or missing) and
// with an image beside each.
TEST(OziBadCalibrations, FailWithoutLeavingFiles)
{
    const QString bad = testsupport::DataDir(QStringLiteral("ozi/bad"));
    if (bad.isEmpty())
        GTEST_SKIP() << "no ozi data";
    const QStringList names = QDir(bad).entryList({"*.map"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    QTemporaryDir out;
    for (const QString& name : names) {
        const Outcome o = Convert(QDir(bad).filePath(name), out.filePath("bad.kap"));
        EXPECT_FALSE(o.ok) << name.toStdString();
        EXPECT_EQ(o.code, KapGen::ErrOziJpegNotFound) << name.toStdString();
    }
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());

    const std::map<QString, int> beside = {
        {"badgcps1", KapGen::ErrOziPointParse},
        {"badgcps2", KapGen::ErrOziPointParse},
        {"badgcps3", KapGen::ErrOziPointParse},
        {"badgcps4", KapGen::ErrOziPointParse},
        {"nogcps", KapGen::ErrOziFewPoints},
        {"nolines", KapGen::ErrOziFewPoints},
        {"noheader", KapGen::ErrOziNoHeader},
        {"nodatum1", KapGen::ErrOziUnknownDatum},
        {"nodatum2", KapGen::ErrOziUnknownDatum},
        {"nodatumparameters", KapGen::ErrOziUnknownDatum},
        {"unknowndatum", KapGen::ErrOziUnknownDatum},
        {"noprojection", KapGen::ErrOziUnknownProjection},
        {"noprojectionsetup", KapGen::ErrOziUnknownProjection},
        {"noprojectionsetupparameters", KapGen::ErrOziUnknownProjection},
        // Grid-only points.
        {"noutmzone1", KapGen::ErrOziPointParse},
        {"noutmzone2", KapGen::ErrOziPointParse},
        {"noutmzone3", KapGen::ErrOziPointParse},
    };
    const QString jpeg = testsupport::DataDir(QStringLiteral("ozi/02-merc")) + "/merc-wgs84.jpg";
    QTemporaryDir dir;
    for (const auto& [stem, code] : beside) {
        ASSERT_TRUE(QFile::copy(QDir(bad).filePath(stem + ".map"), dir.filePath(stem + ".map")));
        ASSERT_TRUE(QFile::copy(jpeg, dir.filePath(stem + ".jpg")));
        const Outcome o = Convert(dir.filePath(stem + ".map"), out.filePath("bad.kap"));
        EXPECT_FALSE(o.ok) << stem.toStdString();
        EXPECT_EQ(o.code, code) << stem.toStdString();
    }
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.bmp", "*.kap"}, QDir::Files).isEmpty());
}

// The real calibration beside its real image, whose frame header now declares
// 30000 x 30000 pixels: refused before anything of that size is allocated.
TEST(OziBadCalibrations, AnImageDeclaringMoreThanItHoldsIsRefusedBeforeAllocating)
{
    const QString merc = testsupport::DataDir(QStringLiteral("ozi/02-merc"));
    if (merc.isEmpty())
        GTEST_SKIP() << "no ozi data";
    QTemporaryDir dir, out;
    ASSERT_TRUE(QFile::copy(merc + "/merc-wgs84.map", dir.filePath("merc-wgs84.map")));
    QFile source(merc + "/merc-wgs84.jpg");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray jpeg = source.readAll();
    // the first start-of-frame marker: length, precision, height, width
    qsizetype sof = -1;
    for (qsizetype i = 0; i + 9 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) == 0xC0 || uchar(jpeg[i + 1]) == 0xC2)) {
            sof = i;
            break;
        }
    ASSERT_GE(sof, 0);
    for (int at : {5, 7}) {
        jpeg[sof + at] = char(30000 >> 8);
        jpeg[sof + at + 1] = char(30000 & 0xFF);
    }
    QFile patched(dir.filePath("merc-wgs84.jpg"));
    ASSERT_TRUE(patched.open(QIODevice::WriteOnly));
    patched.write(jpeg);
    patched.close();

    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const Outcome o = Convert(dir.filePath("merc-wgs84.map"), out.filePath("big.kap"));
    getrusage(RUSAGE_SELF, &after);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.code, KapGen::ErrOziImageTooLarge);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "kB of peak memory grown";
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    const QString message = OziErrorMessage(KapGen::ErrOziImageTooLarge, "GEN_ERROR_OZIMAP2KAPIMAGETOOLARGE");
    EXPECT_TRUE(message.contains("150 milhões de pixels")) << message.toStdString();
}

TEST(OziBadCalibrations, EmptyFieldUnsetLinesConvertAndBadArgumentsAreRefused)
{
    const QString merc = testsupport::DataDir(QStringLiteral("ozi/02-merc"));
    if (merc.isEmpty())
        GTEST_SKIP() << "no ozi data";
    QFile in(merc + "/merc-wgs84.map");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    // Another writer's unset points: empty fields rather than blanks.
    QString s = QString::fromLatin1(text);
    s.replace(QRegularExpression(QStringLiteral("(Point\\d+,xy),[ ,]*in, deg,[ ,]*N,[ ,]*W, grid,[ ,]*N")),
              QStringLiteral("\\1,,,in,deg,,,N,,,W,grid,,,,N"));
    ASSERT_TRUE(s.contains(QStringLiteral("Point30,xy,,,in,deg,,,N,,,W,grid,,,,N")));
    QTemporaryDir dir;
    QFile out(dir.filePath("m.map"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(s.toLatin1());
    out.close();
    ASSERT_TRUE(QFile::copy(merc + "/merc-wgs84.jpg", dir.filePath("m.jpg")));
    EXPECT_TRUE(Convert(dir.filePath("m.map"), dir.filePath("m.kap")).ok);
    EXPECT_EQ(RecordsOf(KapRecords(dir.filePath("m.kap")), "REF").size(), 9);

    struct Case {
        const char* id;
        const char* title;
        int scale;
        int code;
    };
    const Case cases[] = {
        {"", "t", 1000, KapGen::ErrOziNoId},
        {"A", " ", 1000, KapGen::ErrOziNoTitle},
        {"A", "t", 0, KapGen::ErrOziBadScale},
        {"A", "t", -5, KapGen::ErrOziBadScale},
    };
    for (const Case& c : cases) {
        KapGen gen;
        Outcome o;
        gen.SetCallback(Record, &o);
        EXPECT_FALSE(gen.ConvertOziMap(dir.filePath("m.map"), dir.filePath("x.kap"),
                                       QLatin1String(c.id), QString(), QString(),
                                       QLatin1String(c.title), c.scale, true));
        EXPECT_EQ(o.code, c.code);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.kap")));
}

} // namespace

// A map names its picture on its third line, as OziExplorer's demo map names
// "demo1.bmp". tests/data/ozi/Demo1.map is ozi/02-merc/merc-wgs84.map of the
// data folder in that map's layout: a version 2.0 header, the bitmap named on
// line 3, the older setup line, CR LF. The named picture is taken when it is
// a JPEG (from its own path, else beside the map, in any letter case), else
// "<map name>.jpg"; a named picture of another kind is named in the refusal.
TEST(OziPicture, TheNamedPictureIsTakenOrNamedInTheRefusal)
{
    QFile fixture(testsupport::FixturePath(QStringLiteral("ozi/Demo1.map")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = fixture.readAll().split('\n');
    ASSERT_GT(lines.size(), 3);
    ASSERT_EQ(lines[2].trimmed(), "demo1.bmp");
    QImage picture(115, 93, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 160));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir(QStringLiteral("Fotos")));
    ASSERT_TRUE(picture.save(elsewhere.filePath(QStringLiteral("Fotos/Baia.jpg")), "JPG"));
    const QByteArray elsewhereNamed = elsewhere.filePath(QStringLiteral("fotos/BAIA.JPG")).toUtf8();
    const struct {
        const char* what;
        QByteArray named; // the third line; empty keeps the fixture's
        std::vector<std::pair<const char*, const char*>> beside; // file name, format
        int code; // 0 converts
        const char* subject;
    } cases[] = {
        {"the demo's bitmap alone", {}, {{"demo1.bmp", "BMP"}}, KapGen::ErrOziImageNotJpeg, "demo1.bmp"},
        {"the bitmap and a JPEG of the map's name", {}, {{"demo1.bmp", "BMP"}, {"DEMO1.JPG", "JPG"}}, 0, ""},
        {"a Windows path to a JPEG beside the map", "C:\\OziExplorer\\Maps\\FOTO.JPG", {{"foto.jpg", "JPG"}}, 0, ""},
        {"its own path, in another case", elsewhereNamed, {}, 0, ""},
        {"a bitmap with a JPEG's name", "carta.jpg", {{"carta.jpg", "BMP"}}, KapGen::ErrOziImageNotJpeg, "carta.jpg"},
        {"nothing there", {}, {}, KapGen::ErrOziJpegNotFound, ""},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        QTemporaryDir dir;
        QList<QByteArray> text = lines;
        if (!tc.named.isEmpty())
            text[2] = tc.named + '\r';
        QFile map(dir.filePath(QStringLiteral("Demo1.map")));
        ASSERT_TRUE(map.open(QIODevice::WriteOnly));
        map.write(text.join('\n'));
        map.close();
        for (const auto& [name, format] : tc.beside)
            ASSERT_TRUE(picture.save(dir.filePath(QLatin1String(name)), format));
        const QString kap = dir.filePath(QStringLiteral("demo1.kap"));
        const Outcome o = Convert(map.fileName(), kap);
        EXPECT_EQ(o.ok, tc.code == 0);
        EXPECT_EQ(o.code, tc.code);
        EXPECT_EQ(o.subject, tc.subject);
        EXPECT_EQ(QFileInfo::exists(kap), tc.code == 0);
        if (*tc.subject) {
            const QString message = OziErrorMessage(o.code, KapGen::ErrorName(o.code), o.subject.c_str());
            EXPECT_TRUE(message.contains(QStringLiteral("\"%1\" que o arquivo .MAP indica não é JPEG").arg(tc.subject)))
                << message.toStdString();
        }
    }
}
