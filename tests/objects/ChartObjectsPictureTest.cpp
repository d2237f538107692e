// The chart objects drawn over a chart colour, against committed pictures.
#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Mark.h"
#include "objects/Notice.h"
#include "objects/Zone.h"
#include "platform/DeviceContext.h"

#include "ObjectsFixture.h"
#include "PictureCheck.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A square ring about a screen centre, as zone vertices at 2 pixels a degree
// (x from the longitude, y from the latitude, downwards).
std::vector<GeoPoint> Square(double cx, double cy, double half)
{
    // Halving here is undone by the doubling in Screen: x 55 becomes longitude 27.5 and comes back
    // as 55.
    const auto at = [](double x, double y) { return GeoPoint(y / 2, x / 2); };
    return {at(cx - half, cy - half), at(cx - half, cy + half), at(cx + half, cy + half), at(cx + half, cy - half)};
}

// An 80 pixel square with two 20 pixel holes, up left and down right of the centre. For centre 55,
// 60 the outline spans x 15 to 95 and the holes x 30 to 50 and 60 to 80, so they touch neither
// each other nor the edge. The colour 0x0000ff has red in its low byte: the solid zone is read
// back as qRgb(255, 0, 0).
std::unique_ptr<Zone> HoledZone(double cx, double cy)
{
    auto zone = std::make_unique<Zone>(Zone::KindPolygon, QString(), Square(cx, cy, 40), 0x0000ff, 0, 2, true, false,
                                       false, 128, false, false, false);
    // AddHole comes before the points of its hole; the second call starts a separate one.
    zone->AddHole();
    for (const GeoPoint& p : Square(cx - 15, cy - 15, 10))
        zone->AddPoint(p.Lat.Degrees(), p.Lon.Degrees());
    zone->AddHole();
    for (const GeoPoint& p : Square(cx + 15, cy + 15, 10))
        zone->AddPoint(p.Lat.Degrees(), p.Lon.Degrees());
    return zone;
}

// Vertices as screen points: longitude is x, latitude is y (downwards).
std::vector<QPoint> Screen(const Zone& zone)
{
    // Rounded, not truncated: a product of 29.9999 must give pixel 30, not 29.
    std::vector<QPoint> points;
    for (int i = 0; i < zone.VertexCount(); ++i)
        points.emplace_back(static_cast<int>(std::lround(zone.GetVertex(i)->Lon.Degrees() * 2)),
                            static_cast<int>(std::lround(zone.GetVertex(i)->Lat.Degrees() * 2)));
    return points;
}

} // namespace

TEST(ChartObjectsPicture, ZonesHatchedTransparentSolidAndCircle)
{
    DefaultObjectSettings settings;
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(qRgb(200, 230, 180)); // a land colour of the charts
    {
        // The inner block destroys the device context before the image is read back and compared.
        DeviceContext dc(&image);
        // Centres lie 90 pixels apart and each zone is 80 wide, which leaves 10 pixels of plain
        // background between neighbours.
        auto hatched = HoledZone(55, 60);
        hatched->hatch = true;
        auto transparent = HoledZone(145, 60);
        transparent->transparent = true;
        auto solid = HoledZone(235, 60);
        solid->solid = true;
        for (Zone* z : {hatched.get(), transparent.get(), solid.get()}) {
            const auto points = Screen(*z);
            EXPECT_TRUE(z->DrawShape(dc, points.data(), static_cast<int>(points.size()), 0, 0, 399, 119));
        }
        // The circle's screen points are written out by hand: at the 2 pixels a degree of Screen,
        // longitude 330 would fall at x 660, outside the picture. The two points are 40 minutes of
        // latitude apart, and 60 - 20 = 40 pixels on the screen.
        const std::vector<GeoPoint> circlePoints{GeoPoint(60, 330), GeoPoint(60 + 40.0 / 60.0, 330)};
        Zone circle(Zone::KindCircle, QString(), circlePoints, 0x00a000, 1, 1, true, true, false, 128, false, false,
                    false);
        const QPoint c[] = {{330, 60}, {330, 20}};
        EXPECT_TRUE(circle.DrawShape(dc, c, 2, 0, 0, 399, 119));
    }
    // The solid zone's upper hole covers x 210 to 230 and y 35 to 55, so this pixel lies just
    // below it, on the fill.
    EXPECT_EQ(image.pixel(215, 60), qRgb(255, 0, 0)) << "solid fill";
    // The middle of that hole: 235 - 15 = 220 and 60 - 15 = 45. The land colour must come through
    // unchanged.
    EXPECT_EQ(image.pixel(220, 45), qRgb(200, 230, 180)) << "a hole of the solid zone";
    EXPECT_TRUE(testsupport::SamePicture(image, QStringLiteral("objects_zones"), 8, 40));
}

TEST(ChartObjectsPicture, TextsMarksNoticesAndAnEstimatedPosition)
{
    DefaultObjectSettings settings;
    QImage image(480, 240, QImage::Format_RGB32);
    image.fill(qRgb(200, 230, 180));
    {
        DeviceContext dc(&image);
        // The objects get dummy positions near 0, 0; the pixel positions handed to the draw calls
        // spread them over the picture.
        const QPoint anchors[] = {{60, 50}, {180, 50}, {300, 50}, {420, 50}};
        // Alignments count from 1, the anchors from 0. Odd alignments are drawn level and even
        // ones turned by 90 degrees; only alignment 3 gets a label box.
        for (int a = 1; a <= 4; ++a) {
            Anota text(QStringLiteral("Ilha %1").arg(a), 0, 0);
            text.fontHeight = -13;
            text.SetAlignment(a);
            text.SetAngle(a % 2 ? 0 : 90);
            text.SetEtiquette(a == 3);
            const QPoint at = anchors[a - 1];
            text.DrawShape(dc, &at, 1, 0, 0, 479, 239);
        }
        Anota arrow(QStringLiteral("seta"), 0, 0);
        arrow.fontHeight = -13;
        arrow.SetPoint(0, 1, 1);
        arrow.SetHasArrow(true);
        // With an arrow the text is drawn from two screen points, so the count passed is 2 instead
        // of 1.
        const QPoint both[] = {{40, 130}, {100, 170}};
        arrow.DrawShape(dc, both, 2, 0, 0, 479, 239);

        // Bearing and rotation are each varied alone, 90 and 30 degrees, beside a mark with
        // neither, so a mix-up of the two shows in the picture.
        for (const auto& [x, bearing, rotation] : {std::tuple{160, 0.0, 0.0}, {200, 90.0, 0.0}, {240, 0.0, 30.0}}) {
            PMark mark(QStringLiteral("m"), 0, 0, bearing, 0);
            mark.DrawSymbol(dc, x, 120, 0, 0, 479, 239, 0, rotation);
        }
        Notice standard(Notice::TypeStandard, {GeoPoint(0, 0)}, QStringLiteral("S1/2026"), QString(), 0, 0);
        const QPoint s(320, 130);
        standard.DrawShape(dc, &s, 1, 0, 0, 479, 239);
        Notice cancel(Notice::TypeCancellation, {GeoPoint(0, 0)}, QStringLiteral("C2"), QString(), 0, 0);
        const QPoint cc(380, 130);
        cancel.DrawShape(dc, &cc, 1, 0, 0, 479, 239);
        Notice area(Notice::TypeArea, {GeoPoint(0, 0), GeoPoint(0, 1), GeoPoint(1, 1)}, QStringLiteral("A3"),
                    QString(), 0, 0);
        // One screen point for each of the area notice's three vertices; the other two notices
        // have a single position and pass one.
        const QPoint tri[] = {{300, 170}, {360, 230}, {240, 230}};
        area.DrawShape(dc, tri, 3, 0, 0, 479, 239);
        EstimatedPosition epo(0, 0, 10, 5);
        // A fixed time keeps the picture the same on each run.
        epo.SetTime(DateTimeToDays(QDateTime(QDate(2026, 12, 12), QTime(14, 5))));
        epo.DrawSymbol(dc, 420, 190, 0, 0, 479, 239, 0, 0);
    }
    EXPECT_TRUE(testsupport::SamePicture(image, QStringLiteral("objects_texts_marks"), 8, 60));
}

// Each alignment plain, on its label box and with an arrow to its anchor, at
// 0 and at 90 degrees; the cross marks the point the text is placed by.
TEST(ChartObjectsPicture, TextsInFourAlignmentsPlainBoxedAndWithArrow)
{
    DefaultObjectSettings settings;
    QImage image(520, 560, QImage::Format_RGB32);
    image.fill(qRgb(200, 230, 180));
    // Each pair of rows shows one style at 0 and then at 90 degrees.
    const struct {
        int y;
        int angle;
        bool box;
        bool arrow;
    } rows[] = {{30, 0, false, false}, {120, 90, false, false}, {210, 0, true, false},
                {300, 90, true, false}, {385, 0, false, true},   {480, 90, false, true}};
    {
        DeviceContext dc(&image);
        for (const auto& row : rows) {
            for (int a = 1; a <= 4; ++a) {
                Anota text(QStringLiteral("Ilha %1").arg(a), 0, 0);
                text.fontHeight = -13;
                text.SetAlignment(a);
                text.SetAngle(row.angle);
                text.SetEtiquette(row.box);
                text.SetMark(true);
                // Columns at x 65, 195, 325 and 455, all within the 520 pixel width.
                const QPoint at(65 + 130 * (a - 1), row.y);
                if (row.arrow) {
                    text.SetPoint(1, 1, 1);
                    text.SetHasArrow(true);
                    // The second point lies 40 right and 30 down; even from the last text, at 455,
                    // 480, it stays inside the picture at 495, 510.
                    const QPoint both[] = {at, at + QPoint(40, 30)};
                    EXPECT_TRUE(text.DrawShape(dc, both, 2, 0, 0, 519, 559));
                } else {
                    EXPECT_TRUE(text.DrawShape(dc, &at, 1, 0, 0, 519, 559));
                }
            }
        }
    }
    // a boxed text paints its label white
    int white = 0;
    // Row 210 is the anchor height of the level boxed texts. The background is not white, so white
    // pixels here come from what was drawn; a count over the whole row avoids relying on where
    // each alignment puts its box.
    for (int x = 0; x < 520; ++x)
        white += image.pixel(x, 210) == qRgb(255, 255, 255);
    EXPECT_GT(white, 40);
    EXPECT_TRUE(testsupport::SamePicture(image, QStringLiteral("objects_texts_alignments"), 8, 80));
}

#include "objects/Icone.h"

#include <QPainter>
#include <QTemporaryDir>

// A buoy picture on black, its mask white around it, drawn at three zooms
// over sea and land; beside it the same picture without a mask (its black
// square shows) and an icon without a picture (a red cross).
TEST(ChartObjectsPicture, MaskedIconsAtThreeZooms)
{
    DefaultObjectSettings settings;
    // The directory is deleted with this object at the end of the test, after the last icon is
    // drawn.
    QTemporaryDir dir;
    QImage picture(32, 32, QImage::Format_RGB888);
    picture.fill(Qt::black);
    QImage mask(32, 32, QImage::Format_RGB888);
    mask.fill(Qt::white);
    {
        // Both images get the same shapes: the mask is black where the picture has colour and
        // stays white where the background must show. The painters end with this block, before the
        // images are saved.
        const QPolygon cone({{16, 2}, {26, 20}, {6, 20}});
        QPainter p(&picture);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 0, 0));
        p.drawPolygon(cone);
        p.setBrush(QColor(0, 160, 0));
        p.drawRect(8, 21, 16, 9);
        QPainter m(&mask);
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::black);
        m.drawPolygon(cone);
        m.drawRect(8, 21, 16, 9);
    }
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("Boia.bmp")), "BMP"));
    // The format is named because Qt could not tell it from the suffix msk. Icons are given only
    // the path of the bmp; the mask shares its base name, while Solta has no such partner.
    ASSERT_TRUE(mask.save(dir.filePath(QStringLiteral("Boia.msk")), "BMP"));
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("Solta.bmp")), "BMP"));

    QImage image(440, 120, QImage::Format_RGB32);
    image.fill(qRgb(181, 213, 234)); // sea
    // The land starts at y 60, the height at which the icons are placed, so each one straddles
    // both colours.
    for (int y = 60; y < 120; ++y)
        for (int x = 0; x < 440; ++x)
            image.setPixel(x, y, qRgb(200, 230, 180)); // land
    {
        DeviceContext dc(&image);
        // The 32 pixel picture becomes 32, 64 and 16 pixels wide at these zooms.
        for (const auto& [x, zoom] : {std::pair{50, 100}, std::pair{140, 200}, std::pair{230, 50}}) {
            Icone icon(0, 0);
            icon.SetBitmapPath(dir.filePath(QStringLiteral("Boia.bmp")));
            icon.SetZoomPercent(zoom);
            EXPECT_TRUE(icon.DrawSymbol(dc, x, 60, 0, 0, 439, 119, 0, 0));
        }
        Icone unmasked(0, 0);
        unmasked.SetBitmapPath(dir.filePath(QStringLiteral("Solta.bmp")));
        unmasked.SetZoomPercent(100);
        EXPECT_TRUE(unmasked.DrawSymbol(dc, 320, 60, 0, 0, 439, 119, 0, 0));
        Icone bare(0, 0);
        // Drawing must report success even though no picture was set.
        EXPECT_TRUE(bare.DrawSymbol(dc, 400, 60, 0, 0, 439, 119, 0, 0));
    }
    // At zoom 100 the picture's corner is at 50 - 16 = 34 and 60 - 16 = 44, so this is its pixel
    // 2, 2: black in the picture, white in the mask.
    EXPECT_EQ(image.pixel(36, 46), qRgb(181, 213, 234)) << "the sea shows around the masked buoy";
    EXPECT_EQ(image.pixel(36, 74), qRgb(200, 230, 180)) << "and the land";
    // The same picture pixel 2, 2, now from a corner at 320 - 16 = 304.
    EXPECT_EQ(image.pixel(306, 46), qRgb(0, 0, 0)) << "no mask: the picture's black square";
    EXPECT_TRUE(testsupport::SamePicture(image, QStringLiteral("objects_icons"), 8, 40));
}
