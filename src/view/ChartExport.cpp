/*
 * Renders the screen, an enlarged screen or a whole chart into chart.bmp. ExportChartImage freezes
 * the view, works out the area in view pixels and passes it to RenderBands. That paints bands from
 * the bottom upwards, converts each to a 24-bit DIB and appends it to the file, so only one band
 * at a time is in memory. The painting is steered through the global Settings, which FrozenView
 * restores on every return.
 */
#include "view/ChartExport.h"

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

#include "config/Settings.h"
#include "geo/Geopoint.h"
#include "geo/Utilities.h"
#include "platform/DeviceContext.h"
#include "platform/Log.h"
#include "view/BandedBmpFile.h"
#include "view/Geocanvas.h"

namespace {

// The view and the view settings an export changes, put back whichever way
// it ends. While it runs the view is frozen north up, with no automatic chart,
// no relative motion and no return to the chart's own resolution, so that
// every band shows the same pixel space.
class FrozenView {
public:
    // Members are initialised in the order they are declared, so the view and the settings are
    // both saved before the body changes them.
    explicit FrozenView(GeoCanvas& view) : View_(view), Held_(view.HoldView()), Saved_(Settings)
    {
        Settings.CourseUp = false;
        Settings.RelativeMove = false;
        Settings.AutoChart = false;
        Settings.Always1To1 = false;
        View_.SetRotation(0);
    }
    // Also restores the scale, draw scale and grid settings, which are changed later by
    // RenderBands and ExportBandGraticule. The view comes last, once its settings are back.
    ~FrozenView()
    {
        Settings.CourseUp = Saved_.CourseUp;
        Settings.RelativeMove = Saved_.RelativeMove;
        Settings.AutoChart = Saved_.AutoChart;
        Settings.Always1To1 = Saved_.Always1To1;
        Settings.PaintScale = Saved_.PaintScale;
        Settings.DrawScale = Saved_.DrawScale;
        Settings.GridVisible = Saved_.GridVisible;
        Settings.GridNoLatLines = Saved_.GridNoLatLines;
        Settings.GridNoLonLines = Saved_.GridNoLonLines;
        Settings.GridLabelSide = Saved_.GridLabelSide;
        View_.RestoreView(Held_);
    }
    FrozenView(const FrozenView&) = delete;
    FrozenView& operator=(const FrozenView&) = delete;

    // ShowChartAlone gets this same record, so that leaving the quilt is undone together with the
    // rest.
    HeldView& Held() { return Held_; }

private:
    GeoCanvas& View_;
    HeldView Held_;
    // Holds just the settings an export touches. A further one changed during the export has to be
    // added here and in the destructor, or it stays changed afterwards.
    struct Options {
        explicit Options(const SettingsRecord& s)
            : CourseUp(s.CourseUp), RelativeMove(s.RelativeMove), AutoChart(s.AutoChart),
              Always1To1(s.Always1To1), PaintScale(s.PaintScale), GridVisible(s.GridVisible),
              GridNoLatLines(s.GridNoLatLines), GridNoLonLines(s.GridNoLonLines),
              GridLabelSide(s.GridLabelSide), DrawScale(s.DrawScale)
        {
        }
        bool CourseUp, RelativeMove, AutoChart, Always1To1, PaintScale, GridVisible, GridNoLatLines,
            GridNoLonLines, GridLabelSide;
        double DrawScale;
    } Saved_;
};

// The area to render, in view pixels: its top-left corner and size.
struct ExportFrame {
    double OriginX = 0, OriginY = 0;
    int Width = 0, Height = 0;
};

bool IsEnlargement(int k)
{
    return (k >= 1 && k <= 10) || k == 20;
}

bool EnlargedFrame(GeoCanvas& view, int k, ExportFrame& frame)
{
    if (!IsEnlargement(k))
        return false;
    const ViewRect client = view.ClientRect();
    if (k != 1) {
        // the zoom centres the view: the former top-left corner is put back
        double lat = 0, lon = 0;
        // Kept as a geographic point, because the zoom changes the pixel coordinates.
        if (!view.ChartPixelToGeo(view.ScrollOriginX(), view.ScrollOriginY(), lat, lon))
            return false;
        // A factor below 1 enlarges: k = 4 zooms by 0.25, and the same ground then covers four
        // times as many pixels each way.
        if (view.ZoomByResampling(1.0 / k, (client.Left + client.Right) / 2,
                                  (client.Top + client.Bottom) / 2, DatumShift::Off)
            != 0)
            return false;
        ViewPoint origin;
        if (!view.GeoToChartPixel(lat, lon, origin))
            return false;
        view.SetScrollOrigin(origin.X, origin.Y);
    }
    frame.OriginX = view.ScrollOriginX();
    frame.OriginY = view.ScrollOriginY();
    // The same ground needs k times the window's pixels: 1200 wide at k = 10 gives 12000. A result
    // that is too large is refused by ExportChartImage.
    frame.Width = client.Right * k;
    frame.Height = client.Bottom * k;
    return true;
}

bool ChartFrame(GeoCanvas& view, const ExportRequest& request, HeldView& held, ExportFrame& frame)
{
    double lat = 0, lon = 0;
    if (!view.ScreenToGeo(request.PointX, request.PointY, lat, lon, view.ClientRect()))
        return false;
    const ViewChart* chart = view.ChartAt(lat, lon);
    // The base grid is the background, not a chart with an outline to export.
    if (!chart || chart == view.BaseGrid())
        return false;
    if (request.WithBorder && view.Quilting()) {
        // the chart under the point, alone: the quilt's grid comes back as it was
        if (!view.ShowChartAlone(chart->GetHeaderPath(), held))
            return false;
        // Fetched again, as the chart found in the quilt need not be the object now shown alone.
        chart = view.CurrentChart();
        if (!chart)
            return false;
    }
    std::vector<GeoPoint> corners;
    if (request.WithBorder) {
        if (!chart->GetImageOutline(corners) || corners.size() < 3)
            return false;
    } else {
        GeoBounds box;
        if (!chart->GetOutlineBox(box))
            return false;
        // Only corners 0 and 2 are read below, as opposite corners. The south-east one is repeated
        // so that index 2 exists here as in an image outline.
        corners = {GeoPoint(box.North, box.West), GeoPoint(box.South, box.East), GeoPoint(box.South, box.East)};
    }
    ViewPoint first, third;
    if (!view.GeoToChartPixel(corners[0].Lat.Degrees(), corners[0].Lon.Degrees(), first)
        || !view.GeoToChartPixel(corners[2].Lat.Degrees(), corners[2].Lon.Degrees(), third))
        return false;
    // Either corner may be the left or upper one, hence min and max; trunc brings the edges to
    // whole pixels.
    const double x0 = std::trunc(std::min(first.X, third.X)), x1 = std::trunc(std::max(first.X, third.X));
    const double y0 = std::trunc(std::min(first.Y, third.Y)), y1 = std::trunc(std::max(first.Y, third.Y));
    // Written as a negated test so that NaN is refused too, and placed before the casts, since a
    // double out of int's range must not be converted.
    if (!(x1 - x0 <= MaxExportPixels && y1 - y0 <= MaxExportPixels))
        return false;
    frame.OriginX = x0;
    frame.OriginY = y0;
    frame.Width = static_cast<int>(x1 - x0);
    frame.Height = static_cast<int>(y1 - y0);
    return true;
}



QString BandText(int band, int bands, const char* step)
{
    return QStringLiteral("chart.bmp - band %1 / %2 [%3]").arg(band + 1).arg(bands).arg(QLatin1String(step));
}

class Progress {
public:
    // The port may be null; every call then does nothing.
    explicit Progress(ExportProgress* port) : Port_(port) {}
    void Start(int steps) { if (Port_) Port_->Start(steps); }
    void Step() { if (Port_) Port_->Step(); }
    void Text(const QString& text) { if (Port_) Port_->Text(text); }

private:
    ExportProgress* Port_;
};

bool RenderBands(GeoCanvas& view, const ExportRequest& request, const ExportFrame& frame, int k,
                 const QString& folder, Progress& progress)
{
    const int w = frame.Width, h = frame.Height;
    progress.Text(QStringLiteral("..."));
    // A screen is one band if memory allows. Other areas use the requested height, held between 1
    // and the height of the area.
    int b = request.Area == ExportArea::Screen ? h : std::min(h, std::max(1, request.MaxBandRows));
    // Tries whether such an image can be allocated and halves the height until one can, such as
    // 8000, 4000, 2000. Zero means not even one row fits.
    while (b > 0 && QImage(w, b, QImage::Format_RGB32).isNull())
        b /= 2;
    if (b <= 0)
        return false;
    // Rounded up: 1000 rows in bands of 300 make 4 bands, the top one holding 100.
    const int n = (h + b - 1) / b;
    progress.Start(3 * n);
    // Grid lines are off by default in a banded picture. ExportBandGraticule turns the longitude
    // lines on again for some bands; the latitude lines stay off.
    if (n > 1)
        Settings.GridNoLonLines = Settings.GridNoLatLines = true;
    Settings.DrawScale = request.Area == ExportArea::EnlargedScreen ? ExportDrawScale(k, request.WideLines) : 1.0;
    // objects and the scale bar are placed in the band, not in the window
    view.SetClientRect(0, 0, w, b);
    const ViewRect rect{0, 0, w, b};
    const Utilities u;
    // Every early return below leaves the file unfinished, so a former chart.bmp keeps its place.
    BandedBmpFile file(ExportImagePath(folder));
    int counter = 0;
    for (int i = 0; i < n; ++i) {
        if (n > 1)
            ExportBandGraticule(i, k, counter);
        // Only the bottom band may show the scale bar, or it would be repeated up the picture.
        if (i > 0)
            Settings.PaintScale = false;
        // bands are aligned on the area's bottom edge; the top one keeps
        // only its rows inside the area
        const int rows = i == n - 1 ? h - (n - 1) * b : b;
        // For 1000 rows and bands of 300 the origins are 700, 400, 100 and -200 from the area's
        // top. The last band starts 200 rows above the area, so only its bottom 100 rows are kept.
        view.SetScrollOrigin(frame.OriginX, frame.OriginY + h - double(i + 1) * b);
        progress.Text(BandText(i, n, "paint"));
        DibBlock dib;
        {
            // The inner scope frees the painted image before the band is cropped and written, so
            // it does not stay in memory beside the DIB longer than needed.
            DeviceContext dc(w, b);
            if (!dc.Image() || dc.Image()->isNull() || !view.Paint(dc, rect, rect, false, true)) {
                WriteLog("Export: band %d of %d not painted", i + 1, n);
                return false;
            }
            // Pending drawing must reach the image before its pixels are read.
            dc.Flush();
            progress.Step();
            progress.Text(BandText(i, n, "bmp2dib"));
            dib = u.BitmapToDib(*dc.Image(), DibRgb, 24, nullptr);
        }
        if (!dib.isNull() && rows < b)
            dib = BandedBmpFile::BottomRows(dib, rows);
        if (dib.isNull()) {
            WriteLog("Export: band %d of %d not converted", i + 1, n);
            return false;
        }
        progress.Step();
        progress.Text(BandText(i, n, "write"));
        // The first call states the full height h in the header, not the height of the band.
        const bool written = i == 0 ? file.Begin(dib, h) : file.Append(dib);
        if (!written || (request.BandFiles && !u.SaveDib(ExportBandPath(folder, i), dib))) {
            WriteLog("Export: band %d of %d not written", i + 1, n);
            return false;
        }
        progress.Step();
    }
    return file.Finish();
}

} // namespace

void ExportBandGraticule(int band, int enlargement, int& counter)
{
    if (!Settings.GridVisible)
        return;
    // Turns the longitude lines on once in every 2 * enlargement bands. With enlargement 4 they
    // appear in bands 0, 8 and 16, because the counter restarts at 0 and is raised to 1 below. The
    // enlargement must be at least 1, or the remainder would divide by zero.
    if (counter % (2 * enlargement) == 0) {
        Settings.GridNoLonLines = false;
        Settings.GridLabelSide = band != 0;
        counter = 0;
    } else {
        Settings.GridNoLonLines = Settings.GridLabelSide = true;
    }
    ++counter;
}

double ExportDrawScale(int enlargement, bool wideLines)
{
    if (!wideLines)
        return 1.0;
    if (enlargement >= 4 && enlargement <= 6)
        return 2.0;
    if (enlargement >= 7 && enlargement <= 10)
        return 3.0;
    return 1.0;
}

QString ExportImagePath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("chart.bmp"));
}

QString ExportBandPath(const QString& folder, int band)
{
    // Numbered in painting order, so chart0.bmp is the bottom of the picture.
    return QDir(folder).filePath(QStringLiteral("chart%1.bmp").arg(band));
}

bool ExportChartImage(GeoCanvas& view, const ExportRequest& request, const QString& folder,
                      ExportProgress* port)
{
    if (!view.BaseGrid())
        return false;
    // Must come before the area is measured: it turns the view north up, and the frame's pixels
    // are valid only in that state.
    FrozenView frozen(view);
    Progress progress(port);
    ExportFrame frame;
    int k = 1;
    switch (request.Area) {
    case ExportArea::Screen:
        frame.OriginX = view.ScrollOriginX();
        frame.OriginY = view.ScrollOriginY();
        frame.Width = view.ClientRect().Right;
        frame.Height = view.ClientRect().Bottom;
        break;
    case ExportArea::EnlargedScreen:
        k = request.Enlargement;
        if (!EnlargedFrame(view, k, frame))
            return false;
        break;
    case ExportArea::Chart:
        if (!ChartFrame(view, request, frozen.Held(), frame))
            return false;
        break;
    }
    // Catches an empty area as well as one too large, before any band is allocated.
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Width > MaxExportPixels
        || frame.Height > MaxExportPixels) {
        WriteLog("Export: area %d x %d refused", frame.Width, frame.Height);
        return false;
    }
    return RenderBands(view, request, frame, k, folder, progress);
}
