// The course-up turn of the chart layer gives, pixel for pixel, the picture
// of the 8-bit way: to a DIB of the palette, its table pulled onto the
// palette, turned, and back to a bitmap.
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <vector>

#include "geo/Utilities.h"
#include "view/LayerRotation.h"

namespace {

QImage EightBitWay(double angle, const QImage& layer, int w, int h, const QRgb* palette, int count)
{
    const Utilities u;
    ::Palette colours;
    for (int i = 0; i < count; ++i)
        colours.append(palette[i] | 0xFF000000u);
    DibBlock dib = u.BitmapToDib(layer, DibRgb, 8, colours.isEmpty() ? nullptr : &colours);
    if (count > 0)
        u.MapPaletteToNearest(dib, palette, count);
    return u.DibToBitmap(u.RotateDib(angle, dib, w, h), nullptr);
}

// A layer of palette colours in blocks, with stray colours of no palette
// (what a halftone stretch leaves) sprinkled over it.
QImage Layer(int w, int h, const std::vector<QRgb>& palette, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage layer(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = random.bounded(20) == 0
                               ? qRgb(random.bounded(256), random.bounded(256), random.bounded(256))
                               : palette[static_cast<size_t>((x / 7 + y / 5) % palette.size())];
            layer.setPixel(x, y, c | 0xFF000000u);
        }
    return layer;
}

TEST(LayerRotation, SamePixelsAsTheEightBitWay)
{
    // the merged palette keeps its entries without alpha; two equal colours
    // test that the earlier wins
    const std::vector<QRgb> palette = {0x00102030, 0x00FFFFFF, 0x00C0C0C0, 0x00102030, 0x0000FF00,
                                       0x00FF0000, 0x000000FF, 0x007F7F7F};
    struct Case {
        double angle;
        int count; // palette entries given (0: the system's colours)
        int w, h;
    };
    for (const Case& c : {Case{10, 8, 64, 40}, Case{90, 8, 40, 64}, Case{187.5, 5, 57, 33},
                          Case{355, 8, 80, 45}, Case{33, 0, 50, 50}, Case{271, 1, 31, 77}}) {
        int rw = c.w, rh = c.h;
        Utilities().RotatedExtent(c.angle, rw, rh);
        const QImage layer = Layer(rw, rh, palette, static_cast<quint32>(c.angle * 10));
        const QImage expected = EightBitWay(c.angle, layer, c.w, c.h, palette.data(), c.count);
        const QImage turned = RotateLayer(c.angle, layer, c.w, c.h, palette.data(), c.count);
        ASSERT_FALSE(expected.isNull());
        ASSERT_EQ(turned.size(), expected.size()) << c.angle;
        int differing = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                differing += (turned.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(differing, 0) << "angle " << c.angle << ", " << c.count << " colours";
    }
    EXPECT_TRUE(RotateLayer(10, QImage(), 10, 10, palette.data(), 8).isNull());
    EXPECT_TRUE(RotateLayer(10, Layer(10, 10, palette, 1), 0, 10, palette.data(), 8).isNull());
}

} // namespace
