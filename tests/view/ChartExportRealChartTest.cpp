// A real chart exported whole with its border, in bands: the picture equals
// the reference decoding and a render in one band, and prints to one page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QImageReader>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include "ChartExportBmp.h"
#include "KapCharts.h"
#include "config/SettingsTable.h"
#include "shell/Globals.h"
#include "view/ChartExport.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "RealChartView.h"
#include "view/ui/ChartImagePrinter.h"

using exportcheck::BmpReader;

namespace {

// Exports one large scanned chart twice, in the default bands and as a single band, and checks the
// result pixel by pixel. The banded file is the main subject: its progress reports, its header
// fields, its pixels against a stored reference image and its printing to PDF all use that one
// export. The progress counter stands in for a dialog and records what the exporter announces.
// Files of this size are compared in slices of rows through the BMP reader, so two whole pictures
// are never held as images at once. The test is skipped when the chart is not listed.
struct CountingProgress final : ExportProgress {
    void Start(int s) override { steps = s; }
    void Step() override { ++done; }
    void Text(const QString& t) override { last = t; }
    int steps = 0, done = 0;
    QString last;
};

// Whether the pixel rows of two files are the same, read a slice at a time.
bool SamePixels(BmpReader& a, BmpReader& b)
{
    if (a.H.Width != b.H.Width || a.H.Height != b.H.Height)
        return false;
    // At 10516 pixels a row takes 31548 bytes, so a slice of 500 rows is about 16 MB against about
    // 220 MB for the whole file. For 6965 rows the last slice starts at 6500 and has 465 rows.
    for (int top = 0; top < a.H.Height; top += 500) {
        const int rows = std::min(500, a.H.Height - top);
        if (exportcheck::DifferentPixels(a.Rows(top, rows), b.Rows(top, rows)) != 0)
            return false;
    }
    return true;
}

TEST(ChartExportRealChart, NZ61401WithItsBorderInBandsEqualsTheReferenceAndOneBand)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const QString path = testsupport::ListedKapChartPath(QStringLiteral("NZ61401"));
    if (path.isEmpty())
        GTEST_SKIP() << "NZ61401 not listed";
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    Settings.GridVisible = false;
    Settings.PaintScale = false;
    MapChartFactory factory;
    testsupport::ChartViewServices fixture(factory);
    const std::unique_ptr<GeoCanvas> centred = testsupport::CentredChartView(fixture.services, path);
    ASSERT_TRUE(centred);
    GeoCanvas& view = *centred;
    ASSERT_EQ(view.Resampling(), 1.0);
    const double originX = view.ScrollOriginX(), originY = view.ScrollOriginY();

    QTemporaryDir banded, single;
    ExportRequest request;
    request.Area = ExportArea::Chart;
    request.WithBorder = true;
    request.PointX = 400;
    request.PointY = 300;
    CountingProgress progress;
    ASSERT_TRUE(ExportChartImage(view, request, banded.path(), &progress));
    // 6965 rows in bands of 100 give 69 full bands and one of 65, so 70 bands, with three steps
    // reported for each.
    EXPECT_EQ(progress.steps, 3 * 70);
    EXPECT_EQ(progress.done, 3 * 70);
    EXPECT_EQ(progress.last, QStringLiteral("chart.bmp - band 70 / 70 [write]"));
    EXPECT_EQ(view.ScrollOriginX(), originX);
    EXPECT_EQ(view.ScrollOriginY(), originY);
    EXPECT_EQ(view.ClientRect(), (ViewRect{0, 0, 800, 600}));

    BmpReader bmp(ExportImagePath(banded.path()));
    ASSERT_TRUE(bmp.Valid());
    EXPECT_EQ(bmp.H.Width, 10516);
    EXPECT_EQ(bmp.H.Height, 6965);
    EXPECT_EQ(bmp.H.FileSizeField, bmp.H.FileBytes);      // offset 2
    EXPECT_EQ(bmp.H.FileBytes, 54 + bmp.RowBytes() * 6965); // offset 22: the whole height
    EXPECT_EQ(bmp.H.ImageSizeField, 0u);                  // offset 34
    EXPECT_GT(bmp.H.FileBytes, 128ll << 20);

    {
        QImageReader reader(QDir(kapDir).filePath(QStringLiteral("reference/NZ61401.rgb.png")));
        const int limit = QImageReader::allocationLimit();
        // Zero lifts the limit Qt puts on the memory of a decoded image. The setting is global to
        // the process, so it is put back before the assertion below, which would otherwise leave
        // it lifted if the read failed.
        QImageReader::setAllocationLimit(0);
        const QImage reference = reader.read();
        QImageReader::setAllocationLimit(limit);
        ASSERT_FALSE(reference.isNull());
        long long wrong = 0;
        for (int top = 0; top < bmp.H.Height; top += 500) {
            const int rows = std::min(500, bmp.H.Height - top);
            wrong += exportcheck::DifferentPixels(bmp.Rows(top, rows), reference.copy(0, top, bmp.H.Width, rows));
        }
        EXPECT_EQ(wrong, 0);
    }

    // A band as high as the picture makes the export draw everything in one pass, so a seam or a
    // shifted row in the banded file would show up as a difference.
    request.MaxBandRows = 6965;
    ASSERT_TRUE(ExportChartImage(view, request, single.path()));
    BmpReader one(ExportImagePath(single.path()));
    ASSERT_TRUE(one.Valid());
    EXPECT_TRUE(SamePixels(bmp, one));
    QFile::remove(ExportImagePath(single.path()));

    // a picture over Qt's image limit prints to one page, turned for its width
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_TRUE(PrepareChartPrinter(ExportImagePath(banded.path()), printer));
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = single.filePath(QStringLiteral("chart.pdf"));
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(PrintChartImage(ExportImagePath(banded.path()), printer));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The lookahead leaves out the "/Type /Pages" node of the page tree, which would otherwise be
    // counted as another page.
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(page), 1) << "pages";
}

} // namespace
