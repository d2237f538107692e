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

bool NoteOutcome(void* user, int event, void*)
{
    if (event == KapGen::EventFailed)
        *static_cast<bool*>(user) = true;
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
    QByteArray text;
    for (const QByteArray& line : in.readAll().split('\n')) {
        QList<QByteArray> f = line.split(',');
        const bool point = line.startsWith("Point") && f.size() > 3 && !f[2].trimmed().isEmpty();
        if (point || line.startsWith("MMPXY") || line.startsWith("IWH"))
            for (int k : {2, 3})
                f[k] = QByteArray::number(f[k].trimmed().toInt() * factor);
        text += f.join(',') + '\n';
    }
    text.chop(1);
    const QString copy = QDir(dir).filePath(QFileInfo(map).fileName());
    QFile out(copy);
    const QImage image(QString(map).replace(QStringLiteral(".map"), QStringLiteral(".jpg")));
    if (image.isNull() || !out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return {};
    out.close();
    const QImage big = image.scaled(image.size() * factor);
    return big.save(QString(copy).replace(QStringLiteral(".map"), QStringLiteral(".jpg")), "JPG", 95) ? copy
                                                                                                      : QString();
}

// The calibrations converted into dir as the conversion window converts
// them; those the converter refuses (a world map, a datum without
// parameters) are left out.
std::vector<GdalChart> ConvertedCalibrations(const QStringList& maps, const QString& dir)
{
    std::vector<GdalChart> out;
    for (const QString& map : maps) {
        const QString kap = QDir(dir).filePath(QFileInfo(map).completeBaseName() + QStringLiteral("_1.kap"));
        KapGen gen;
        bool failed = false;
        gen.SetCallback(NoteOutcome, &failed);
        if (gen.ConvertOziMap(map, kap, QStringLiteral("MAP0001"), QStringLiteral("comment"), QString(),
                              QStringLiteral("Carta MAP convertida para KAP"), 50000, true)
            && !failed)
            out.push_back({kap, map});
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
        const std::vector<GdalChart> converted = ConvertedCalibrations(Calibrations(oziDir), work.path());
        // all but the world map and the Pulkovo one
        EXPECT_EQ(converted.size(), size_t(6));
        charts.insert(charts.end(), converted.begin(), converted.end());
        // the maps on NAD27, eight times finer
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("fine")));
        QStringList fine;
        for (const QString& map : Calibrations(oziDir).filter(QStringLiteral("nad27")))
            fine << Magnified(map, 8, work.filePath(QStringLiteral("fine")));
        ASSERT_FALSE(fine.contains(QString()));
        const std::vector<GdalChart> finer = ConvertedCalibrations(fine, work.filePath(QStringLiteral("fine")));
        EXPECT_EQ(finer.size(), size_t(3));
        charts.insert(charts.end(), finer.begin(), finer.end());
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
