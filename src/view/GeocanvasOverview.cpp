// The overview window's operations: the picture of the chart under the
// window centre, the frame of what the window shows on it, and the centring
// on a point of it. Without quilting the view's pixels are the chart's
// divided by Resampling, so the frame and the click both bring Resampling in:
// a zoomed view still shows its true frame and a click lands where it points.
#include "view/Geocanvas.h"
#include "view/OverviewPictures.h"

#include <cmath>
#include <vector>

namespace {

int Truncated(double v)
{
    return static_cast<int>(v);
}

} // namespace

DibBlock GeoCanvas::OverviewBitmap(int maxWidth, int maxHeight, const DibBlock& cached, ViewChart*& chart)
{
    chart = nullptr;
    const ViewRect& c = ClientRect_;
    double lat = 0, lon = 0;
    if (!ScreenToGeo((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2, lat, lon, ClientRect_))
        return {};
    chart = ChartAt(lat, lon);
    if (!chart || chart->GetKind() == KindVectorCell || chart->GetKind() == KindGrid)
        return {};
    if (!cached.isNull())
        return cached;
    const QString path = OverviewPicturePathOf(*chart);
    DibBlock picture = ReadOverviewPicture(path, chart->GetModificationTime());
    if (!picture.isNull())
        return picture;
    picture = chart->GetThumbnail(maxWidth, maxHeight);
    // a picture that cannot be kept is still shown
    if (!picture.isNull())
        SaveOverviewPicture(path, picture);
    return picture;
}

bool GeoCanvas::OverviewFrame(const ViewChart& chart, int pictureWidth, int pictureHeight, int& left, int& top,
                              int& right, int& bottom, double& rotation) const
{
    rotation = Rotation_;
    const double pw = pictureWidth, ph = pictureHeight;
    const double cw = ClientRect_.Width(), ch = ClientRect_.Height();
    if (!Quilting_) {
        // the chart's own pixels, however the view is zoomed
        const ViewChart* shown = CurrentChart_ ? CurrentChart_.get() : &chart;
        const double w = shown->GetImageWidth() / Resampling_, h = shown->GetImageHeight() / Resampling_;
        if (!(w > 0) || !(h > 0))
            return false;
        left = Truncated(ScrollOriginX_ / w * pw);
        top = Truncated(ScrollOriginY_ / h * ph);
        right = Truncated(cw / w * pw + left);
        bottom = Truncated(ph * ch / h + top);
        return true;
    }
    std::vector<GeoPoint> corners;
    if (!chart.GetImageOutline(corners) || corners.size() < 3)
        return false;
    const double north = corners[0].Lat.Degrees(), west = corners[0].Lon.Degrees();
    const double south = corners[2].Lat.Degrees(), east = corners[2].Lon.Degrees();
    const double latSpan = std::fabs(south - north), lonSpan = std::fabs(west - east);
    GeoBounds view;
    if (latSpan == 0 || lonSpan == 0 || !ScreenRectToGeoBounds(ClientRect_, view))
        return false;
    left = Truncated((view.West - west) / lonSpan * pw);
    top = Truncated(ph * (north - view.North) / latSpan);
    right = Truncated((view.East - west) / lonSpan * pw);
    bottom = Truncated(ph * (north - view.South) / latSpan);
    return true;
}

void GeoCanvas::ScrollToFraction(double fx, double fy)
{
    if (!CurrentChart_)
        return;
    SetRelativeMove(false);
    const int halfWidth = Truncated(ClientRect_.Width() / 2.0), halfHeight = Truncated(ClientRect_.Height() / 2.0);
    if (!Quilting_) {
        const double w = CurrentChart_->GetImageWidth() / Resampling_;
        const double h = CurrentChart_->GetImageHeight() / Resampling_;
        SetScrollOrigin(fx * w - halfWidth, fy * h - halfHeight);
    } else {
        double lat = 0, lon = 0;
        const ViewRect& c = ClientRect_;
        const ViewChart* chart = ScreenToGeo((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2, lat, lon, ClientRect_)
                                     ? ChartAt(lat, lon)
                                     : nullptr;
        std::vector<GeoPoint> corners;
        ViewPoint p0, p2;
        // the quilt's grid under the centre is no chart of its own
        if (chart && chart != BaseGrid_.get() && chart->GetImageOutline(corners) && corners.size() >= 3
            && GeoToChartPixel(corners[0].Lat.Degrees(), corners[0].Lon.Degrees(), p0)
            && GeoToChartPixel(corners[2].Lat.Degrees(), corners[2].Lon.Degrees(), p2))
            SetScrollOrigin(p0.X + fx * (p2.X - p0.X) - halfWidth, p0.Y + fy * (p2.Y - p0.Y) - halfHeight);
    }
    ScrollBy(0, 0, false);
    SetAutoChart(false);
    SetBestChart(false);
}
