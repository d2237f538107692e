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
    const auto at = [](double x, double y) { return GeoPoint(y / 2, x / 2); };
    return {at(cx - half, cy - half), at(cx - half, cy + half), at(cx + half, cy + half), at(cx + half, cy - half)};
}

std::unique_ptr<Zone> HoledZone(double cx, double cy)
{
    auto zone = std::make_unique<Zone>(Zone::KindPolygon, QString(), Square(cx, cy, 40), 0x0000ff, 0, 2, true, false,
                                       false, 128, false, false, false);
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
        DeviceContext dc(&image);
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
        const std::vector<GeoPoint> circlePoints{GeoPoint(60, 330), GeoPoint(60 + 40.0 / 60.0, 330)};
        Zone circle(Zone::KindCircle, QString(), circlePoints, 0x00a000, 1, 1, true, true, false, 128, false, false,
                    false);
        const QPoint c[] = {{330, 60}, {330, 20}};
        EXPECT_TRUE(circle.DrawShape(dc, c, 2, 0, 0, 399, 119));
    }
    EXPECT_EQ(image.pixel(215, 60), qRgb(255, 0, 0)) << "solid fill";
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
        const QPoint anchors[] = {{60, 50}, {180, 50}, {300, 50}, {420, 50}};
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
        const QPoint both[] = {{40, 130}, {100, 170}};
        arrow.DrawShape(dc, both, 2, 0, 0, 479, 239);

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
        const QPoint tri[] = {{300, 170}, {360, 230}, {240, 230}};
        area.DrawShape(dc, tri, 3, 0, 0, 479, 239);
        EstimatedPosition epo(0, 0, 10, 5);
        epo.SetTime(DateTimeToDays(QDateTime(QDate(2026, 12, 12), QTime(14, 5))));
        epo.DrawSymbol(dc, 420, 190, 0, 0, 479, 239, 0, 0);
    }
    EXPECT_TRUE(testsupport::SamePicture(image, QStringLiteral("objects_texts_marks"), 8, 60));
}
