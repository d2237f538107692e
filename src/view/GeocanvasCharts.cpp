// Chart management of the view: opening charts and the world grid, the base
// grid that goes with them, scrolling, centring, zooming and quilting.
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "charts/Atlas.h"
#include "config/Settings.h"
#include "geo/Sailings.h"
#include "platform/Log.h"
#include "view/Geocanvas.h"

namespace {

// Kind code of a chart file by the last three characters of its path; -1 for
// none of the five.
int KindOfPath(const QString& path)
{
    // Comparing the upper-cased ending makes the match independent of case, so "a.kap" and "A.KAP"
    // give the same kind. A path shorter than three characters is taken whole and matches nothing.
    const QString end = path.right(3).toUpper();
    if (end == QLatin1String("KAP"))
        return KindNoaa;
    if (end == QLatin1String("CAP"))
        return KindNoaaCap;
    if (end == QLatin1String("NOS"))
        return KindSoftChart;
    if (end == QLatin1String("HDR"))
        return KindMaptech;
    if (end == QLatin1String("7CB"))
        return KindVectorCell;
    // an S-57 cell as the atlas lists it: the base cell ".000" or an update ".001"...
    if (path.size() > 4 && path.at(path.size() - 4) == QLatin1Char('.') && end.size() == 3 && end.at(0).isDigit()
        && end.at(1).isDigit() && end.at(2).isDigit())
        return KindVectorCell;
    return -1;
}

} // namespace

// Run by ShowChart when the user picks a chart. With AutoChart and BestChart both off, AutoChart
// returns at its first test and cannot replace that choice.
void GeoCanvas::SwitchAutomaticOptionsOff()
{
    SetAutoChart(false);
    SetRelativeMove(false);
    SetBestChart(false);
}

// Takes ownership and destroys the previous grid, so a pointer to the base grid got from ChartAt
// must not be used after this call.
void GeoCanvas::ReplaceBaseGrid(std::unique_ptr<ViewChart> grid)
{
    BaseGrid_ = std::move(grid);
    ChartsChanged();
}

// Common last step of OpenChart and OpenWorldGrid; chart is null for the bare world grid. It
// installs the grid and the chart but leaves scroll limits and origin alone, so a caller that
// wants them to match the new grid runs UpdateScrollLimits and then CenterOn.
void GeoCanvas::ShowChart(std::unique_ptr<ViewChart> grid, std::unique_ptr<ViewChart> chart, bool user)
{
    ReplaceBaseGrid(std::move(grid));
    CurrentChart_ = std::move(chart);
    ForgetVesselScreenPoint();
    // The new grid comes at its own size, so the product of zoom factors that ZoomByResampling
    // builds up starts again from 1.
    Resampling_ = 1.0;
    if (user)
        SwitchAutomaticOptionsOff();
    InvalidateRenderCache();
}

// Builds a grid with the projection and pixel size of the chart, so that both share one pixel
// space. Returns null without a chart service or when the outline has fewer than three points,
// which encloses no area.
std::unique_ptr<ViewChart> GeoCanvas::FittedGridFor(const ViewChart& chart) const
{
    std::vector<GeoPoint> outline;
    if (!Services_.Charts || !chart.GetImageOutline(outline) || outline.size() < 3)
        return nullptr;
    return Services_.Charts->FittedGrid(outline, chart.GetProjection(), chart.GetImageWidth(),
                                        chart.GetImageHeight());
}

// Loads the chart and builds its grid before touching the view, so a failure leaves the shown
// chart, grid and quilting as they were. The path "GRID", in either case, opens the world grid
// instead.
bool GeoCanvas::OpenChart(const QString& path, bool user)
{
    const QFileInfo info(path);
    const QString when =
        info.exists() ? info.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
    WriteLog("LoadChart %s %s", info.fileName().toUtf8().constData(), when.toUtf8().constData());

    if (path.compare(QLatin1String("GRID"), Qt::CaseInsensitive) == 0)
        return OpenWorldGrid(user);
    const int kind = KindOfPath(path);
    if (kind < 0 || !Services_.Charts)
        return false;
    std::unique_ptr<ViewChart> chart = Services_.Charts->LoadChart(kind, path);
    if (!chart)
        return false;

    std::unique_ptr<ViewChart> grid;
    bool quilt = Quilting_;
    // A quilt needs one grid under several charts, hence a world grid at this chart's pixels per
    // radian. A chart that is not north-up Mercator cannot join the quilt: it gets a fitted grid
    // and ends quilting.
    if (chart->IsNorthUpMercator() && Quilting_) {
        grid = Services_.Charts->WorldGrid(chart->GetPixelsPerRadian());
    } else {
        grid = FittedGridFor(*chart);
        quilt = false;
    }
    // Last point of failure: from here on the view and the settings change.
    if (!grid)
        return false;
    // The setting is written just when this chart ends a running quilt; in the other cases it
    // keeps its value.
    if (Quilting_ && !quilt)
        Settings.ChartQuilt = false;
    Quilting_ = quilt;
    ShowChart(std::move(grid), std::move(chart), user);
    return true;
}

// Shows the grid with no current chart. Quilting_ is not changed, so in a running quilt the view
// stays quilted.
bool GeoCanvas::OpenWorldGrid(bool user)
{
    if (!Services_.Charts)
        return false;
    std::unique_ptr<ViewChart> grid = Services_.Charts->WorldGrid(WorldGridPixelsPerRadian);
    if (!grid)
        return false;
    ShowChart(std::move(grid), nullptr, user);
    return true;
}

// Opens the atlas's best chart for the position and refreshes the scroll limits; centring is left
// to the caller. False covers both a failure and, for an automatic call, the case that the best
// chart is already shown, so callers must not read it as an error alone.
bool GeoCanvas::OpenBestChartAt(double latitude, double longitude, bool user)
{
    if (!Services_.Atlas)
        return false;
    const int index = Services_.Atlas->BestChartAt(latitude, longitude);
    const ViewChart* best = index < 0 ? nullptr : Services_.Atlas->GetChart(index);
    if (!best)
        return false;
    // An automatic call must not reload the same chart again and again. A call for the user skips
    // this test and opens the chart even if it is already shown.
    if (!user) {
        const ViewChart* shown = ChartAt(latitude, longitude);
        if (shown && shown->GetChartId() == best->GetChartId()) {
            // In a quilt the right chart may be shown at another scale. With a grid of 4000 pixels
            // per radian and a chart of 8000, opening goes on, because OpenChart then builds the
            // grid at 8000.
            const bool gridDiffers = Quilting_ && BaseGrid_
                                     && BaseGrid_->GetPixelsPerRadian() != shown->GetPixelsPerRadian();
            if (!gridDiffers)
                return false;
        }
    }
    if (!OpenChart(best->GetFilePath(), user))
        return false;
    UpdateScrollLimits(ClientRect_);
    return true;
}

// Changes chart just when a single chart is shown and does not hold the position; a quilt or a
// bare grid is scrolled as it is. If no best chart opens, the world grid takes its place, so that
// the position can still be centred.
bool GeoCanvas::GoToPosition(double latitude, double longitude, bool user)
{
    if (!Quilting_ && CurrentChart_ && !CurrentChart_->ContainsPoint(GeoPoint(latitude, longitude), 0)) {
        if (!OpenBestChartAt(latitude, longitude, user)) {
            if (!OpenWorldGrid(user))
                return false;
            UpdateScrollLimits(ClientRect_);
        }
    }
    ForgetVesselScreenPoint();
    return CenterOn(latitude, longitude);
}

// Sets the origin, the chart pixel at the window's top left, half a window before the position:
// pixel 5000 in a window 800 wide gives 4600. Near the border of the grid the position ends up off
// centre, and the result is still true.
bool GeoCanvas::CenterOn(double latitude, double longitude)
{
    ViewPoint p;
    if (!GeoToChartPixel(latitude, longitude, p))
        return false;
    ScrollOriginX_ = p.X - ClientRect_.Width() * 0.5;
    ScrollOriginY_ = p.Y - ClientRect_.Height() * 0.5;
    // A move of zero does nothing but pull the origin back within 0 and the scroll limits.
    ScrollBy(0, 0, false);
    return true;
}

// Turns the point into its offset from the window's middle and scrolls by that, so the result is
// that of ScrollBy: false when both axes were stopped at a limit.
bool GeoCanvas::CenterOnScreenPoint(int x, int y, bool edgeSwitching)
{
    const int dx = x - (ClientRect_.Left + ClientRect_.Width() / 2);
    const int dy = y - (ClientRect_.Top + ClientRect_.Height() / 2);
    ForgetVesselScreenPoint();
    return ScrollBy(dx, dy, edgeSwitching);
}

// Moves the origin by a screen offset, clamping the axes separately so that a view stopped on one
// can still slide along the other. True means that at least one axis took its move unclamped,
// which a zero move within the limits does too.
bool GeoCanvas::ScrollBy(int dx, int dy, bool edgeSwitching)
{
    // The offset is in screen axes but the origin in unrotated chart axes, so it is turned back by
    // the view's rotation. At 90 degrees a move of (10, 0) becomes (0, -10). The casts cut towards
    // zero, so parts of a pixel are dropped.
    const double a = -Rotation_ * Pi / 180.0;
    const int vx = static_cast<int>(dx * std::cos(a) - dy * std::sin(a));
    const int vy = static_cast<int>(dx * std::sin(a) + dy * std::cos(a));
    // Edges matter for a single chart alone: a quilt brings in neighbours by itself, and a bare
    // grid has no neighbour to switch to.
    const bool edgesApply = !Quilting_ && CurrentChart_;
    bool hasEdge = false;
    ViewPoint edge;

    bool freeX = false;
    if (ScrollOriginX_ + vx > ScrollLimitX_) {
        ScrollOriginX_ = ScrollLimitX_;
        // A zero move also passes here when CenterOn or UpdateScrollLimits clamps the origin; the
        // test on vx keeps that from counting as a push against the edge.
        if (vx != 0 && edgesApply) {
            hasEdge = true;
            edge = {double(ClientRect_.Right), (ClientRect_.Top + ClientRect_.Bottom) / 2.0};
        }
    } else if (ScrollOriginX_ + vx < 0) {
        ScrollOriginX_ = 0;
        if (vx != 0 && edgesApply) {
            hasEdge = true;
            edge = {0.0, (ClientRect_.Top + ClientRect_.Bottom) / 2.0};
        }
    } else {
        ScrollOriginX_ += vx;
        freeX = true;
    }

    bool freeY = false;
    if (ScrollOriginY_ + vy > ScrollLimitY_) {
        ScrollOriginY_ = ScrollLimitY_;
        if (vy != 0 && edgesApply) {
            hasEdge = true;
            // Overwrites a point set by the horizontal axis: when a corner is hit, the middle of
            // the top or bottom side decides which chart is looked for.
            edge = {(ClientRect_.Left + ClientRect_.Right) / 2.0, double(ClientRect_.Bottom)};
        }
    } else if (ScrollOriginY_ + vy < 0) {
        ScrollOriginY_ = 0;
        if (vy != 0 && edgesApply) {
            hasEdge = true;
            edge = {(ClientRect_.Left + ClientRect_.Right) / 2.0, double(ClientRect_.Top)};
        }
    } else {
        ScrollOriginY_ += vy;
        freeY = true;
    }

    // The origin is already clamped here, so the edge point converts to a position at the border
    // reached. The chart opens as the user's choice, which also switches the automatic options
    // off.
    if (hasEdge && Settings.AutoChartScroll && edgeSwitching) {
        double lat = 0, lon = 0;
        if (ScreenToGeo(edge.X, edge.Y, lat, lon, ClientRect_)
            && OpenBestChartAt(lat, lon, true)) {
            // CenterOn scrolls with edge switching off, so this cannot lead on to a further chart.
            CenterOn(lat, lon);
            ForgetVesselScreenPoint();
        }
    }
    return freeX || freeY;
}

// Centres on the outline of the current chart, or of the base grid when no chart is open.
bool GeoCanvas::CenterOnChart()
{
    const ViewChart* chart = CurrentChart_ ? CurrentChart_.get() : BaseGrid_.get();
    double lat = 0, lon = 0;
    if (!chart || !chart->GetOutlineCentre(lat, lon))
        return false;
    return CenterOn(lat, lon);
}

// Must run after a change of the grid, its size or the window, and before CenterOn, which clamps
// to these limits. A grid 10000.7 pixels wide in a window of 800 gives a limit of 9200.
bool GeoCanvas::UpdateScrollLimits(const ViewRect& rect)
{
    if (!BaseGrid_)
        return false;
    ScrollLimitX_ = std::floor(BaseGrid_->GetImageWidth()) - rect.Width();
    ScrollLimitY_ = std::floor(BaseGrid_->GetImageHeight()) - rect.Height();
    // Brings an origin that lies beyond the new limits back inside them.
    ScrollBy(0, 0, false);
    // the zones' screen points of this view's old pixel space are never used again
    ZoneCacheOwner_ = std::make_shared<int>(0);
    return true;
}

// The same test decides in OpenChart whether a chart may stay in a quilt.
bool GeoCanvas::CanQuilt() const
{
    return CurrentChart_ && CurrentChart_->IsNorthUpMercator();
}

// Replaces the fitted grid by a world grid at the scale on screen and returns to the same centre.
// The steps that can fail come first, so false leaves the view unchanged.
bool GeoCanvas::QuiltOn(DatumShift shift)
{
    if (Quilting_) {
        Settings.ChartQuilt = true;
        return true;
    }
    // With no chart open the grid already on show can carry the quilt; raising the flag is enough.
    if (!CurrentChart_) {
        Quilting_ = Settings.ChartQuilt = true;
        ChartsChanged();
        return true;
    }
    if (!CurrentChart_->IsNorthUpMercator() || !Services_.Charts)
        return false;
    // The centre must be read while the old grid is in place, since the new one has another pixel
    // space.
    double lat = 0, lon = 0;
    if (!CentreToGeo(lat, lon, shift))
        return false;
    // Resampling_ above 1 means the chart is shown reduced. A chart of 8000 pixels per radian
    // reduced by 2 needs a grid of 4000 to keep its size on screen.
    std::unique_ptr<ViewChart> grid =
        Services_.Charts->WorldGrid(CurrentChart_->GetPixelsPerRadian() / Resampling_);
    if (!grid)
        return false;
    ReplaceBaseGrid(std::move(grid));
    ForgetVesselScreenPoint();
    Quilting_ = Settings.ChartQuilt = true;
    InvalidateRenderCache();
    UpdateScrollLimits(ClientRect_);
    CenterOn(lat, lon);
    return true;
}

// Ends the quilt by opening the chart under the window's centre by itself and centring on the same
// position again.
bool GeoCanvas::QuiltOff(DatumShift shift)
{
    if (!Quilting_) {
        Settings.ChartQuilt = false;
        return true;
    }
    double lat = 0, lon = 0;
    if (!CentreToGeo(lat, lon, shift))
        return false;
    const ViewChart* chart = ChartAt(lat, lon);
    if (!chart)
        return false;
    // The flag must be down before OpenChart, which would otherwise give a north-up Mercator chart
    // a world grid and keep the quilt.
    Quilting_ = Settings.ChartQuilt = false;
    ChartsChanged();
    InvalidateRenderCache();
    // No chart lies under the centre: the grid stays as it is and the view goes on without a
    // current chart.
    if (chart == BaseGrid_.get()) {
        CurrentChart_.reset();
        return true;
    }
    // A failed OpenChart leaves grid and chart untouched, so raising the two flags again brings
    // the quilt back. The call is not the user's, so the automatic options stay as set.
    if (!OpenChart(chart->GetHeaderPath(), false)) {
        Quilting_ = Settings.ChartQuilt = true;
        ChartsChanged();
        return false;
    }
    UpdateScrollLimits(ClientRect_);
    CenterOn(lat, lon);
    return true;
}

bool GeoCanvas::SetQuilt(bool on, DatumShift shift)
{
    return on ? QuiltOn(shift) : QuiltOff(shift);
}

// Reports the setting, which can differ from the view's own Quilting_ until FollowQuiltSetting has
// run.
bool GeoCanvas::GetQuilt() const
{
    return Settings.ChartQuilt;
}

void GeoCanvas::SetAutoChart(bool on)
{
    Settings.AutoChart = on;
}

bool GeoCanvas::GetAutoChart() const
{
    return Settings.AutoChart;
}

void GeoCanvas::SetAutoChartScroll(bool on)
{
    Settings.AutoChartScroll = on;
}

bool GeoCanvas::GetAutoChartScroll() const
{
    return Settings.AutoChartScroll;
}

void GeoCanvas::SetBestChart(bool on)
{
    Settings.BestChart = on;
}

bool GeoCanvas::GetBestChart() const
{
    return Settings.BestChart;
}

bool GeoCanvas::SetAlways1To1(bool on)
{
    // the next paint brings the chart under the centre to its own resolution
    Settings.Always1To1 = on;
    return true;
}

bool GeoCanvas::GetAlways1To1() const
{
    return Settings.Always1To1;
}

bool GeoCanvas::SetPickObjects(bool on)
{
    Settings.PickObjects = on;
    return true;
}

bool GeoCanvas::GetPickObjects() const
{
    return Settings.PickObjects;
}

bool GeoCanvas::SetPaintScale(bool on)
{
    // the scale bar is drawn over the cached chart layer at every paint
    Settings.PaintScale = on;
    return true;
}

bool GeoCanvas::GetPaintScale() const
{
    return Settings.PaintScale;
}

// Brings the view into line after the setting was changed elsewhere. If the switch fails,
// Quilting_ stays different from the setting and the next call tries again.
void GeoCanvas::FollowQuiltSetting()
{
    if (Settings.ChartQuilt == Quilting_)
        return;
    // QuiltOn and QuiltOff write the setting: keep it as the program has it.
    const bool wanted = Settings.ChartQuilt;
    SetQuilt(wanted);
    Settings.ChartQuilt = wanted;
}

// Returns a borrowed pointer, good until the charts or the grid are replaced. Where no chart
// covers the position it is the base grid, so callers compare with BaseGrid_ to tell a real chart,
// and it is null if there is no grid either.
ViewChart* GeoCanvas::ChartAt(double latitude, double longitude) const
{
    if (Quilting_) {
        ViewChart* found = nullptr;
        for (const QuiltSlot& slot : QuiltSlots_) {
            if (!slot.Chart)
                continue;
            const GeoBounds& b = slot.Bounds;
            if (longitude < b.West || longitude > b.East || latitude < b.South || latitude > b.North)
                continue;
            // The first slot that covers the position wins, except that a vector cell replaces
            // what was found before. Raster, cell A, cell B gives B; cell A followed by a raster
            // keeps A.
            if (!found || slot.Chart->GetKind() == KindVectorCell)
                found = slot.Chart.get();
        }
        if (found)
            return found;
    } else if (CurrentChart_ && CurrentChart_->ContainsPoint(GeoPoint(latitude, longitude), 1)) {
        return CurrentChart_.get();
    }
    return BaseGrid_.get();
}

// After a failure the edition date is empty, while the other fields keep what the caller had in
// them.
bool GeoCanvas::ChartInfoAt(double x, double y, ChartInfo& info, DatumShift shift) const
{
    info.EditionDate.clear();
    double lat = 0, lon = 0;
    if (!ScreenToGeo(x, y, lat, lon, ClientRect_, shift))
        return false;
    const ViewChart* chart = ChartAt(lat, lon);
    if (!chart)
        return false;
    info.Title = chart->GetTitle();
    info.ChartId = chart->GetChartId();
    info.Scale = chart->GetScale();
    info.EditionDate = chart->GetEditionDate().left(50);
    return true;
}

bool GeoCanvas::ChartNameAtCentre(QString& chartId) const
{
    double lat = 0, lon = 0;
    if (!CentreToGeo(lat, lon))
        return false;
    const ViewChart* chart = ChartAt(lat, lon);
    if (!chart)
        return false;
    chartId = chart->GetChartId();
    return true;
}

// Returns the atlas index of the next chart in scale at the point, or -1. A smaller scale number
// means more detail: from 50000, with charts of 10000, 25000, 100000 and 250000, more detail gives
// 25000 and less gives 100000.
int GeoCanvas::NextChartForZoom(double x, double y, bool moreDetailed, DatumShift shift) const
{
    double lat = 0, lon = 0;
    if (!Services_.Atlas || !ScreenToGeo(x, y, lat, lon, ClientRect_, shift))
        return -1;
    const ViewChart* shown = ChartAt(lat, lon);
    if (!shown)
        return -1;
    const double s0 = shown->GetScale();
    int found = -1;
    // Starting values that a first match beats: the search for more detail looks for the largest
    // scale below s0, the other for the smallest above it.
    double best = moreDetailed ? 0.0 : 9e12;
    for (int i = 0; i < Services_.Atlas->ChartCount(); ++i) {
        const ViewChart* chart = Services_.Atlas->GetChart(i);
        if (!chart || !chart->OutlineBoxContains(lat, lon))
            continue;
        const double s = chart->GetScale();
        // The strict comparisons leave out charts of the same scale as the shown one, and of two
        // equal candidates they keep the one listed first.
        if (moreDetailed ? (s < s0 && s > best) : (s > s0 && s < best)) {
            best = s;
            found = i;
        }
    }
    return found;
}

// Keeps a suitable chart under the vessel. BestChart works in a quilt too and asks the atlas at
// every call; the AutoChart setting works outside a quilt and acts once the vessel has left the
// current chart.
void GeoCanvas::AutoChart()
{
    if (!Settings.BestChart && !(Settings.AutoChart && !Quilting_))
        return;
    double lat = 0, lon = 0;
    if (!Services_.Atlas || !Services_.Vessel || !Services_.Vessel->GetPosition(lat, lon))
        return;
    if (!Settings.BestChart && CurrentChart_ && CurrentChart_->ContainsPoint(GeoPoint(lat, lon), 0))
        return;
    // With BestChart on, false usually means that the best chart is already shown, so the view
    // must not jump. Otherwise the vessel has left its chart with no successor, and the world grid
    // takes over unless it is already there.
    if (!OpenBestChartAt(lat, lon, false)) {
        if (Settings.BestChart || !CurrentChart_)
            return;
        OpenWorldGrid(false);
        UpdateScrollLimits(ClientRect_);
    }
    CenterOn(lat, lon);
    // Opening the chart has made the view forget the vessel's screen point; it starts again from
    // the window's middle.
    VesselScreenX_ = ClientRect_.Width() / 2;
    VesselScreenY_ = ClientRect_.Height() / 2;
}

// Resizes the base grid and centres on the position under the point. A factor above 1 reduces the
// picture, one below 1 enlarges it. Returns 0 when zoomed, 1 when the grid cannot be reduced
// further, 2 on failure; the negated test also turns away a factor that is not a number.
int GeoCanvas::ZoomByResampling(double factor, double x, double y, DatumShift shift)
{
    if (!BaseGrid_ || !(factor > 0))
        return 2;
    double lat = 0, lon = 0;
    if (!ScreenToGeo(x, y, lat, lon, ClientRect_, shift))
        return 2;
    const double imageW = BaseGrid_->GetImageWidth();
    const double imageH = BaseGrid_->GetImageHeight();
    double f = factor;
    double w = imageW / f;
    double h = imageH / f;
    const int winW = ClientRect_.Width();
    const int winH = ClientRect_.Height();
    // The grid must not become smaller than the window. For a grid of 4000 by 3000, a window of
    // 800 by 500 and a factor of 10, the factor drops to min(5, 6) = 5 and the grid becomes 800 by
    // 600.
    if (winW >= w || winH >= h) {
        if (winW <= 0 || winH <= 0)
            return 2;
        f = std::min(imageW / winW, imageH / winH);
        if (!(f > 1))
            return 1;
        w = imageW / f;
        h = imageH / f;
    }
    if (!BaseGrid_->SetImageSize(w, h))
        return 2;
    ChartsChanged();
    // Left on, this option would have the next paint undo the zoom.
    SetAlways1To1(false);
    ForgetVesselScreenPoint();
    // Multiplies by the factor really used, which may be smaller than the one asked for: two zooms
    // by 2 give 4.
    Resampling_ *= f;
    InvalidateRenderCache();
    UpdateScrollLimits(ClientRect_);
    CenterOn(lat, lon);
    double half = 0;
    GeoBounds b;
    ViewHalfHeightDistance(half);
    ScreenRectToGeoBounds(ClientRect_, b);
    WriteLog("Zoom s=%f (%f %f %f %f)", half, b.North, b.West, b.South, b.East);
    return 0;
}

// Outside a quilt the resampling tells whether the chart has left its own size; in a quilt the
// grid's scale is compared with that of the chart under the centre. The bare grid has no native
// size to go to.
bool GeoCanvas::CanZoomNative() const
{
    double lat = 0, lon = 0;
    if (!CentreToGeo(lat, lon))
        return false;
    const ViewChart* chart = ChartAt(lat, lon);
    if (!chart || chart == BaseGrid_.get())
        return false;
    if (!Quilting_)
        return Resampling_ != 1.0;
    return BaseGrid_->GetPixelsPerRadian() != chart->GetPixelsPerRadian();
}

// Builds a new grid at the chart's own resolution instead of resizing the old one, then centres on
// the point. A single chart that already has its own size returns true without being moved.
bool GeoCanvas::ZoomNativeAt(double x, double y, DatumShift shift)
{
    double lat = 0, lon = 0;
    if (!ScreenToGeo(x, y, lat, lon, ClientRect_, shift))
        return false;
    const ViewChart* chart = ChartAt(lat, lon);
    if (!chart || chart == BaseGrid_.get() || !Services_.Charts)
        return false;
    std::unique_ptr<ViewChart> grid;
    if (Quilting_) {
        grid = Services_.Charts->WorldGrid(chart->GetPixelsPerRadian());
    } else {
        if (Resampling_ == 1.0)
            return true;
        grid = FittedGridFor(*chart);
    }
    if (!grid)
        return false;
    // The new grid is in hand before the old one goes, so a failure above leaves the view
    // unchanged.
    ReplaceBaseGrid(std::move(grid));
    ForgetVesselScreenPoint();
    Resampling_ = 1.0;
    InvalidateRenderCache();
    UpdateScrollLimits(ClientRect_);
    CenterOn(lat, lon);
    return true;
}
