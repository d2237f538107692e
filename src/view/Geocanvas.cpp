/*
 * Converts points between window, view pixels and degrees, and keeps the chart state those
 * conversions read. Going to a position, a screen point is unrotated and scrolled into view
 * pixels, looked up in the base grid or the current chart, and last moved to WGS-84 if asked;
 * going to the screen runs the same steps backwards. The shift belongs to the chart under the
 * window centre, which is itself found by an unshifted conversion and remembered per view state.
 * Code that swaps the grid, chart or quilt slots must therefore call ChartsChanged, or the old
 * shift stays in use.
 */
#include "view/Geocanvas.h"

#include <algorithm>
#include <cmath>

#include "charts/Atlas.h"
#include "config/Settings.h"
#include "geo/Sailings.h"
#include "geo/Utilities.h"
#include "objects/ObjectLists.h"
#include "objects/Zone.h"
#include "view/AlarmRing.h"
#include "view/ChartWorkAreas.h"
#include "view/TileCache.h"

namespace {

// Unlike std::round, halves go up below zero too: -2.5 gives -2, not -3, so pixel steps stay even
// across zero.
double RoundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

// The corners of a screen rectangle: (left, top), (right, top), (right, bottom), (left, bottom).
std::array<ViewPoint, 4> Corners(const ViewRect& rect)
{
    return {ViewPoint{double(rect.Left), double(rect.Top)}, ViewPoint{double(rect.Right), double(rect.Top)},
            ViewPoint{double(rect.Right), double(rect.Bottom)}, ViewPoint{double(rect.Left), double(rect.Bottom)}};
}

} // namespace

GeoCanvas::GeoCanvas(const ViewServices& services) : Services_(services)
{
    if (Services_.Charts)
        BaseGrid_ = Services_.Charts->WorldGrid(WorldGridPixelsPerRadian);
    // Without a grid the origin stays 0, 0, and conversions that need the grid return false.
    if (BaseGrid_) {
        ScrollOriginX_ = BaseGrid_->GetImageWidth() / 2;
        ScrollOriginY_ = BaseGrid_->GetImageHeight() / 2;
    }
    Quilting_ = Settings.ChartQuilt;
    // A new view starts with no alarm counted as recently raised.
    AlarmRing.ClearTimes();
}

GeoCanvas::~GeoCanvas()
{
    ClearQuiltSlots();
    if (Services_.Tiles)
        Services_.Tiles->ReleaseView(this);
    // Only the per-chart work areas no other view shows go with this one.
    if (Services_.WorkAreas)
        for (const QString& path : Services_.WorkAreas->ViewClosed(*this))
            UnloadWorkAreaObjects(path);
}

void GeoCanvas::SetClientRect(int left, int top, int right, int bottom)
{
    ClientRect_ = ViewRect{left, top, right, bottom};
}

void GeoCanvas::SetAtlas(ViewAtlas* atlas)
{
    Services_.Atlas = atlas;
}

void GeoCanvas::SetScrollOrigin(double x, double y)
{
    ScrollOriginX_ = x;
    ScrollOriginY_ = y;
}

// Turns the point about the rectangle's centre, then adds the scroll origin. With an 800 x 600
// rectangle, origin (1000, 2000), scale 1 and rotation 90, the point (500, 200) has dx = 100 and
// dy = 100, which turn into xr = -100 and yr = 100, giving (1300, 2200).
void GeoCanvas::ScreenToChartPixel(ViewPoint& point, const ViewRect& rect) const
{
    const double hw = rect.Width() * 0.5;
    const double hh = rect.Height() * 0.5;
    const double dx = point.X - hw;
    const double dy = hh - point.Y; // y upwards
    const double a = Rotation_ * Pi / 180.0;
    const double xr = (dx * std::cos(a) - dy * std::sin(a)) * ScreenScale_;
    const double yr = (dx * std::sin(a) + dy * std::cos(a)) * ScreenScale_;
    point.X = RoundHalfUp(xr + ScrollOriginX_ + hw);
    point.Y = RoundHalfUp(ScrollOriginY_ + hh - yr);
}

// A snapshot: a transform kept across a scroll, rotation or scale change would place points by the
// old view.
GeoCanvas::ScreenTransform GeoCanvas::ChartToScreenTransform(const ViewRect& rect) const
{
    ScreenTransform t;
    t.HalfWidth = rect.Width() * 0.5;
    t.HalfHeight = rect.Height() * 0.5;
    t.CentreX = ScrollOriginX_ + t.HalfWidth;
    t.CentreY = ScrollOriginY_ + t.HalfHeight;
    t.Scale = ScreenScale_;
    // The negated angle, with the division by Scale in ApplyUnrounded, undoes ScreenToChartPixel:
    // (1300, 2200) in its example comes back as (500, 200).
    const double a = -Rotation_ * Pi / 180.0;
    t.Cos = std::cos(a);
    t.Sin = std::sin(a);
    return t;
}

void GeoCanvas::ChartPixelToScreen(ViewPoint& point, const ViewRect& rect) const
{
    ChartToScreenTransform(rect).Apply(point);
}

void GeoCanvas::ChartPixelToScreenUnrounded(ViewPoint& point, const ViewRect& rect) const
{
    ChartToScreenTransform(rect).ApplyUnrounded(point);
}

// A current chart alone is not enough: while quilting, the base grid defines the pixels even if a
// chart is set.
bool GeoCanvas::ChartUsesOwnPixels() const
{
    return !Quilting_ && CurrentChart_;
}

const ViewChart* GeoCanvas::PixelChart() const
{
    return ChartUsesOwnPixels() ? CurrentChart_.get() : BaseGrid_.get();
}

bool GeoCanvas::GeoToChartPixel(double latitude, double longitude, ViewPoint& point) const
{
    if (!ChartUsesOwnPixels())
        return BaseGrid_ && BaseGrid_->GeoToPixel(latitude, longitude, point.X, point.Y);
    if (!CurrentChart_->GeoToPixel(latitude, longitude, point.X, point.Y))
        return false;
    // From chart pixels to view pixels: at resampling 2, chart pixel 3000 is view pixel 1500.
    // ChartPixelToGeo multiplies by the same factor, so the two must change together.
    point.X /= Resampling_;
    point.Y /= Resampling_;
    return true;
}

bool GeoCanvas::ChartPixelToGeo(double x, double y, double& latitude, double& longitude) const
{
    if (!ChartUsesOwnPixels())
        return BaseGrid_ && BaseGrid_->PixelToGeo(x, y, latitude, longitude);
    return CurrentChart_->PixelToGeo(x * Resampling_, y * Resampling_, latitude, longitude);
}

bool GeoCanvas::ScreenToGeo(double x, double y, double& latitude, double& longitude,
                            const ViewRect& rect, DatumShift shift) const
{
    ViewPoint p{x, y};
    ScreenToChartPixel(p, rect);
    if (!ChartPixelToGeo(p.X, p.Y, latitude, longitude))
        return false;
    // The shift comes last here and first in GeoToScreen, because pixel lookups work in the
    // chart's own datum.
    if (shift == DatumShift::On)
        ApplyChartDatumShift(ShiftDirection::ToWgs84, latitude, longitude);
    return true;
}

bool GeoCanvas::CentreToGeo(double& latitude, double& longitude, DatumShift shift) const
{
    return ScreenToGeo((ClientRect_.Left + ClientRect_.Right) * 0.5,
                       (ClientRect_.Top + ClientRect_.Bottom) * 0.5, latitude, longitude, ClientRect_,
                       shift);
}

bool GeoCanvas::GeoToScreen(double latitude, double longitude, ViewPoint& point,
                            const ViewRect& rect, DatumShift shift) const
{
    if (shift == DatumShift::On)
        ApplyChartDatumShift(ShiftDirection::ToChart, latitude, longitude);
    return ShiftedToScreen(latitude, longitude, point, rect);
}

bool GeoCanvas::ShiftedToScreen(double latitude, double longitude, ViewPoint& point, const ViewRect& rect) const
{
    if (!GeoToChartPixel(latitude, longitude, point))
        return false;
    ChartPixelToScreen(point, rect);
    return true;
}

const GeoCanvas::CentreDatum& GeoCanvas::CentreDatumMemo() const
{
    CentreDatum& m = CentreDatum_;
    // The epoch stands for changes the other fields cannot show, such as another chart at the same
    // scroll position.
    if (m.Valid && m.OriginX == ScrollOriginX_ && m.OriginY == ScrollOriginY_
        && m.Rotation == Rotation_ && m.Resampling == Resampling_ && m.Client == ClientRect_
        && m.Quilt == Quilting_ && m.Epoch == ChartEpoch_)
        return m;
    m = CentreDatum{};
    // The key is filled before the lookup, so a centre with no position or chart is remembered
    // too, as HasChart false, and not searched again on each call.
    m.Valid = true;
    m.OriginX = ScrollOriginX_;
    m.OriginY = ScrollOriginY_;
    m.Rotation = Rotation_;
    m.Resampling = Resampling_;
    m.Client = ClientRect_;
    m.Quilt = Quilting_;
    m.Epoch = ChartEpoch_;
    double lat = 0, lon = 0;
    // Converted without a shift, since the shift is what is being worked out here.
    if (!CentreToGeo(lat, lon))
        return m;
    const ViewChart* chart = ChartAt(lat, lon);
    if (!chart)
        return m;
    m.HasChart = true;
    m.Datum = chart->GetDatum();
    // A failed read counts as no shift.
    if (m.Datum == DatumUnknown && !chart->GetDatumShift(m.DLat, m.DLon))
        m.DLat = m.DLon = 0;
    return m;
}

void GeoCanvas::ApplyChartDatumShift(ShiftDirection direction, double& latitude,
                                     double& longitude) const
{
    const CentreDatum& m = CentreDatumMemo();
    if (!m.HasChart || m.Datum == DatumWgs84)
        return;
    if (m.Datum == DatumUnknown) {
        // The DTM record holds WGS-84 minus the chart's datum, as chart
        // makers and other chart readers take it.
        const double sign = direction == ShiftDirection::ToChart ? -1.0 : 1.0;
        // With DLat 0.002, a chart latitude of 50.000 becomes 50.002 towards WGS-84, and 50.002
        // goes back to 50.000 towards the chart.
        latitude += sign * m.DLat;
        longitude += sign * m.DLon;
        if (latitude < -90)
            latitude += 180;
        else if (latitude > 90)
            latitude -= 180;
        // A shift across the date line wraps: 179.999 + 0.002 = 180.001 becomes -179.999. Exactly
        // 180 or -180 stays as it is.
        if (longitude < -180)
            longitude += 360;
        else if (longitude > 180)
            longitude -= 360;
        return;
    }
    // The enumerator's number is passed on as the direction, so the values 0 and 1 of
    // ShiftDirection must not be changed.
    Utilities().DatumShift(static_cast<int16_t>(direction), latitude, longitude, m.Datum);
}

bool GeoCanvas::ScreenRectToGeoBounds(const ViewRect& rect, GeoBounds& bounds) const
{
    // A skewed chart or a rotated view turns the window against the meridians:
    // every corner can hold an extreme, so all four are converted.
    const std::array<ViewPoint, 4> corners = Corners(rect);
    for (int i = 0; i < 4; ++i) {
        ViewPoint p = corners[i];
        ScreenToChartPixel(p, rect);
        double lat = 0, lon = 0;
        if (!ChartPixelToGeo(p.X, p.Y, lat, lon))
            return false;
        // The first corner seeds all four limits. If a later corner fails, bounds is left holding
        // only the corners before it.
        if (i == 0) {
            bounds = GeoBounds{lon, lat, lon, lat};
            continue;
        }
        bounds.West = std::min(bounds.West, lon);
        bounds.East = std::max(bounds.East, lon);
        bounds.North = std::max(bounds.North, lat);
        bounds.South = std::min(bounds.South, lat);
    }
    return true;
}

ViewPoint GeoCanvas::ViewPixelBoxOrigin(const ViewRect& rect) const
{
    const std::array<ViewPoint, 4> corners = Corners(rect);
    ViewPoint origin;
    for (int i = 0; i < 4; ++i) {
        ViewPoint p = corners[i];
        ScreenToChartPixel(p, rect);
        // The smallest x and y may come from different corners, so in a rotated view the origin
        // need not be a corner itself.
        origin.X = i == 0 ? p.X : std::min(origin.X, p.X);
        origin.Y = i == 0 ? p.Y : std::min(origin.Y, p.Y);
    }
    return origin;
}

bool GeoCanvas::ChartWindowBounds(const ViewPoint& origin, const ViewRect& target,
                                  GeoBounds& window) const
{
    if (!CurrentChart_)
        return false;
    // With origin.X 100, resampling 2 and a target 800 wide, x0 is 200 and x1 is floor(900 * 2) -
    // 1 = 1799, which is 1600 chart pixels counting both ends.
    const double r = Resampling_;
    const double x0 = origin.X * r, y0 = origin.Y * r;
    // the chart pixel of the target's last column and row
    const double x1 = std::max(x0, std::floor((origin.X + target.Width()) * r) - 1);
    // The maximum keeps the last pixel from falling before the first when the target covers less
    // than one chart pixel.
    const double y1 = std::max(y0, std::floor((origin.Y + target.Height()) * r) - 1);
    return CurrentChart_->PixelToGeo(x0, y0, window.North, window.West)
           && CurrentChart_->PixelToGeo(x1, y1, window.South, window.East);
}

// Measures along the rhumb line from the window centre straight up to screen row 0; nm is
// untouched on failure.
bool GeoCanvas::ViewHalfHeightDistance(double& nm) const
{
    const int cx = (ClientRect_.Left + ClientRect_.Right) / 2;
    const int cy = (ClientRect_.Top + ClientRect_.Bottom) / 2;
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    if (!ScreenToGeo(cx, cy, lat1, lon1, ClientRect_) || !ScreenToGeo(cx, 0, lat2, lon2, ClientRect_))
        return false;
    nm = RhumbLength(lat1, lon1, lat2, lon2);
    return true;
}

int GeoCanvas::ZoneAt(double latitude, double longitude, int skip) const
{
    int index = 0;
    // The skipped zone still advances index, so the result is a true list index. Where zones
    // overlap, the first in the list wins.
    for (auto* node = ZoneList.NodeAt(0); node; node = node->Next, ++index)
        if (index != skip && node->Item->IsAlarmPosition(latitude, longitude, true))
            return index;
    return -1;
}

void GeoCanvas::ClearQuiltSlots()
{
    // Bounds keeps its old value, so it means something only while the slot is in use.
    for (QuiltSlot& slot : QuiltSlots_) {
        slot.Chart.reset();
        slot.Name.clear();
    }
    ChartsChanged();
}

// Takes the first free slot. The chart must not be null, as the slot would still count as free and
// the next call would overwrite it. With all slots taken the result is false and nothing is
// recorded.
bool GeoCanvas::AddQuiltSlot(const QString& name, std::shared_ptr<ViewChart> chart,
                             const GeoBounds& bounds)
{
    for (QuiltSlot& slot : QuiltSlots_) {
        if (slot.Chart)
            continue;
        slot.Name = name;
        slot.Chart = std::move(chart);
        slot.Bounds = bounds;
        ChartsChanged();
        return true;
    }
    return false;
}
