// The latitude and longitude grid of the view and the scale bar.
#include <algorithm>
#include <cmath>

#include "config/NightColours.h"
#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Geopoint.h"
#include "geo/Sailings.h"
#include "geo/Utilities.h"
#include "platform/DeviceContext.h"
#include "platform/Numbers.h"
#include "view/Geocanvas.h"
#include "platform/ViewFont.h"

namespace {

// A few parts in a billion: a quotient of decimal steps such as 0.3 / 0.05
// comes out just under its whole value in doubles.
constexpr double StepTolerance = 1e-9;

} // namespace

// Rounds down to a step with a 0 or 5 as its second digit. For 33.3, k is 1 and u is 5, and six
// whole units give 30; 7.8 gives 7.5. Zero, negative and non-finite values give 0, which callers
// take as no step.
double GeoCanvas::RoundGraticuleStep(double v)
{
    if (!(v > 0) || !std::isfinite(v))
        return 0;
    const double k = std::floor(std::log10(v) + StepTolerance);
    const double u = 5.0 * std::pow(10.0, k - 1);
    return u * std::floor(v / u + StepTolerance);
}

// Takes degrees and stores steps in minutes, about a third of the area's height and width. A
// height of 1.7 degrees is 102 minutes; a third is 34, rounded to 30.
bool GeoCanvas::SetGraticuleSpacing(double north, double west, double south, double east)
{
    const double e = std::fabs(north - south) * 60.0 / 3.0;
    const double stepLat = RoundGraticuleStep(e);
    if (!(stepLat > 0))
        return false;
    // Negative because DrawGraticule steps the parallels from north to south; the meridians run
    // east with a positive step.
    GraticuleStepLat_ = -stepLat;
    const double f = std::fabs(east - west) * 60.0 / 3.0;
    const double stepLon = RoundGraticuleStep(f);
    if (!(stepLon > 0))
        return false;
    GraticuleStepLon_ = stepLon;
    return true;
}

// Draws the grid's outline, then the parallels, then the meridians. In the world style the
// background is filled first, so it is painted even when false is returned.
bool GeoCanvas::DrawGraticule(DeviceContext& dc, const ViewRect& rect, const ViewRect& clip,
                              bool labels, bool worldStyle, bool print)
{
    if (worldStyle)
        dc.FillRect(rect.Left, rect.Top, rect.Right, rect.Bottom,
                    Brush::Solid(print ? Qt::white : Qt::black));
    if (!BaseGrid_)
        return false;
    std::vector<GeoPoint> outline;
    if (!BaseGrid_->GetOutline(outline))
        return false;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const GeoPoint& a = outline[i];
        // The remainder joins the last corner to the first and closes the outline.
        const GeoPoint& b = outline[(i + 1) % outline.size()];
        if (!DrawGraticuleLine(dc, rect, clip, a.Lat.Degrees(), a.Lon.Degrees(), b.Lat.Degrees(),
                               b.Lon.Degrees(), false, worldStyle, qRgb(0, 0, 0)))
            return false;
    }
    // The render of a rotated view shifts its layer by the render offset:
    // the lines must cover the area the layer shows.
    const ViewRect shown{rect.Left - RenderOffsetX_, rect.Top - RenderOffsetY_,
                         rect.Right - RenderOffsetX_, rect.Bottom - RenderOffsetY_};
    GeoBounds bounds;
    if (!ScreenRectToGeoBounds(shown, bounds)
        || !SetGraticuleSpacing(bounds.North, bounds.West, bounds.South, bounds.East))
        return false;
    const double a = std::fabs(GraticuleStepLat_) / 60.0;
    const double b = std::fabs(GraticuleStepLon_) / 60.0;
    // Widens the area to whole multiples of the steps, so that lines fall on round values. With a
    // step of half a degree, 51.2 north becomes 51.5 and 49.9 south becomes 49.5.
    const double n = std::ceil(bounds.North / a) * a;
    const double s = std::floor(bounds.South / a) * a;
    const double e = std::ceil(bounds.East / b) * b;
    const double w = std::floor(bounds.West / b) * b;

    if (!Settings.GridNoLatLines) {
        // Both ends start equal and take the same steps, because DrawGraticuleLine recognises a
        // parallel by exactly equal latitudes. The same holds for the two longitudes below.
        Latitude lat1(n), lat2(n);
        while (lat1.Degrees() > s) {
            if (!DrawGraticuleLine(dc, rect, clip, lat1.Degrees(), w, lat2.Degrees(), e, labels,
                                   worldStyle, qRgb(0, 0, 0)))
                break;
            // A refused step ends the loop, which could otherwise repeat the same line for ever.
            if (!lat1.AddMinutes(GraticuleStepLat_, false) || !lat2.AddMinutes(GraticuleStepLat_, false))
                break;
        }
    } else if (!Settings.GridNoLonLines) {
        // With the parallels switched off, a single one half way down the area remains.
        const double mid = (n + s) / 2;
        DrawGraticuleLine(dc, rect, clip, mid, w, mid, e, labels, worldStyle, qRgb(0, 0, 0));
    }

    Longitude lon1(w), lon2(w);
    while (lon1.Degrees() < e) {
        // GridLabelSide takes the labels off the meridians; the parallels keep theirs.
        if (!DrawGraticuleLine(dc, rect, clip, n, lon1.Degrees(), s, lon2.Degrees(),
                               labels && !Settings.GridLabelSide, worldStyle, qRgb(0, 0, 0)))
            break;
        if (!lon1.AddMinutes(GraticuleStepLon_, false) || !lon2.AddMinutes(GraticuleStepLon_, false))
            break;
    }
    return true;
}

// Draws a straight line between the two projected ends, with its coordinate as label if asked.
// False means that an end could not be projected and stops the caller's loop; a line outside the
// clip is no failure and returns true.
bool GeoCanvas::DrawGraticuleLine(DeviceContext& dc, const ViewRect& rect, const ViewRect& clip,
                                  double lat1, double lon1, double lat2, double lon2, bool labels,
                                  bool worldStyle, QRgb colour)
{
    ViewPoint p1, p2;
    if (!GeoToScreen(lat1, lon1, p1, rect) || !GeoToScreen(lat2, lon2, p2, rect))
        return false;
    // Moves the line into the render layer's coordinates, in which the clip is tested.
    double x1 = p1.X + RenderOffsetX_, y1 = p1.Y + RenderOffsetY_;
    double x2 = p2.X + RenderOffsetX_, y2 = p2.Y + RenderOffsetY_;
    const Utilities u;
    if (!u.ClipLine(x1, y1, x2, y2, clip.Left, clip.Top, clip.Right, clip.Bottom))
        return true;
    {
        const Pen pen = worldStyle ? Pen::Make(PenStyle::Solid, 2, QColor(127, 127, 127))
                                   : Pen::Make(PenStyle::Solid, 1, QColor(colour));
        SelectedPen selected(dc, pen);
        dc.MoveTo(static_cast<int>(x1), static_cast<int>(y1));
        dc.LineTo(static_cast<int>(x2), static_cast<int>(y2));
    }
    if (!labels)
        return true;
    // A line that touches just the outer ten pixels of the clip is drawn but gets no label.
    if (!u.ClipLine(x1, y1, x2, y2, clip.Left + 10, clip.Top + 10, clip.Right - 10, clip.Bottom - 10))
        return true;

    QString text;
    QColor textColour = Qt::black;
    const int decimals = CoordinateDecimals(Settings);
    if (lat1 == lat2) {
        text = DisplayCoordinate(Latitude(lat1), decimals, true);
        if (worldStyle)
            textColour = QColor(0, 255, 255);
    } else if (lon1 == lon2) {
        text = DisplayCoordinate(Longitude(lon1), decimals, true);
        if (worldStyle)
            textColour = QColor(255, 0, 255);
    } else {
        // A slanting line has no single latitude or longitude to show.
        return true;
    }
    // read on the dimmed chart as any text of the screen at the night level
    textColour = NightScreenColour(textColour, ScreenRole::Ink, NightLevel(Settings));

    double angle = 0; // tenths of a degree
    if (x1 != x2) {
        // Ordering the ends from left to right keeps the text from standing upside down.
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        // Screen y grows downwards while font angles grow anticlockwise, hence the minus: a line
        // from (0, 0) to (100, 100) gives -450.
        angle = -std::atan((y2 - y1) / (x2 - x1)) * 180.0 / Pi * 10.0;
    } else {
        // A vertical line would divide by zero above; its text runs from the first end towards the
        // second.
        angle = y1 >= y2 ? 900 : -900;
    }
    const double scale = Settings.DrawScale;
    const Font font = worldStyle ? ViewFont(static_cast<int>(16 * scale), 0, 700, static_cast<int>(angle))
                                 : ViewFont(static_cast<int>(14 * scale), 5, 400, static_cast<int>(angle));
    const BackgroundMode oldMode = dc.SetBkMode(worldStyle || Settings.NightMode
                                                    ? BackgroundMode::Transparent
                                                    : BackgroundMode::Opaque);
    const QColor oldColour = dc.SetTextColor(textColour);
    const int oldAlign = dc.SetTextAlign(TextLeft | TextBottom);
    {
        SelectedFont selected(dc, font);
        dc.TextOut(static_cast<int>(x1), static_cast<int>(y1), text);
        if (worldStyle) {
            const double width = dc.TextExtent(text).width();
            const double radians = angle / 10.0 * Pi / 180.0;
            // A second label at the far end. Its start lies one text width back along the line, so
            // that the text finishes there: at angle 0 that is x2 - width.
            dc.TextOut(static_cast<int>(x2 - std::cos(radians) * width),
                       static_cast<int>(y2 + std::sin(radians) * width), text);
        }
    }
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    return true;
}

// Tries lengths that are powers of ten in the displayed unit until the bar fills between 5 and 50
// percent of the width. If none fits, nothing is drawn.
void GeoCanvas::DrawScaleBar(DeviceContext& dc, const ViewRect& rect)
{
    const int y = rect.Bottom - 50;
    double lat = 0, lon = 0;
    double d = 0;
    if (!ScreenToGeo(10, y, lat, lon, ClientRect_) || !ViewHalfHeightDistance(d))
        return;
    const double f = Settings.DistanceFactor;
    // A distance of zero or not a number (a window one pixel high, a unit
    // factor of zero) has no power of ten to start from: no bar then.
    const double shown = d * f;
    if (!(shown > 0) || !std::isfinite(shown))
        return;
    // Starts two powers of ten below the half height of the view, in the unit before the factor. A
    // shown distance of 37 gives 0.1 / f, and the loop multiplies first, so the first length tried
    // reads 1.
    double len = std::pow(10.0, std::trunc(std::log10(shown)) - 2) / f;
    if (!(len > 0) || !std::isfinite(len))
        return;
    const int width = rect.Width();
    int px = 0;
    // A px of 0 lets the loop start. In a window of 1000 pixels it ends with a bar of 50 to 500.
    while (px < 0.05 * width || px > 0.5 * width) {
        // Bounds the loop: len grows at each pass, so a bar that is already too long also ends
        // here, without being drawn.
        if (len > 10000)
            return;
        len *= 10;
        // Measures the length by projecting a point that far due east of the bar's left end, which
        // stands at x = 10.
        const LatLon east = GeodesicMove(lat, lon, len, 90);
        ViewPoint p;
        if (!GeoToScreen(east.Lat, east.Lon, p, ClientRect_))
            return;
        // far off screen at an extreme zoom: kept within an int before the cast
        px = static_cast<int>(std::clamp(p.X - 10, -1e7, 1e7));
    }
    {
        SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 3, QColor(255, 0, 0)));
        dc.MoveTo(10, y);
        dc.LineTo(10 + px, y);
        dc.MoveTo(10 + px, rect.Bottom - 53);
        dc.LineTo(10 + px, rect.Bottom - 47);
    }
    const double v = len * f;
    // Just enough decimals for the leading digit of a value below 1: 0.1 needs one and 0.01 two.
    const int decimals = v >= 1 ? 0 : static_cast<int>(-std::ceil(std::log10(v)));
    const QString label = DisplayDecimalText(v, decimals) + u' ' + Settings.DistanceUnitLabel.toQString();
    const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Transparent);
    const QColor oldColour = dc.SetTextColor(QColor(255, 0, 0));
    const int oldAlign = dc.SetTextAlign(TextLeft | TextTop);
    {
        SelectedFont font(dc, ViewFont(12, 0, 800));
        const QSize extent = dc.TextExtent(label);
        // The text is centred on the bar's right end, above the tick.
        dc.TextOut(static_cast<int>(10 + px - extent.width() / 2.0), y - extent.height() - 5, label);
    }
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
}
