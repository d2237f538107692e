// Putting a view's state aside while an export renders it, and back exactly:
// zooming back or switching quilting on again would rebuild the grid about
// the window centre and leave the view elsewhere.
#include <tuple>

#include "config/Settings.h"
#include "view/Geocanvas.h"

// HoldView and RestoreView copy the slots as a whole array, so both sizes must agree.
static_assert(std::tuple_size_v<decltype(HeldView::Slots)> == GeoCanvas::QuiltSlotCount,
              "a held view keeps every quilt slot");

// Copies the state but not the grid and chart, which the view alone owns; ShowChartAlone moves
// those over. Without a grid the held sizes stay unset and RestoreView resizes nothing.
HeldView GeoCanvas::HoldView() const
{
    HeldView held;
    if (BaseGrid_) {
        held.GridWidth = BaseGrid_->GetImageWidth();
        held.GridHeight = BaseGrid_->GetImageHeight();
    }
    held.Resampling = Resampling_;
    held.Rotation = Rotation_;
    held.OriginX = ScrollOriginX_;
    held.OriginY = ScrollOriginY_;
    held.Client = ClientRect_;
    held.Quilting = Quilting_;
    held.QuiltSetting = Settings.ChartQuilt;
    held.Slots = QuiltSlots_;
    held.ShownIds = ShownChartIds_;
    return held;
}

// Call with the result of HoldView. A grid already held means a chart is being shown alone; a
// second call would overwrite the view's real grid, so it is refused.
bool GeoCanvas::ShowChartAlone(const QString& path, HeldView& held)
{
    if (!Services_.Charts || held.Grid)
        return false;
    std::unique_ptr<ViewChart> grid = std::move(BaseGrid_);
    std::unique_ptr<ViewChart> chart = std::move(CurrentChart_);
    const bool quilting = Quilting_, setting = Settings.ChartQuilt;
    const double resampling = Resampling_;
    // With quilting off OpenChart fits the grid to this one chart.
    Quilting_ = Settings.ChartQuilt = false;
    if (!OpenChart(path, false)) {
        BaseGrid_ = std::move(grid);
        CurrentChart_ = std::move(chart);
        Quilting_ = quilting;
        Settings.ChartQuilt = setting;
        Resampling_ = resampling;
        ChartsChanged();
        InvalidateRenderCache();
        return false;
    }
    held.Grid = std::move(grid);
    held.Chart = std::move(chart);
    return true;
}

// Puts back what HoldView copied and, if ShowChartAlone ran, the moved grid and chart, which
// leaves held without them.
void GeoCanvas::RestoreView(HeldView& held)
{
    if (held.Grid) {
        BaseGrid_ = std::move(held.Grid);
        CurrentChart_ = std::move(held.Chart);
    }
    // A zoom during the export resizes the view's own grid; the held size undoes that.
    if (BaseGrid_ && held.GridWidth > 0 && held.GridHeight > 0
        && (BaseGrid_->GetImageWidth() != held.GridWidth || BaseGrid_->GetImageHeight() != held.GridHeight))
        BaseGrid_->SetImageSize(held.GridWidth, held.GridHeight);
    Resampling_ = held.Resampling;
    Rotation_ = held.Rotation;
    ClientRect_ = held.Client;
    Quilting_ = held.Quilting;
    Settings.ChartQuilt = held.QuiltSetting;
    QuiltSlots_ = held.Slots;
    ShownChartIds_ = held.ShownIds;
    ChartsChanged();
    InvalidateRenderCache();
    ForgetVesselScreenPoint();
    UpdateScrollLimits(ClientRect_);
    // Written last, because UpdateScrollLimits clamps the origin and would alter an exact value
    // set before it.
    ScrollOriginX_ = held.OriginX;
    ScrollOriginY_ = held.OriginY;
}
