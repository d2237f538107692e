/*
 * Turns a cell's features into painted pixels with the help of a viewport, which converts between
 * positions and picture pixels, and a colour lookup by scheme and role. The drawing asks the
 * viewport for its bounds and scale to drop features that lie outside the picture or are not meant
 * for that scale, then walks the feature list once per layer, so that what is painted later covers
 * what came before. Points reach the painter as finished pixels, since no transform is set on it
 * here. A viewport does not change after construction, and the colour table is filled on first use
 * and then only read.
 */
#include "vector/S57portrayal.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <ogr_geometry.h>

#include "config/NightColours.h"
#include "geo/Mercator.h"
#include "platform/Contrast.h"
#include "platform/Numbers.h"
#include "vector/S57cell.h"

namespace {

// Day colours; the other schemes are this table dimmed and tinted, the ink
// of the dark schemes lightened (SchemeColourOf).
constexpr QRgb DayColours[] = {
    qRgb(201, 185, 122),   // land
    qRgb(82, 90, 92),      // coastline
    qRgb(131, 178, 149),   // intertidal
    qRgb(115, 182, 239),   // very shallow
    qRgb(152, 197, 242),   // medium shallow
    qRgb(186, 213, 225),   // medium deep
    qRgb(212, 234, 238),   // deep
    qRgb(125, 137, 140),   // contour
    qRgb(82, 90, 92),      // safety contour
    qRgb(125, 137, 140),   // deep sounding
    qRgb(7, 7, 7),         // shallow sounding
    qRgb(7, 7, 7),         // danger
    qRgb(197, 69, 195),    // light
    qRgb(163, 180, 183),   // aid
    qRgb(7, 7, 7),         // text
    qRgb(125, 137, 140),   // grid
    qRgb(125, 137, 140),   // overscale hatch
    qRgb(163, 180, 183),   // no data
};
// DayColours is indexed by the numeric value of S57Colour, so a new colour needs its row at the
// same place in both lists. This check catches a missing row but not two rows in the wrong order.
static_assert(sizeof(DayColours) / sizeof(DayColours[0]) == static_cast<int>(S57Colour::Count));

bool Hidden(const S57Portrayal& p, const std::string& cls)
{
    // The comparison is exact, case included, and an empty list hides nothing.
    return std::find(p.Hidden.begin(), p.Hidden.end(), cls) != p.Hidden.end();
}

// OGR keeps longitude in x and latitude in y, while ToPixel takes latitude first, hence the
// swapped arguments. A ring of fewer than two points adds nothing to the path.
void AddRing(QPainterPath& path, const OGRLinearRing& ring, const S57Viewport& v)
{
    const int n = ring.getNumPoints();
    if (n < 2)
        return;
    QPolygonF polygon;
    polygon.reserve(n);
    for (int i = 0; i < n; ++i)
        polygon << v.ToPixel(ring.getY(i), ring.getX(i));
    path.addPolygon(polygon);
    path.closeSubpath();
}

// Outer and inner rings go into one path, and the odd-even rule leaves the inner ones unpainted as
// holes, whichever way the rings wind. A geometry that is neither a polygon nor a multipolygon
// gives an empty path, which paints nothing.
QPainterPath AreaPath(const OGRGeometry& g, const S57Viewport& v)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const auto addPolygon = [&](const OGRPolygon& p) {
        for (const OGRLinearRing* ring : p)
            AddRing(path, *ring, v);
    };
    if (const auto* p = dynamic_cast<const OGRPolygon*>(&g))
        addPolygon(*p);
    else if (const auto* mp = dynamic_cast<const OGRMultiPolygon*>(&g))
        for (const OGRPolygon* p : *mp)
            addPolygon(*p);
    return path;
}

// Each part of a multi-line is drawn as a polyline of its own, so no stroke joins the end of one
// part to the start of the next. Other geometry types draw nothing.
void DrawLines(QPainter& painter, const OGRGeometry& g, const S57Viewport& v)
{
    const auto line = [&](const OGRLineString& l) {
        QPolygonF polyline;
        for (int i = 0; i < l.getNumPoints(); ++i)
            polyline << v.ToPixel(l.getY(i), l.getX(i));
        painter.drawPolyline(polyline);
    };
    if (const auto* l = dynamic_cast<const OGRLineString*>(&g))
        line(*l);
    else if (const auto* ml = dynamic_cast<const OGRMultiLineString*>(&g))
        for (const OGRLineString* l : *ml)
            line(*l);
}

QColor Colour(const S57Portrayal& p, S57Colour c) { return S57SchemeColour(p.Scheme, c); }

} // namespace

S57Viewport::S57Viewport(int width, int height, double latitude, double longitude, double rangeNm,
                         double rotation, int screenHeightMm, int screenPixelHeight)
    : width_(width), height_(height)
{
    // A minute of latitude is a nautical mile, so range / 60 is the half height in degrees:
    // latitude 50 with a range of 6 gives edges at 50.1 and 49.9. The limits of 89.9 keep the
    // edges away from the poles, where Mercator runs to infinity.
    const double top = LatToMercatorY(std::min(latitude + rangeNm / 60, 89.9));
    const double bottom = LatToMercatorY(std::max(latitude - rangeNm / 60, -89.9));
    lon0_ = LonToMercatorX(longitude);
    y0_ = top;
    // One factor serves both axes, which keeps shapes true. Where the edges coincide, as with a
    // range of zero, the fallback of 1 avoids a division by zero here and in ToGeo.
    pixelsPerUnit_ = top > bottom ? height / (top - bottom) : 1;
    // turning the picture anticlockwise brings the rotation's bearing up
    cos_ = std::cos(-rotation * M_PI / 180);
    // With a rotation of 90 the cosine is 0 and the sine -1, so a point 10 pixels east of the
    // centre lands 10 pixels above it: bearing 090 points up.
    sin_ = std::sin(-rotation * M_PI / 180);
    const double mm = screenHeightMm > 0 ? screenHeightMm : 240;
    const int px = screenPixelHeight > 0 ? screenPixelHeight : 1080;
    const double pictureMetres = height * mm / px / 1000;
    // A picture 1080 pixels high on a screen of 1080 pixels and 240 mm stands 0.24 m tall. With a
    // range of 6 it shows 2 * 6 * 1852 = 22224 m of ground, a scale of 1:92600.
    scale_ = pictureMetres > 0 ? 2 * rangeNm * 1852 / pictureMetres : 0;
}

QPointF S57Viewport::ToPixel(double latitude, double longitude) const
{
    // Both offsets are taken from the picture's centre before the turn, because the rotation is
    // about that point. lon0_ already belongs to the centre, but y0_ belongs to the top row, so
    // half the height is taken off.
    const double dx = (LonToMercatorX(longitude) - lon0_) * pixelsPerUnit_;
    const double dy = (y0_ - LatToMercatorY(latitude)) * pixelsPerUnit_ - height_ / 2.0;
    return {width_ / 2.0 + dx * cos_ - dy * sin_, height_ / 2.0 + dx * sin_ + dy * cos_};
}

// Undoes ToPixel step by step: first the turn, by the same matrix with the sign of the sine
// swapped, then the shift and the scaling. A change to one of the two methods needs its
// counterpart in the other, or Bounds and the culling that rests on it drift away from what is
// painted.
void S57Viewport::ToGeo(QPointF pixel, double& latitude, double& longitude) const
{
    const double rx = pixel.x() - width_ / 2.0, ry = pixel.y() - height_ / 2.0;
    const double dx = rx * cos_ + ry * sin_;
    const double dy = -rx * sin_ + ry * cos_;
    longitude = MercatorXToLon(lon0_ + dx / pixelsPerUnit_);
    latitude = MercatorYToLat(y0_ - (dy + height_ / 2.0) / pixelsPerUnit_);
}

void S57Viewport::Bounds(double& south, double& west, double& north, double& east) const
{
    south = west = 1e9;
    north = east = -1e9;
    const QPointF corners[] = {{0, 0}, {double(width_), 0}, {0, double(height_)},
                               {double(width_), double(height_)}};
    // Mercator x and y are linear in the pixel position, and longitude and latitude rise steadily
    // with them, so the extremes over the picture fall on its corners at any rotation. On a turned
    // picture the box also takes in ground outside the window.
    for (const QPointF& c : corners) {
        double lat, lon;
        ToGeo(c, lat, lon);
        south = std::min(south, lat);
        north = std::max(north, lat);
        west = std::min(west, lon);
        east = std::max(east, lon);
    }
}

int S57ScreenPixelHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int h = screen ? screen->size().height() : 0;
    return h > 0 ? h : 1080;
}

int S57UsageBandForScale(double scale)
{
    // The limits belong to the less detailed band: 90000 gives 4 and 89999 gives 8. A scale of 0,
    // which the viewport reports for a picture without height, falls through to 32. The values
    // grow with detail, so bands can be compared as numbers.
    if (scale >= 1500000)
        return 1;
    if (scale >= 350000)
        return 2;
    if (scale >= 90000)
        return 4;
    if (scale >= 22000)
        return 8;
    if (scale >= 4000)
        return 16;
    return 32;
}

namespace {

QColor ScaledColour(int scheme, QRgb dayColour)
{
    const QColor day = QColor::fromRgb(dayColour);
    switch (scheme) {
    case 1: return day.lighter(112);
    case 2: return day.darker(130);
    // Dusk holds back blue less than red and green, night more: the day's land of 201, 185, 122
    // becomes 90, 83, 67 at dusk and 36, 27, 15 at night.
    case 3: return QColor(day.red() * 45 / 100, day.green() * 45 / 100, day.blue() * 55 / 100);
    case 4: return QColor(day.red() * 18 / 100, day.green() * 15 / 100, day.blue() * 13 / 100);
    default: return day;
    }
}

// The contrast the lines, symbols and text a navigator reads need against
// every area; 0 for the rest (areas, the contour web, grid and hatch).
double InkContrast(S57Colour colour)
{
    switch (colour) {
    case S57Colour::SoundingShallow:
    case S57Colour::Danger:
    case S57Colour::Text: return 4.5;
    case S57Colour::Coast:
    case S57Colour::SafetyContour:
    case S57Colour::Sounding:
    case S57Colour::Light:
    case S57Colour::Aid: return 3.5;
    default: return 0;
    }
}

// These are the backgrounds SchemeColourOf measures an ink against. An area colour missing here
// would be left out of the contrast calculation.
constexpr S57Colour kAreas[] = {S57Colour::Land, S57Colour::DepthIntertidal, S57Colour::DepthVeryShallow,
                                S57Colour::DepthMediumShallow, S57Colour::DepthMediumDeep, S57Colour::DepthDeep,
                                S57Colour::NoData};

// Dusk and night dim the day colours, and the day's dark ink would vanish on
// the dimmed sea: where a light ink of the ink's hue, no brighter than the
// screen's night level allows, stands out better than the dimmed dark ink,
// the ink turns light, as far as its contrast asks.
QColor SchemeColourOf(int scheme, S57Colour colour)
{
    const QRgb day = DayColours[static_cast<int>(colour)];
    const QColor scaled = ScaledColour(scheme, day);
    const double contrast = InkContrast(colour);
    // The three day schemes, and colours without a contrast demand, keep their plain scaled value.
    if (scheme < 3 || contrast == 0)
        return scaled;
    double darkest = 1, brightest = 0;
    // The areas are measured as they look in this scheme, after dimming, since that is what lies
    // under the ink.
    for (S57Colour area : kAreas) {
        const double l = RelativeLuminance(ScaledColour(scheme, DayColours[static_cast<int>(area)]));
        darkest = std::min(darkest, l);
        brightest = std::max(brightest, l);
    }
    const double cap = RelativeLuminance(NightInk(scheme - 1));
    // A light ink is hardest to see on the brightest area, so the luminance it needs is worked out
    // from that one. The cap wins when the two conflict, and the ink then stays below the contrast
    // asked for.
    const double light = std::min(cap, LuminanceForContrast(brightest, contrast));
    // Each ratio is the worst case for its ink: light ink on the brightest area, dark ink on the
    // darkest. An area luminance of 0.05 under an ink of 0.30 gives 0.35 / 0.10 = 3.5. On a tie
    // the dimmed day colour stays.
    const double lightRatio = (light + 0.05) / (brightest + 0.05);
    const double darkRatio = (darkest + 0.05) / (RelativeLuminance(scaled) + 0.05);
    return lightRatio > darkRatio ? ColourAtLuminance(QColor::fromRgb(day), light) : scaled;
}

}  // namespace

QColor S57SchemeColour(int scheme, S57Colour colour)
{
    constexpr int kColours = static_cast<int>(S57Colour::Count);
    using Table = std::array<std::array<QRgb, kColours>, 5>;
    // The contrast search runs once for each scheme and colour, at the first call; later calls are
    // a lookup.
    static const Table table = [] {
        Table t {};
        for (int s = 0; s < 5; ++s)
            for (int c = 0; c < kColours; ++c)
                t[s][c] = SchemeColourOf(s, static_cast<S57Colour>(c)).rgb();
        return t;
    }();
    // Out-of-range arguments are clamped rather than refused: a scheme of 7 reads the night row,
    // and Count reads the last colour, NoData.
    const int i = std::clamp(static_cast<int>(colour), 0, kColours - 1);
    return QColor::fromRgb(table[static_cast<std::size_t>(std::clamp(scheme, 0, 4))][static_cast<std::size_t>(i)]);
}

S57Colour S57DepthAreaColour(double drval1, double drval2, const S57Portrayal& p)
{
    const double d1 = std::isnan(drval1) ? -1 : drval1;
    // With both limits missing the range becomes -1 to -0.99, which the next test shades as
    // intertidal.
    const double d2 = std::isnan(drval2) ? d1 + 0.01 : drval2;
    if (d1 < 0 && d2 <= 0)
        return S57Colour::DepthIntertidal;
    // Two shades split at the safety contour alone: with it at 10, an area of 5 to 10 is very
    // shallow and one of 10 to 20 is deep.
    if (p.TwoShades)
        return d1 >= p.SafetyContour && d2 > p.SafetyContour ? S57Colour::DepthDeep
                                                             : S57Colour::DepthVeryShallow;
    // The tests run from shallow to deep and the last that holds wins, which relies on the three
    // contours rising in that order. With 2, 10 and 30, an area of 5 to 10 is medium shallow and
    // one of 10 to 20 medium deep. An area of 10 to 10 stays medium shallow, because its upper
    // limit must lie beyond the contour.
    S57Colour c = S57Colour::DepthVeryShallow;
    if (d1 >= p.ShallowContour && d2 > p.ShallowContour)
        c = S57Colour::DepthMediumShallow;
    if (d1 >= p.SafetyContour && d2 > p.SafetyContour)
        c = S57Colour::DepthMediumDeep;
    if (d1 >= p.DeepContour && d2 > p.DeepContour)
        c = S57Colour::DepthDeep;
    return c;
}

// Paints one cell over whatever the painter already holds, so a caller with several cells decides
// by its order which one ends on top. Pen, brush, font and hints are put back at the end.
void S57DrawFeatures(QPainter& painter, const S57Viewport& v, const S57Cell& cell,
                     const S57Portrayal& p)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    double south, west, north, east;
    v.Bounds(south, west, north, east);
    // The geometry test comes first because the passes below dereference it. A feature with a
    // Scamin of 50000 shows at 1:40000 and is gone at 1:60000; zero or less sets no limit.
    const auto visible = [&](const S57Feature& f) {
        return f.Geometry && !Hidden(p, f.Class) && f.Box.MaxY >= south && f.Box.MinY <= north
               && f.Box.MaxX >= west && f.Box.MinX <= east
               && (f.Scamin <= 0 || v.Scale() <= f.Scamin);
    };
    // areas: depth shades, then land over them
    painter.setPen(Qt::NoPen);
    for (const S57Feature& f : cell.Features) {
        if ((f.Class == "DEPARE" || f.Class == "DRGARE") && visible(f)) {
            painter.setBrush(Colour(p, S57DepthAreaColour(f.Drval1, f.Drval2, p)));
            painter.drawPath(AreaPath(*f.Geometry, v));
        }
    }
    painter.setBrush(Colour(p, S57Colour::Land));
    for (const S57Feature& f : cell.Features)
        if (f.Class == "LNDARE" && visible(f))
            painter.drawPath(AreaPath(*f.Geometry, v));
    // lines: contours (the safety contour bold), then the coastline
    painter.setBrush(Qt::NoBrush);
    // Contours and coast share one pass in the cell's own feature order.
    for (const S57Feature& f : cell.Features) {
        if (!visible(f))
            continue;
        if (f.Class == "DEPCNT") {
            // The match is exact: with a safety contour of 10, a contour of value 10 is drawn bold
            // and one of 10.1 is not.
            const bool safety = !std::isnan(f.Valdco) && f.Valdco == p.SafetyContour;
            painter.setPen(QPen(Colour(p, safety ? S57Colour::SafetyContour : S57Colour::Contour),
                                safety ? 2 : 1));
            DrawLines(painter, *f.Geometry, v);
        } else if (f.Class == "COALNE" || f.Class == "SLCONS") {
            painter.setPen(QPen(Colour(p, S57Colour::Coast), 1));
            DrawLines(painter, *f.Geometry, v);
        }
    }
    // soundings and point symbols
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    for (const S57Feature& f : cell.Features) {
        if (!visible(f))
            continue;
        if (f.Class == "SOUNDG") {
            // A sounding feature holds many points, each with its depth in z, so the ink is chosen
            // point by point.
            const auto* many = dynamic_cast<const OGRMultiPoint*>(f.Geometry.get());
            if (!many)
                continue;
            for (const OGRPoint* s : *many) {
                const QPointF at = v.ToPixel(s->getY(), s->getX());
                // A depth equal to the safety contour counts as deep.
                const bool shallow = s->getZ() < p.SafetyContour;
                painter.setPen(Colour(p, shallow ? S57Colour::SoundingShallow : S57Colour::Sounding));
                painter.drawText(at, DisplayDecimalText(s->getZ(), s->getZ() < 31 ? 1 : 0));
            }
            continue;
        }
        const auto* point = dynamic_cast<const OGRPoint*>(f.Geometry.get());
        if (!point)
            continue;
        const QPointF at = v.ToPixel(point->getY(), point->getX());
        if (f.Class == "LIGHTS") {
            painter.setPen(QPen(Colour(p, S57Colour::Light), 2));
            painter.drawEllipse(at, 3, 3);
        } else if (f.Class == "OBSTRN" || f.Class == "WRECKS" || f.Class == "UWTROC") {
            painter.setPen(QPen(Colour(p, S57Colour::Danger), 1));
            painter.drawLine(at + QPointF(-3, -3), at + QPointF(3, 3));
            painter.drawLine(at + QPointF(-3, 3), at + QPointF(3, -3));
        } else if (f.Class.rfind("BOY", 0) == 0 || f.Class.rfind("BCN", 0) == 0) {
            painter.setPen(QPen(Colour(p, S57Colour::Text), 1));
            painter.setBrush(Colour(p, S57Colour::Aid));
            painter.drawEllipse(at, 3, 3);
            // Without this reset the circle of a following light would be filled with the buoy
            // colour.
            painter.setBrush(Qt::NoBrush);
        } else {
            // Skipping here also skips the name, so text appears only beside the symbols drawn
            // above.
            continue;
        }
        if (p.ShowText && !f.Objnam.empty()) {
            painter.setPen(Colour(p, S57Colour::Text));
            painter.drawText(at + QPointF(5, -3), QString::fromStdString(f.Objnam));
        }
    }
    // zoomed in past twice the cell's compilation scale: its coverage hatched
    const int compiled = cell.Header.CompilationScale;
    // A cell compiled at 1:50000 is hatched once the view is more detailed than 1:25000. A cell
    // without a compilation scale is left alone. The loop bypasses the visibility test, so neither
    // the class filter nor Scamin can switch the hatch off.
    if (p.Overscale && compiled > 0 && v.Scale() * 2 < compiled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(Colour(p, S57Colour::Hatch), Qt::BDiagPattern));
        for (const S57Feature& f : cell.Features)
            if (f.Class == "M_COVR" && f.Catcov == 1 && f.Geometry)
                painter.drawPath(AreaPath(*f.Geometry, v));
    }
    painter.restore();
}

void S57DrawGrid(QPainter& painter, const S57Viewport& v, const S57Portrayal& p)
{
    double south, west, north, east;
    v.Bounds(south, west, north, east);
    // The floor keeps the logarithm below away from zero.
    const double span = std::max(north - south, 1e-9);
    // about six lines across: 1, 2 or 5 times a power of ten degrees
    double step = std::pow(10, std::floor(std::log10(span / 6)));
    // The power of ten leaves 6 to 60 steps in the span, and the factors bring that down to 15 at
    // most. A span of 0.2 degrees starts at 0.01 with 20 steps and ends at 0.02 with 10; a span of
    // 0.5 has 50 and ends at 0.05.
    if (span / step > 30)
        step *= 5;
    else if (span / step > 12)
        step *= 2;
    painter.save();
    painter.setPen(QPen(Colour(p, S57Colour::Grid), 1, Qt::DotLine));
    // Starting from a multiple of the step keeps the lines on the same degrees as the view moves.
    // Two end points are enough, since parallels and meridians are straight in Mercator even when
    // the picture is turned.
    for (double lat = std::ceil(south / step) * step; lat <= north; lat += step)
        painter.drawLine(v.ToPixel(lat, west), v.ToPixel(lat, east));
    for (double lon = std::ceil(west / step) * step; lon <= east; lon += step)
        painter.drawLine(v.ToPixel(south, lon), v.ToPixel(north, lon));
    painter.restore();
}
