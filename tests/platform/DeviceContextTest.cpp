/*
 * Draws on small surfaces and reads the pixels back, so that the results of pens, brushes, mix
 * modes, clips, blits and fonts are pinned as colours and ink sizes. A new context shows white,
 * which the checks of untouched pixels rely on. Selected state stays in the context from one
 * drawing call to the next, so the order of selecting and drawing matters. Text and line shapes
 * are measured by counting or boxing dark pixels, with margins where the exact shape depends on
 * the font or the dash pattern.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/DeviceContext.h"

namespace {

// QColor::rgb() gives an opaque value, so the result compares directly with qRgb(). A point
// outside the surface has an invalid colour, which reads as black here.
QRgb At(const DeviceContext& dc, int x, int y)
{
    return dc.GetPixel(x, y).rgb();
}

} // namespace

TEST(DeviceContext, XorDrawingTwiceRestoresThePicture)
{
    DeviceContext dc(40, 40);
    dc.FillRect(0, 0, 40, 40, Brush::Solid(QColor(10, 200, 30)));
    // The deep copy keeps later drawing from changing the picture that is compared at the end.
    const QImage before = dc.Image()->copy();
    dc.SetMixMode(MixMode::XorPen);
    dc.SelectPen(Pen::Make(PenStyle::Solid, 1, Qt::white));
    const QPoint line[3] = {{2, 2}, {30, 20}, {5, 35}};
    dc.Polyline(line, 3);
    // XOR with white flips the bits of a channel: 10 becomes 245, 200 becomes 55 and 30 becomes
    // 225. The alpha must stay out of it, since flipping 255 would leave the pixel transparent.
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
    // A line falling to the right would blacken this pixel instead of the one in row 7.
    EXPECT_EQ(At(dc, x + 1, 9), qRgb(255, 255, 255));
}

TEST(DeviceContext, TwoPassHatchKeepsTheChartBetweenLines)
{
    DeviceContext dc(16, 16);
    dc.FillRect(0, 0, 16, 16, Brush::Solid(QColor(0, 0, 200)));
    const QPoint square[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    // The default black pen would be mixed in as an outline and leave pixels that are neither red
    // nor blue.
    dc.SelectPen(Pen::None());
    dc.SetBkMode(BackgroundMode::Opaque);
    // MaskPen ANDs: the white gaps keep the blue and the black lines clear it to 0. MergePen then
    // ORs: the black gaps change nothing and the red lines fill the cleared pixels, as 0 | (255,
    // 0, 0) is pure red. Were the two hatches out of step, black or (255, 0, 200) pixels would
    // appear and the sum at the end would fall short of 256.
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

TEST(DeviceContext, ExcludedRectanglesAreNotDrawnOn)
{
    DeviceContext dc(40, 40);
    dc.ExcludeClipRect(10, 10, 20, 20);
    dc.FillRect(0, 0, 40, 40, Brush::Solid(Qt::red));
    EXPECT_EQ(At(dc, 15, 15), qRgb(255, 255, 255));
    EXPECT_EQ(At(dc, 9, 15), qRgb(255, 0, 0));
    EXPECT_EQ(At(dc, 20, 15), qRgb(255, 0, 0)); // right and bottom are exclusive
    ASSERT_TRUE(dc.ClipRegion().has_value());
    EXPECT_FALSE(dc.ClipRegion()->Contains(15, 15));
    // A null region takes the clip off altogether, so the pixel that was held back can now be
    // painted.
    dc.SelectClipRegion(nullptr);
    dc.FillRect(0, 0, 40, 40, Brush::Solid(Qt::blue));
    EXPECT_EQ(At(dc, 15, 15), qRgb(0, 0, 255));
}

TEST(DeviceContext, RegionsCombinedByXorLeaveHoles)
{
    DeviceContext dc(40, 40);
    const Region outer = Region::Rect(0, 0, 40, 40);
    const Region hole = Region::Ellipse(10, 10, 30, 30);
    // Xor keeps what lies in exactly one of the two regions. The ellipse is wholly inside the
    // rectangle, so it turns into a hole around (20, 20).
    dc.FillRegion(outer.Combined(hole, RegionCombine::Xor), Brush::Solid(Qt::black));
    EXPECT_EQ(At(dc, 20, 20), qRgb(255, 255, 255));
    EXPECT_EQ(At(dc, 2, 2), qRgb(0, 0, 0));
    const QPoint triangle[3] = {{0, 0}, {20, 0}, {0, 20}};
    // The slanted side runs where x + y = 20: the sum 6 is inside and 30 is outside, although (15,
    // 15) is within the bounding box.
    EXPECT_TRUE(Region::Polygon(triangle, 3).Contains(3, 3));
    EXPECT_FALSE(Region::Polygon(triangle, 3).Contains(15, 15));
}

TEST(DeviceContext, AlphaBlendWithAConstantAlpha)
{
    DeviceContext dc(20, 20);
    dc.FillRect(0, 0, 20, 20, Brush::Solid(QColor(0, 0, 0)));
    QImage tile(16, 16, QImage::Format_ARGB32);
    tile.fill(QColor(200, 100, 0, 0)); // its own alpha is ignored without per-pixel alpha
    // An alpha of 128 out of 255 lays about half of the tile over black: 200 * 128 / 255 is about
    // 100 and 100 * 128 / 255 about 50. Had the tile's own alpha of 0 counted, the pixel would
    // have stayed black. The margin of 2 leaves room for rounding.
    dc.AlphaBlend(0, 0, 20, 20, tile, 0, 0, 16, 16, 128, false);
    const QRgb p = At(dc, 10, 10);
    EXPECT_NEAR(qRed(p), 100, 2);
    EXPECT_NEAR(qGreen(p), 50, 2);
    EXPECT_EQ(qBlue(p), 0);
}

TEST(DeviceContext, MaskedBlitKeepsTheBackgroundWhereTheMaskIsWhite)
{
    DeviceContext dc(8, 8);
    dc.FillRect(0, 0, 8, 8, Brush::Solid(QColor(0, 120, 0)));
    QImage mask(4, 4, QImage::Format_RGB32), picture(4, 4, QImage::Format_RGB32);
    mask.fill(Qt::white);
    picture.fill(Qt::black);
    mask.setPixel(1, 1, qRgb(0, 0, 0));
    picture.setPixel(1, 1, qRgb(255, 0, 255));
    // doubled in size: the stretched copies cover 2 x 2 pixels per source pixel
    dc.StretchBlt(0, 0, 8, 8, mask, 0, 0, 4, 4, BlitOp::SrcAnd);
    // The OR has to follow the AND. The mask's black spot first clears the green, then the magenta
    // goes into the cleared place; in the reverse order the black would wipe the magenta out
    // again. Elsewhere the white mask and the black picture both leave the green as it is.
    dc.StretchBlt(0, 0, 8, 8, picture, 0, 0, 4, 4, BlitOp::SrcPaint);
    // Source pixel (1, 1) lands on 2 to 3 in both directions, so (2, 3) belongs to it.
    EXPECT_EQ(At(dc, 2, 3), qRgb(255, 0, 255));
    EXPECT_EQ(At(dc, 0, 0), qRgb(0, 120, 0));
    EXPECT_EQ(At(dc, 7, 7), qRgb(0, 120, 0));
    // A plain copy takes no account of what was there: (5, 5) gets source pixel (1, 1), and (7, 7)
    // gets the black of (3, 3) in place of the green that the masked blit had kept.
    dc.BitBlt(4, 4, 4, 4, picture, 0, 0, BlitOp::SrcCopy);
    EXPECT_EQ(At(dc, 5, 5), qRgb(255, 0, 255));
    EXPECT_EQ(At(dc, 7, 7), qRgb(0, 0, 0));
}

TEST(DeviceContext, EscapementTurnsTheText)
{
    // the same text level and turned to read upwards: its ink is wide, then tall
    auto inkBox = [](int escapement) {
        DeviceContext dc(120, 120);
        Font font;
        font.height = -14;
        font.weight = 700;
        // The angle is in tenths of a degree, so 900 is a quarter turn.
        font.escapement = escapement;
        dc.SelectFont(font);
        dc.SetBkMode(BackgroundMode::Transparent);
        dc.TextOut(60, 60, QStringLiteral("VELMORA"));
        // A default QRect is empty, and uniting it with the first dark pixel gives just that
        // pixel, so the first hit needs no special case.
        QRect box;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                if (qGray(dc.Image()->pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect level = inkBox(0), turned = inkBox(900);
    ASSERT_FALSE(level.isEmpty());
    ASSERT_FALSE(turned.isEmpty());
    EXPECT_GT(level.width(), 2 * level.height());
    EXPECT_GT(turned.height(), 2 * turned.width());
    EXPECT_LE(turned.bottom(), 61); // read upwards from the reference point
    EXPECT_GE(level.left(), 59);    // top-left alignment by default
}

TEST(DeviceContext, PensAndBrushesAreSelectedBack)
{
    DeviceContext dc(10, 10);
    {
        // Both guards put back what was selected before them when the scope closes, which is why
        // the defaults are expected afterwards.
        SelectedPen pen(dc, Pen::Make(PenStyle::Dash, 3, Qt::red));
        SelectedBrush brush(dc, Brush::Hatch(HatchStyle::Cross, Qt::blue));
        EXPECT_EQ(dc.CurrentPen().width, 3);
        EXPECT_EQ(dc.CurrentBrush().style, BrushStyle::Hatched);
    }
    EXPECT_EQ(dc.CurrentPen(), Pen());
    EXPECT_EQ(dc.CurrentBrush(), Brush());
    dc.SelectPen(Pen::None());
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(0, 0, 10, 10); // neither outline nor fill
    EXPECT_EQ(At(dc, 0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(At(dc, 5, 5), qRgb(255, 255, 255));
    dc.SelectPen(Pen());
    // The outline lies within the box: 10 is exclusive, so the last row and column are 9. The
    // hollow brush is still selected and leaves the middle white.
    dc.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(At(dc, 0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(At(dc, 9, 9), qRgb(0, 0, 0));
    EXPECT_EQ(At(dc, 5, 5), qRgb(255, 255, 255));
    // Column 10 is just past the surface; the invalid colour tells this apart from a black pixel.
    EXPECT_FALSE(dc.GetPixel(10, 0).isValid());
}

TEST(DeviceContext, DrawsOnAnyPaintDevice)
{
    // a window's paint event hands a paint device that is not an image
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::white);
    {
        // The context is destroyed at the end of the scope, so painting on the pixmap is over
        // before toImage() reads it.
        DeviceContext dc(static_cast<QPaintDevice*>(&pixmap));
        EXPECT_EQ(dc.Image(), nullptr);
        EXPECT_EQ(dc.Width(), 20);
        dc.SelectBrush(Brush::Solid(Qt::blue));
        dc.SelectPen(Pen::None());
        dc.Ellipse(0, 0, 20, 20);
        EXPECT_FALSE(dc.GetPixel(10, 10).isValid()); // nothing to read back from
    }
    EXPECT_EQ(pixmap.toImage().pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(pixmap.toImage().pixel(0, 0), qRgb(255, 255, 255));
}

namespace {

// Dark pixels of a column or a row of the surface.
int DarkInRow(const DeviceContext& dc, int y)
{
    // A true comparison adds 1. The limit at mid-grey leaves faint edge pixels out of the count.
    // The context must have an image behind it, as Image() is null for other paint devices.
    int n = 0;
    for (int x = 0; x < dc.Width(); ++x)
        n += qGray(dc.Image()->pixel(x, y)) < 128;
    return n;
}

int DarkInColumn(const DeviceContext& dc, int x)
{
    int n = 0;
    for (int y = 0; y < dc.Height(); ++y)
        n += qGray(dc.Image()->pixel(x, y)) < 128;
    return n;
}

// Bounding box and count of the dark pixels of the surface.
QRect InkBox(const DeviceContext& dc, int* count = nullptr)
{
    QRect box;
    int n = 0;
    for (int y = 0; y < dc.Height(); ++y)
        for (int x = 0; x < dc.Width(); ++x)
            if (qGray(dc.Image()->pixel(x, y)) < 128) {
                box |= QRect(x, y, 1, 1);
                ++n;
            }
    // Without ink the box stays empty and the count is 0, which callers can test before comparing
    // sizes.
    if (count)
        *count = n;
    return box;
}

} // namespace

TEST(DeviceContext, PenStylesAndWidths)
{
    // an 80-pixel horizontal line: how much of it is inked, and how thick it is
    struct Case {
        const char* what;
        Pen pen;
        // Dashed styles get a range because the exact dash lengths are not pinned. The solid pen
        // of width 3 may ink up to 3 pixels beyond the 80, for the shape of its ends.
        int minInked, maxInked;
        int thickness;
    };
    const Case cases[] = {
        {"solid", Pen::Make(PenStyle::Solid, 1, Qt::black), 80, 80, 1},
        {"zero width draws one pixel", Pen::Make(PenStyle::Solid, 0, Qt::black), 80, 80, 1},
        {"solid 3", Pen::Make(PenStyle::Solid, 3, Qt::black), 80, 83, 3},
        {"dash", Pen::Make(PenStyle::Dash, 1, Qt::black), 50, 70, 1},
        {"dot", Pen::Make(PenStyle::Dot, 1, Qt::black), 30, 50, 1},
        {"dash dot", Pen::Make(PenStyle::DashDot, 1, Qt::black), 30, 60, 1},
        {"dash dot dot", Pen::Make(PenStyle::DashDotDot, 1, Qt::black), 30, 60, 1},
        {"null", Pen::None(), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceContext dc(100, 21);
        dc.SelectPen(c.pen);
        dc.MoveTo(10, 10);
        // The end point is inked too: 10 to 89 makes the 80 pixels that the thin solid cases
        // demand.
        dc.LineTo(89, 10);
        const int inked = DarkInRow(dc, 10);
        EXPECT_GE(inked, c.minInked);
        EXPECT_LE(inked, c.maxInked);
        // The largest column counts, since a dashed line has gaps where the column is blank. For
        // the null pen the result stays 0.
        int thickness = 0;
        for (int x = 10; x < 90; ++x)
            thickness = std::max(thickness, DarkInColumn(dc, x));
        EXPECT_EQ(thickness, c.thickness);
    }
}

TEST(DeviceContext, FontHeightWidthAndWeight)
{
    auto ink = [](const Font& font, int* count = nullptr) {
        DeviceContext dc(400, 120);
        dc.SelectFont(font);
        dc.SetBkMode(BackgroundMode::Transparent);
        dc.TextOut(10, 20, QStringLiteral("HHHHHH"));
        return InkBox(dc, count);
    };
    Font base;
    base.height = -20;
    int baseInk = 0;
    const QRect plain = ink(base, &baseInk);
    ASSERT_FALSE(plain.isEmpty());

    // a negative height is the character height: capitals of about that height
    Font small = base;
    small.height = -10;
    const QRect half = ink(small);
    // Half the height has to give half the ink box; the margins of 2 and 4 pixels absorb the
    // rounding of glyph edges.
    EXPECT_NEAR(plain.height(), 2.0 * half.height(), 2.0);
    EXPECT_NEAR(plain.width(), 2.0 * half.width(), 4.0);

    // a width of twice the average stretches the text, not its height
    Font wide = base;
    // The average width of the unstretched font is the base, so asking for double that amount
    // should stretch the text by a factor of 2.
    wide.width = 2 * QFontMetrics(DeviceContext::ToQFont(base)).averageCharWidth();
    const QRect stretched = ink(wide);
    EXPECT_NEAR(stretched.width(), 2.0 * plain.width(), 0.15 * plain.width());
    EXPECT_NEAR(stretched.height(), plain.height(), 1.0);
    DeviceContext measure(10, 10);
    // Measuring has to follow the stretch as drawing does, or text placed by its extent would
    // overlap. The limit of 3 / 2 is loose for a text that should be about twice as wide.
    measure.SelectFont(wide);
    const int wideExtent = measure.TextExtent(QStringLiteral("HHHHHH")).width();
    measure.SelectFont(base);
    EXPECT_GT(wideExtent, measure.TextExtent(QStringLiteral("HHHHHH")).width() * 3 / 2);

    // bold lays down more ink in the same box height
    Font bold = base;
    bold.weight = 700;
    int boldInk = 0;
    const QRect heavy = ink(bold, &boldInk);
    // More ink at an unchanged box height means thicker strokes, not larger letters.
    EXPECT_GT(boldInk, baseInk * 5 / 4);
    EXPECT_NEAR(heavy.height(), plain.height(), 1.0);
}

TEST(DeviceContext, OpaqueTextFillsItsBoxWithTheBackgroundColour)
{
    DeviceContext dc(120, 40);
    Font font;
    font.height = -14;
    dc.SelectFont(font);
    dc.SetBkMode(BackgroundMode::Opaque);
    dc.SetBkColor(QColor(0, 0, 200));
    dc.SetTextColor(Qt::white);
    dc.SetTextAlign(TextRight | TextBottom);
    dc.TextOut(100, 30, QStringLiteral("Iaa"));
    // With w and h from this extent, the box covers x from 100 - w to 99 and y from 30 - h to 29.
    // The checks take two opposite corners and the pixels just beyond the right, bottom and left
    // sides, so a shift by one pixel shows. No letter of the text goes below the baseline, which
    // keeps glyph ink away from the bottom corner.
    const QSize extent = dc.TextExtent(QStringLiteral("Iaa"));
    // right and bottom alignment: the box ends at the reference point
    EXPECT_EQ(At(dc, 99, 29), qRgb(0, 0, 200));
    EXPECT_EQ(At(dc, 100 - extent.width(), 30 - extent.height()), qRgb(0, 0, 200));
    EXPECT_EQ(At(dc, 100, 29), qRgb(255, 255, 255));
    EXPECT_EQ(At(dc, 99, 30), qRgb(255, 255, 255));
    EXPECT_EQ(At(dc, 99 - extent.width(), 29), qRgb(255, 255, 255));
}

// A layer of figures drawn at once sets the same pixels as the single calls
// one after the other: course vectors (wide round-capped lines, every
// direction and length, some cut by the clip or the picture's edge), heading
// lines, triangles (overlapping, in many shapes) and labels.
TEST(DeviceContext, LayersDrawnAtOnceMatchTheSingleCalls)
{
    constexpr int size = 300;
    std::vector<QLine> wide, thin;
    std::vector<QPoint> triangles;
    std::vector<DeviceContext::PlacedText> texts;
    for (int i = 0; i < 400; ++i) {
        // Starting points run from -20 to 319 in both directions, so some figures begin outside
        // the 300-pixel picture.
        const QPoint from((i * 37) % (size + 40) - 20, (i * 53) % (size + 40) - 20);
        const int length = i % 90;
        const double angle = i * 0.37;
        // The casts cut towards zero: for i = 1 the length 1 shrinks to the offset (0, 0), so a
        // wide line that ends where it starts is covered too. The sine is negated because y grows
        // downwards.
        const QPoint to = from + QPoint(int(length * std::cos(angle)), int(-length * std::sin(angle)));
        (i % 3 == 0 ? thin : wide).emplace_back(from, to);
        if (i % 2 == 0) {
            // Three points in a row form one triangle. The list can stay flat because Polygons()
            // is told the number of points per figure.
            triangles.insert(triangles.end(), {from, from + QPoint(8, 3), from + QPoint(2, -7)});
        } else {
            // a target's triangle, 17 by 8, turned to every heading
            const double c = std::cos(angle), s = std::sin(angle);
            for (const auto& [x, y] : {std::pair(8.0, 0.0), std::pair(-8.0, 4.0), std::pair(-8.0, -4.0)})
                triangles.push_back(from + QPoint(int(x * c - y * s), int(-(x * s + y * c))));
        }
        if (i % 5 == 0)
            texts.push_back({from, QStringLiteral("NAVIO %1").arg(i)});
    }
    // a crowded fleet's labels, each partly over the one before, a row cut by the right edge
    for (int i = 0; i < 40; ++i)
        texts.push_back({QPoint(150 + (i % 20) * 9, 100 + (i / 20) * 7), QString::number(710000000 + i)});
    // Both contexts go through the same setup, so a difference found later comes from the way of
    // drawing.
    const auto setUp = [](DeviceContext& dc, bool clipped) {
        dc.FillRect(0, 0, size, size, Brush::Solid(QColor(200, 220, 240)));
        if (clipped)
            dc.IntersectClipRect(10, 20, size - 30, size - 5);
        Font font;
        font.height = 12;
        font.weight = 500;
        dc.SelectFont(font);
        dc.SetBkMode(BackgroundMode::Opaque);
        dc.SetBkColor(Qt::white);
        dc.SetTextColor(Qt::red);
        dc.SelectBrush(Brush::Solid(QColor(0, 196, 49)));
    };
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped);
        DeviceContext one(size, size), layer(size, size);
        setUp(one, clipped);
        setUp(layer, clipped);
        for (const auto& t : texts)
            one.TextOut(t.at.x(), t.at.y(), t.text);
        // The crowded labels have opaque boxes, so a later one hides part of an earlier one. The
        // batch must keep the order of the list to end with the same pixels.
        layer.TextsOut(texts);
        one.SelectPen(Pen::Make(PenStyle::Solid, 1, Qt::black));
        layer.SelectPen(Pen::Make(PenStyle::Solid, 1, Qt::black));
        for (std::size_t i = 0; i < triangles.size(); i += 3)
            one.Polygon(triangles.data() + i, 3);
        layer.Polygons(triangles, 3);
        for (const int width : {1, 2}) {
            const std::vector<QLine>& lines = width == 1 ? thin : wide;
            const Pen pen = Pen::Make(PenStyle::Solid, width, QColor(128, 128, 128));
            one.SelectPen(pen);
            layer.SelectPen(pen);
            for (const QLine& l : lines) {
                // LineTo() draws from the current position; without this move the separate lines
                // would join into one chain.
                one.MoveTo(l.x1(), l.y1());
                one.LineTo(l.x2(), l.y2());
            }
            layer.Lines(lines);
        }
        // RGB32 leaves the alpha out of the comparison, so the colours alone decide.
        const QImage a = one.Image()->convertToFormat(QImage::Format_RGB32);
        const QImage b = layer.Image()->convertToFormat(QImage::Format_RGB32);
        // A single count reports how far the pictures differ, instead of up to 90,000 separate
        // failures.
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}
