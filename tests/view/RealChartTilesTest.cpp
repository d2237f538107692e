// Tiles of real charts drawn at every decimation give the picture of each
// tile decoded, converted whole and then shrunk, pixel for pixel, though a
// render converts only the part of a tile it shows and reuses that part later.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>
#include <cstdlib>

#include "KapCharts.h"
#include "LayerFakes.h"
#include "TestSupport.h"
#include "geo/Utilities.h"
#include "platform/DeviceContext.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"

namespace {

int FloorDivision(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The chart's window drawn into a target of its own, each tile converted
// whole before it is blitted or shrunk: the picture a render must give,
// though a render decodes only the chart pixels that a shrink shows.
QImage WholeTilePicture(ViewChart& chart, const GeoBounds& area, const ViewRect& target)
{
    DeviceContext dc(target.Width(), target.Height());
    int x0 = 0, y0 = 0, w = 0, h = 0, d = 0;
    if (!chart.GetWindowForArea(area, target.Left, target.Top, target.Right, target.Bottom, x0, y0, w, h, d))
        return QImage();
    int tw = 0, th = 0;
    GeoCanvas::TileSize(chart.GetKind(), d, tw, th);
    const int wx0 = FloorDivision(x0, d), wx1 = FloorDivision(x0 + w - 1, d);
    const int wy0 = FloorDivision(y0, d), wy1 = FloorDivision(y0 + h - 1, d);
    const int layerW = wx1 - wx0 + 1, layerH = wy1 - wy0 + 1;
    QImage layer(layerW, layerH, QImage::Format_RGB32);
    bool filled = false;
    {
        DeviceContext layerDc(&layer);
        layerDc.SetStretchMode(StretchMode::Halftone);
        const Utilities u;
        for (int j = std::max(0, FloorDivision(y0, th)); j < FloorDivision(y0 + h + th - 1, th); ++j) {
            const int ty0 = j * th / d, ty1 = (j + 1) * th / d;
            const int ay = std::max(ty0, wy0), by = std::min(ty1, wy1 + 1);
            for (int i = std::max(0, FloorDivision(x0, tw)); i < FloorDivision(x0 + w + tw - 1, tw); ++i) {
                const int tx0 = i * tw / d, tx1 = (i + 1) * tw / d;
                const int ax = std::max(tx0, wx0), bx = std::min(tx1, wx1 + 1);
                if (ax >= bx || ay >= by)
                    continue;
                // shrunk by 2 to 4: the chart pixels under the tile's decimated
                // columns and rows, decoded whole and shrunk by exactly d
                const bool shrunk = d > 1 && d <= 4;
                const DibBlock dib = shrunk ? chart.GetImage(d * tx0, d * ty0, d * (tx1 - tx0), d * (ty1 - ty0), 1)
                                            : chart.GetImage(i * tw, j * th, tw, th, d);
                const QImage bitmap = u.DibToBitmap(dib, nullptr);
                if (bitmap.isNull())
                    continue;
                if (!filled) {
                    layer.fill(DibColours(dib)[0] | 0xFF000000u);
                    filled = true;
                }
                const double sx = double(bitmap.width()) / (tx1 - tx0), sy = double(bitmap.height()) / (ty1 - ty0);
                const int srcX = int(std::lround((ax - tx0) * sx)), srcY = int(std::lround((ay - ty0) * sy));
                const int srcW = std::max(1, int(std::lround((bx - ax) * sx)));
                const int srcH = std::max(1, int(std::lround((by - ay) * sy)));
                if (srcW == bx - ax && srcH == by - ay)
                    layerDc.BitBlt(ax - wx0, ay - wy0, bx - ax, by - ay, bitmap, srcX, srcY);
                else
                    layerDc.StretchBlt(ax - wx0, ay - wy0, bx - ax, by - ay, bitmap, srcX, srcY, srcW, srcH);
            }
        }
    }
    if (!filled)
        return QImage();
    if (layerW == target.Width() && layerH == target.Height())
        return layer;
    dc.SetStretchMode(StretchMode::Halftone);
    dc.StretchBlt(0, 0, target.Width(), target.Height(), layer, 0, 0, layerW, layerH);
    dc.Flush();
    return dc.Image()->copy();
}

// Pixels of a differing from b by more than `levels` in a colour. A shrink by
// 3 or 4 drawn from the decoded samples alone weights them as the stretch's
// shrink by 1 or 2 does, which rounds up to 2 levels apart from its shrink of
// the whole tile.
int PixelsApart(const QImage& a, const QImage& b, int levels)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                           std::abs(qBlue(p) - qBlue(q))}) > levels;
        }
    }
    return n;
}

// The geographic rectangle of a window of chart pixels.
GeoBounds PixelArea(const ViewChart& chart, int x0, int y0, int w, int h)
{
    double n = 0, west = 0, s = 0, e = 0;
    chart.PixelToGeo(x0, y0, n, west);
    chart.PixelToGeo(x0 + w, y0 + h, s, e);
    return GeoBounds{west, n, e, s};
}

TEST(RealChartTiles, EveryDecimationGivesTheWholeTilePicture)
{
    // the demo's chart, and every chart of the data root
    QStringList paths{testsupport::SourceDir() + "/demo/11361_3.KAP"};
    for (const testsupport::KapChart& listed : testsupport::ListedKapCharts())
        if (!listed.path.isEmpty() && listed.name != QLatin1String("11361_3"))
            paths << listed.path;
    MapChartFactory factory;
    int compared = 0;
    for (const QString& path : paths) {
        std::unique_ptr<ViewChart> chart = factory.LoadChart(0, path);
        ASSERT_TRUE(chart) << path.toStdString();
        const int width = int(chart->GetImageWidth()), height = int(chart->GetImageHeight());
        for (int d = 1; d <= 8; ++d) {
            const int w = 331 * d, h = 217 * d;
            if (w >= width || h >= height)
                continue;
            // odd offsets inside the chart, and windows over its right and
            // bottom edges, whose tiles are cut by the image's end
            const std::pair<int, int> corners[] = {
                {7, 13}, {401 * d + 3, 799 + d}, {width - w + 5 * d + 1, height - h + 3 * d + 2}};
            TileCache tiles;
            ViewServices services;
            services.Tiles = &tiles;
            GeoCanvas view(services);
            for (const auto& [x0, y0] : corners) {
                // the same window again, moved by a few pixels: the second
                // draw reuses the tiles and converts more of the kept ones
                for (int shift : {0, 2 * d + 1}) {
                    const GeoBounds area = PixelArea(*chart, x0 + shift, y0 + shift, w, h);
                    const ViewRect target{0, 0, 331, 217};
                    const QImage expected = WholeTilePicture(*chart, area, target);
                    ASSERT_FALSE(expected.isNull()) << path.toStdString() << " d " << d;
                    DeviceContext dc(target.Width(), target.Height());
                    view.DrawChartTiles(*chart, area, target, dc);
                    dc.Flush();
                    view.AgeTileCache();
                    EXPECT_EQ(PixelsApart(*dc.Image(), expected, d == 3 || d == 4 ? 2 : 0), 0)
                        << QFileInfo(path).fileName().toStdString() << " d " << d << " at " << x0 + shift << ", "
                        << y0 + shift;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 20);
}

} // namespace
