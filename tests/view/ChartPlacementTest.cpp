// A placed chart written straight into the layer shows the pixels that the
// stretched picture blitted through the device, clip included.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>

#include "platform/DeviceContext.h"
#include "view/ChartPlacement.h"

namespace {

// Gives nearly every pixel its own colour, so a shift of one pixel shows up: (0, 0) is black, (1,
// 0) is 37, 5, 0 and (0, 1) is 11, 71, 0.
QImage Source()
{
    QImage image(97, 61, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y) & 0xFF));
    return image;
}

// The path the placement took before: the whole stretched picture, then a blit inside the clip.
QImage Blitted(const QImage& source, const ChartPlacement& placement, const QRect& target, const QRegion& clip,
               QImage::Format format)
{
    // Size and background must equal those of the layer in the test, since whole images are
    // compared and pixels outside the clip count too.
    QImage layer(200, 150, format);
    layer.fill(qRgb(1, 2, 3));
    const QImage placed = PlacedStretch(source, QPoint(4, 3), placement, target);
    DeviceContext dc(&layer);
    const Region region(clip);
    dc.SelectClipRegion(&region);
    dc.BitBlt(target.left(), target.top(), target.width(), target.height(), placed, 0, 0);
    return layer;
}

} // namespace

TEST(ChartPlacement, StretchIntoTheLayerIsTheBlitOfTheStretchedPictureInsideTheClip)
{
    const QImage source = Source();
    ChartPlacement placement;
    placement.OffsetX = -3.4;
    placement.OffsetY = 7.9;
    placement.ScaleX = 1.37;
    placement.ScaleY = 1.21;
    const QRect target(20, 15, 120, 70);
    struct Case {
        const char* what;
        QRegion clip;
        QImage::Format format;
    };
    const QRegion window(0, 0, 200, 150);
    // Two holes that overlap the target, which covers x 20 to 139 and y 15 to 84. One takes its
    // top left corner, the other x 100 to 129 from y 60 to its bottom edge, so rows are cut into
    // several spans.
    const QRegion beside = window.subtracted(QRegion(0, 0, 60, 40)).subtracted(QRegion(100, 60, 30, 80));
    const Case cases[] = {
        {"no clip", window, QImage::Format_RGB32},
        {"charts drawn before left out", beside, QImage::Format_RGB32},
        {"premultiplied layer", beside, QImage::Format_ARGB32_Premultiplied},
        {"clip apart from the target", QRegion(150, 100, 20, 20), QImage::Format_RGB32},
    };
    for (const Case& c : cases) {
        QImage layer(200, 150, c.format);
        layer.fill(qRgb(1, 2, 3));
        // True is expected for the clip apart from the target too: having nothing to draw is not a
        // refusal.
        ASSERT_TRUE(PlacedStretchInto(source, QPoint(4, 3), placement, target, layer, c.clip, QPoint(0, 0))) << c.what;
        EXPECT_EQ(layer, Blitted(source, placement, target, c.clip, c.format)) << c.what;
    }
}

TEST(ChartPlacement, StretchIntoALayerItCannotWriteLeavesItAsItWas)
{
    const QImage source = Source();
    const ChartPlacement placement;
    QImage indexed(200, 150, QImage::Format_Indexed8);
    indexed.setColorCount(1);
    indexed.fill(0);
    // QImage shares its pixels until one copy is written through its own interface, so this keeps
    // the old content.
    const QImage before = indexed;
    EXPECT_FALSE(PlacedStretchInto(source, QPoint(0, 0), placement, QRect(10, 10, 50, 50), indexed,
                                   QRegion(0, 0, 200, 150), QPoint(0, 0)));
    EXPECT_EQ(indexed, before);

    // The target runs from 10 to 59 on both axes and the clip lets all of it through, so only the
    // 40 pixel layer stands in the way. The refusal has to come before the first pixel is written.
    QImage small(40, 40, QImage::Format_RGB32);
    small.fill(qRgb(9, 9, 9));
    const QImage smallBefore = small;
    EXPECT_FALSE(PlacedStretchInto(source, QPoint(0, 0), placement, QRect(10, 10, 50, 50), small,
                                   QRegion(0, 0, 200, 150), QPoint(0, 0)));
    EXPECT_EQ(small, smallBefore);
}
