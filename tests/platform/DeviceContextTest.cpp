#include <gtest/gtest.h>

#include "platform/DeviceContext.h"

namespace {

QRgb At(const DeviceContext& dc, int x, int y)
{
    return dc.GetPixel(x, y).rgb();
}

} // namespace

TEST(DeviceContext, XorDrawingTwiceRestoresThePicture)
{
    DeviceContext dc(40, 40);
    dc.FillRect(0, 0, 40, 40, Brush::Solid(QColor(10, 200, 30)));
    const QImage before = dc.Image()->copy();
    dc.SetMixMode(MixMode::XorPen);
    dc.SelectPen(Pen::Make(PenStyle::Solid, 1, Qt::white));
    const QPoint line[3] = {{2, 2}, {30, 20}, {5, 35}};
    dc.Polyline(line, 3);
    EXPECT_EQ(At(dc, 2, 2), qRgb(245, 55, 225));
    EXPECT_EQ(qAlpha(dc.Image()->pixel(2, 2)), 255);
    dc.Polyline(line, 3);
    EXPECT_EQ(*dc.Image(), before);
}

TEST(DeviceContext, HatchDirections)
{
    DeviceContext dc(16, 16);
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.FillRect(0, 0, 16, 16, Brush::Hatch(HatchStyle::BDiagonal, Qt::black));
    // rising from left to right: the pixel up-right of a black one is black
    int x = -1;
    for (int i = 0; i < 16; ++i)
        if (At(dc, i, 8) == qRgb(0, 0, 0)) { x = i; break; }
    ASSERT_GE(x, 0);
    EXPECT_EQ(At(dc, x + 1, 7), qRgb(0, 0, 0));
    EXPECT_EQ(At(dc, x + 1, 9), qRgb(255, 255, 255));
}

TEST(DeviceContext, TwoPassHatchKeepsTheChartBetweenLines)
{
    DeviceContext dc(16, 16);
    dc.FillRect(0, 0, 16, 16, Brush::Solid(QColor(0, 0, 200)));
    const QPoint square[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    dc.SelectPen(Pen::None());
    dc.SetBkMode(BackgroundMode::Opaque);
    dc.SetMixMode(MixMode::MaskPen);
    dc.SetBkColor(Qt::white);
    dc.SelectBrush(Brush::Hatch(HatchStyle::BDiagonal, Qt::black));
    dc.Polygon(square, 4);
    dc.SetMixMode(MixMode::MergePen);
    dc.SetBkColor(Qt::black);
    dc.SelectBrush(Brush::Hatch(HatchStyle::BDiagonal, Qt::red));
    dc.Polygon(square, 4);
    int red = 0, blue = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = At(dc, x, y);
            red += p == qRgb(255, 0, 0);
            blue += p == qRgb(0, 0, 200);
        }
    EXPECT_GT(red, 16);
    EXPECT_GT(blue, 128);
    EXPECT_EQ(red + blue, 256);
}
