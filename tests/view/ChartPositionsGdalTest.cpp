// Where the view draws a WGS-84 position, on every real chart of the data root
// and on every OZI calibration converted as the conversion window does it,
// against GDAL's own reading of the same file: the KAP chart itself, or the
// .MAP calibration, which GDAL takes to WGS-84 through its datum.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "GdalTransform.h"
#include "KapCharts.h"
#include "RealChartView.h"
#include "TestSupport.h"
#include "charts/Kapgen.h"
#include "config/SettingsTable.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"

namespace {

using Pixels = std::vector<std::pair<double, double>>;

QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// GDAL's WGS-84 longitude and latitude of the pixels of a file; empty when
// GDAL cannot read it. The control points are fitted as a chart reader takes
// them, affinely in the chart's plane: GDAL's second-order fit of a dozen
// points bends the edges that lie far beyond them.
Pixels GdalWgs84Of(const QString& file, const Pixels& pixels)
{
    QByteArray input;
    for (const auto& [x, y] : pixels)
        input += QByteArray::number(x, 'f', 3) + ' ' + QByteArray::number(y, 'f', 3) + '\n';
    return testsupport::GdalTransformPoints({"-order", "1", "-t_srs", "EPSG:4326", file}, input);
}

struct GdalChart {
    QString chart; // what the view opens
    QString gdal;  // what GDAL reads
};

bool NoteOutcome(void* user, int event, void* data)
{
    if (event == KapGen::EventFailed)
        *static_cast<int*>(user) = static_cast<const KapGen::Failure*>(data)->code;
    return true;
}

// The calibrations of the ozi folder, but for the malformed ones.
QStringList Calibrations(const QString& oziDir)
{
    QStringList maps;
    QDirIterator it(oziDir, {"*.map"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        maps << it.next();
    maps.sort();
    return maps.filter(QRegularExpression(QStringLiteral("/0[^/]*/[^/]*\\.map$")));
}

// A copy of a calibration and its image in dir, every pixel made factor x
// factor pixels: the datum shift of these maps is a fraction of their pixel,
// and a shift applied the wrong way, or not at all, would hide in it.
QString Magnified(const QString& map, int factor, const QString& dir)
{
    QFile in(map);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QString copy = QDir(dir).filePath(QFileInfo(map).fileName());
    const QString picture = QFileInfo(copy).completeBaseName() + QStringLiteral(".jpg");
    QByteArray text;
    int number = 0;
    for (const QByteArray& line : in.readAll().split('\n')) {
        QList<QByteArray> f = line.split(',');
        const bool point = line.startsWith("Point") && f.size() > 3 && !f[2].trimmed().isEmpty();
        if (point || line.startsWith("MMPXY") || line.startsWith("IWH"))
            for (int k : {2, 3})
                f[k] = QByteArray::number(f[k].trimmed().toInt() * factor);
        // the third line names the picture: the magnified one
        text += (++number == 3 ? picture.toUtf8() : f.join(',')) + '\n';
    }
    text.chop(1);
    QFile out(copy);
    const QImage image(KapGen::OziImagePath(map));
    if (image.isNull() || !out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return {};
    out.close();
    const QImage big = image.scaled(image.size() * factor);
    return big.save(QDir(dir).filePath(picture), "JPG", 95) ? copy : QString();
}

struct Converted {
    std::vector<GdalChart> charts;
    // the calibrations whose chart carries a datum shift
    QStringList shifted;
};

// The shift of a KAP chart's DTM record, in seconds; zero without one.
double KapDatumShift(const QString& kap)
{
    QFile file(kap);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(64 * 1024);
    const auto m = QRegularExpression(QStringLiteral("\\nDTM/\\s*(-?[0-9.]+)\\s*,\\s*(-?[0-9.]+)"))
                       .match(QString::fromLatin1(head));
    return m.hasMatch() ? std::hypot(m.captured(1).toDouble(), m.captured(2).toDouble()) : 0.0;
}

// The calibrations converted into dir as the conversion window converts
// them. The converter refuses a map whose corners reach the poles or the
// antimeridian (a world map) and a datum it has no parameters for; any other
// refusal fails the test.
Converted ConvertedCalibrations(const QStringList& maps, const QString& dir)
{
    Converted out;
    for (const QString& map : maps) {
        const QString kap = QDir(dir).filePath(QFileInfo(map).completeBaseName() + QStringLiteral("_1.kap"));
        KapGen gen;
        int code = 0;
        gen.SetCallback(NoteOutcome, &code);
        const bool converted = gen.ConvertOziMap(map, kap, QStringLiteral("MAP0001"), QStringLiteral("comment"),
                                                 QString(), QStringLiteral("Carta MAP convertida para KAP"), 50000,
                                                 true);
        if (converted && code == 0) {
            out.charts.push_back({kap, map});
            if (KapDatumShift(kap) > 0)
                out.shifted << map;
        } else {
            EXPECT_TRUE(code == KapGen::ErrOziInvalidCorners || code == KapGen::ErrOziUnknownDatum)
                << map.toStdString() << " refused with error " << code;
        }
    }
    return out;
}

} // namespace

TEST(ChartPositionsAgainstGdal, ViewDrawsWgs84PositionsOnGdalsPixels)
{
    if (Tool("gdaltransform").isEmpty())
        GTEST_SKIP() << "no gdal tools";
    std::vector<GdalChart> charts;
    for (const testsupport::KapChart& c : testsupport::ListedKapCharts())
        charts.push_back({c.path, c.path});
    QTemporaryDir work;
    const QString oziDir = testsupport::DataDir(QStringLiteral("ozi"));
    if (!oziDir.isEmpty()) {
        const Converted converted = ConvertedCalibrations(Calibrations(oziDir), work.path());
        EXPECT_FALSE(converted.charts.empty());
        charts.insert(charts.end(), converted.charts.begin(), converted.charts.end());
        // the maps with a datum shift, eight times finer
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("fine")));
        QStringList fine;
        for (const QString& map : converted.shifted)
            fine << Magnified(map, 8, work.filePath(QStringLiteral("fine")));
        ASSERT_FALSE(fine.contains(QString()));
        const Converted finer = ConvertedCalibrations(fine, work.filePath(QStringLiteral("fine")));
        EXPECT_EQ(finer.charts.size(), converted.shifted.size());
        charts.insert(charts.end(), finer.charts.begin(), finer.charts.end());
        std::printf("%lld calibrations converted, %lld with a datum shift checked eight times finer\n",
                    static_cast<long long>(converted.charts.size()), static_cast<long long>(finer.charts.size()));
    }
    if (charts.empty())
        GTEST_SKIP() << "no charts in the data root";

    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    MapChartFactory factory;
    testsupport::ChartViewServices fixture(factory);
    const ViewServices& services = fixture.services;
    for (const GdalChart& c : charts) {
        SCOPED_TRACE(c.gdal.toStdString());
        GeoCanvas view(services);
        view.SetClientRect(0, 0, 800, 600);
        ASSERT_TRUE(view.OpenChart(c.chart, false));
        view.UpdateScrollLimits(view.ClientRect());
        ASSERT_TRUE(view.CenterOnChart());
        ASSERT_EQ(view.Resampling(), 1.0);
        const double w = view.CurrentChart()->GetImageWidth(), h = view.CurrentChart()->GetImageHeight();
        // the corners and the middle of the image
        const Pixels pixels = {{0, 0}, {w, 0}, {w, h}, {0, h}, {w / 2, h / 2}};
        const Pixels wgs = GdalWgs84Of(c.gdal, pixels);
        ASSERT_EQ(wgs.size(), pixels.size());
        double worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            ViewPoint p;
            ASSERT_TRUE(view.GeoToScreen(wgs[i].second, wgs[i].first, p, view.ClientRect(), DatumShift::On));
            view.ScreenToChartPixel(p, view.ClientRect());
            const double off = std::max(std::fabs(p.X - pixels[i].first), std::fabs(p.Y - pixels[i].second));
            worst = std::max(worst, off);
            EXPECT_LE(off, 1.0) << "pixel " << pixels[i].first << "," << pixels[i].second << " drawn at " << p.X
                                << "," << p.Y;
        }
        std::printf("%s: WGS-84 positions drawn up to %.1f px from GDAL's pixels\n",
                    c.gdal.section(QLatin1Char('/'), -2).toUtf8().constData(), worst);
    }
}
