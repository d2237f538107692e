/*
 * Simulates charts, a chart loader and a chart catalogue for view tests without chart files on
 * disk. The catalogue's Add stores a spec twice, in the loader's table by path and as a searchable
 * record, so a chart found by position can also be opened. Pixel windows, image corners and
 * containment rest on one pair of conversions between position and pixel, and images are a
 * computed block pattern. The scene joins the pieces, resets the global Settings and builds views
 * wired to them.
 */
#include "ViewFakes.h"

#include <QPointF>
#include <algorithm>
#include <cmath>

#include "config/SettingsTable.h"
#include "geo/Sailings.h"
#include "geo/Utilities.h"
#include "platform/Messages.h"
#include "shell/Globals.h"

namespace viewfakes {

namespace {

double Ordinate(double lat)
{
    return Utilities().MercatorOrdinate(lat);
}

} // namespace

ChartSpec AreaChart(const QString& path, double north, double west, double south, double east,
                    double width, double height, double scale)
{
    ChartSpec spec;
    spec.Path = path;
    // Takes what follows the last slash and cuts it at the first dot, so /c/a.kap gives a.
    spec.ChartId = path.section('/', -1).section('.', 0, 0);
    spec.North = north;
    spec.West = west;
    spec.South = south;
    spec.East = east;
    spec.Width = width;
    spec.Height = height;
    spec.Scale = scale;
    return spec;
}

FakeChart::FakeChart(const ChartSpec& spec, Counters* counters) : Spec(spec), Count(counters) {}

bool FakeChart::GetDatumShift(double& dlat, double& dlon) const
{
    dlat = Spec.ShiftLat;
    dlon = Spec.ShiftLon;
    return dlat != 0 || dlon != 0;
}

// Averages the horizontal and vertical densities. A width of 2000 over 2 degrees gives 2000 /
// 0.0349, about 57300; the height is divided by its span in Mercator ordinates. Neither span may
// be zero.
double FakeChart::GetPixelsPerRadian() const
{
    const double dl = (Spec.East - Spec.West) * DegToRad;
    const double dm = Ordinate(Spec.North) - Ordinate(Spec.South);
    return (Spec.Width / dl + Spec.Height / dm) / 2;
}

// Latitude scales by its ordinate, counted from the north edge because y grows downwards. With
// West -44, East -42 and a width of 2000, longitude -43 lands on x 1000. Nothing is clipped: a
// position off the chart gets a pixel off the image and still returns true.
bool FakeChart::GeoToPixel(double latitude, double longitude, double& x, double& y) const
{
    const double ux = (longitude - Spec.West) / (Spec.East - Spec.West) * Spec.Width;
    const double uy = (Ordinate(Spec.North) - Ordinate(latitude))
                      / (Ordinate(Spec.North) - Ordinate(Spec.South)) * Spec.Height;
    const double a = Spec.Skew * DegToRad;
    const double cx = Spec.Width / 2, cy = Spec.Height / 2;
    x = cx + (ux - cx) * std::cos(a) - (uy - cy) * std::sin(a);
    y = cy + (ux - cx) * std::sin(a) + (uy - cy) * std::cos(a);
    return true;
}

// Undoes GeoToPixel in reverse order, first the turn with its angle negated, then the scaling. The
// two must change together.
bool FakeChart::PixelToGeo(double x, double y, double& latitude, double& longitude) const
{
    const double a = -Spec.Skew * DegToRad;
    const double cx = Spec.Width / 2, cy = Spec.Height / 2;
    const double ux = cx + (x - cx) * std::cos(a) - (y - cy) * std::sin(a);
    const double uy = cy + (x - cx) * std::sin(a) + (y - cy) * std::cos(a);
    longitude = Spec.West + ux / Spec.Width * (Spec.East - Spec.West);
    const double m = Ordinate(Spec.North) - uy / Spec.Height * (Ordinate(Spec.North) - Ordinate(Spec.South));
    latitude = Utilities().InverseMercator(m);
    return true;
}

bool FakeChart::GetImageOutline(std::vector<GeoPoint>& corners) const
{
    corners.clear();
    // Uses the last pixel, not the edge beyond it: from -1 to 1 degree over 1000 pixels the east
    // corner is at 0.998.
    const double px[4][2] = {{0, 0}, {Spec.Width - 1, 0}, {Spec.Width - 1, Spec.Height - 1}, {0, Spec.Height - 1}};
    for (const auto& p : px) {
        double lat = 0, lon = 0;
        PixelToGeo(p[0], p[1], lat, lon);
        corners.emplace_back(lat, lon);
    }
    return true;
}

bool FakeChart::GetOutline(std::vector<GeoPoint>& outline) const
{
    if (Spec.Skew == 0) {
        outline = {GeoPoint(Spec.North, Spec.West), GeoPoint(Spec.North, Spec.East),
                   GeoPoint(Spec.South, Spec.East), GeoPoint(Spec.South, Spec.West)};
        return true;
    }
    return GetImageOutline(outline);
}

bool FakeChart::GetOutlineBox(GeoBounds& box) const
{
    std::vector<GeoPoint> outline;
    GetOutline(outline);
    box = GeoBounds{outline[0].Lon.Degrees(), outline[0].Lat.Degrees(), outline[0].Lon.Degrees(),
                    outline[0].Lat.Degrees()};
    for (const GeoPoint& p : outline) {
        box.West = std::min(box.West, p.Lon.Degrees());
        box.East = std::max(box.East, p.Lon.Degrees());
        box.North = std::max(box.North, p.Lat.Degrees());
        box.South = std::min(box.South, p.Lat.Degrees());
    }
    return true;
}

// Borders count as inside. The box of a turned chart reaches past its outline, so it can hold
// positions that are off the chart.
bool FakeChart::OutlineBoxContains(double latitude, double longitude) const
{
    GeoBounds b;
    GetOutlineBox(b);
    return longitude >= b.West && longitude <= b.East && latitude >= b.South && latitude <= b.North;
}

bool FakeChart::GetOutlineCentre(double& latitude, double& longitude) const
{
    return PixelToGeo(Spec.Width / 2, Spec.Height / 2, latitude, longitude);
}

// Choice 0 tests the outline, any other value the image corners. Polygon and point are both
// compared in pixels. Catalogue records have no counters, so calls on them are not counted.
bool FakeChart::ContainsPoint(const GeoPoint& point, int choice) const
{
    if (Count)
        ++Count->ContainsCalls;
    std::vector<GeoPoint> polygon;
    if (choice == 0)
        GetOutline(polygon);
    else
        GetImageOutline(polygon);
    std::vector<QPointF> pixels;
    for (const GeoPoint& p : polygon) {
        double x = 0, y = 0;
        GeoToPixel(p.Lat.Degrees(), p.Lon.Degrees(), x, y);
        pixels.emplace_back(x, y);
    }
    double x = 0, y = 0;
    GeoToPixel(point.Lat.Degrees(), point.Lon.Degrees(), x, y);
    return Utilities().PointInPolygon(pixels.data(), static_cast<int>(pixels.size()), x, y);
}

bool FakeChart::GetWindowForArea(const GeoBounds& area, int left, int top, int right, int bottom,
                                 int& x0, int& y0, int& width, int& height, int& decimation) const
{
    double xa = 0, ya = 0, xb = 0, yb = 0;
    GeoToPixel(area.North, area.West, xa, ya);
    GeoToPixel(area.South, area.East, xb, yb);
    // Floor of the value plus a half also rounds negative values properly, where a cast would cut
    // towards zero. The window is not clipped to the image, so x0 and y0 may be negative.
    x0 = static_cast<int>(std::floor(std::min(xa, xb) + 0.5));
    y0 = static_cast<int>(std::floor(std::min(ya, yb) + 0.5));
    const int last = Spec.WholeWindow ? 1 : 0;
    width = static_cast<int>(std::floor(std::fabs(xb - xa) + 0.5)) + last;
    height = static_cast<int>(std::floor(std::fabs(yb - ya) + 0.5)) + last;
    const int tw = std::max(1, right - left), th = std::max(1, bottom - top);
    // The smaller ratio wins, so the finer side is not thinned below the target size: a 1300 x
    // 2000 window on 640 x 480 gives 2 and 4, hence 2.
    decimation = Spec.ForceDecimation ? Spec.ForceDecimation : std::max(1, std::min(width / tw, height / th));
    return width > 0 && height > 0;
}

DibBlock FakeChart::GetImage(int x0, int y0, int width, int height, int decimation)
{
    // Counted before the failure test, so a failed decode adds to the total too.
    if (Count)
        ++Count->ImagesDecoded;
    if (Spec.FailImages) {
        // as the chart decoders do
        ShowMessage(QStringLiteral("row mismatch"), QStringLiteral("ERRO IMAGEREADER"), MB_OK, MB_ICONERROR);
        return DibBlock();
    }
    const int w = width / decimation, h = height / decimation;
    std::vector<QRgb> table;
    for (int i = 0; i < Spec.Colours; ++i) {
        const int c = Spec.ColourBase + i;
        table.push_back(qRgb((c * 53) % 256, (c * 97) % 256, (c * 151) % 256));
    }
    // every pixel is written below, as the chart decoders do
    DibBlock dib = NewDibForOverwrite(w, h, 8, table.data(), Spec.Colours);
    // The loops below write only w bytes a row, which leaves the alignment bytes after them unset.
    ClearDibPadding(dib);
    // the pattern's part of each column once for all rows (-1 outside the
    // image), so that the stand-in decodes as cheaply as its purpose asks
    const int colours = std::max(1, Spec.Colours);
    std::vector<int> columns(static_cast<size_t>(std::max(0, w)));
    for (int i = 0; i < w; ++i) {
        const int x = x0 + i * decimation;
        columns[static_cast<size_t>(i)] = x >= 0 && x < Spec.Width ? (x / 50) % colours : -1;
    }
    for (int j = 0; j < h; ++j) {
        uint8_t* row = DibRow(dib, j);
        const int y = y0 + j * decimation;
        const int part = y >= 0 && y < Spec.Height ? (y / 50) % colours : -1;
        for (int i = 0; i < w; ++i) {
            const int c = columns[static_cast<size_t>(i)];
            // Both parts are below colours, so one subtraction replaces a modulo: 3 + 2 with 4
            // colours gives 5 - 4 = 1.
            const int sum = c + part;
            row[i] = c < 0 || part < 0 ? 0 : static_cast<uint8_t>(sum >= colours ? sum - colours : sum);
        }
    }
    return dib;
}

// Repeats GetImage's block and colour formulas, so both must change together. With 4 colours and
// base 0, pixel (120, 60) has index 2 + 1 = 3, which is (159, 35, 197). The pixel must lie inside
// the image and Colours must not be 0.
QRgb FakeChart::ColourAt(int x, int y) const
{
    const int c = Spec.ColourBase + ((x / 50) + (y / 50)) % Spec.Colours;
    return qRgb((c * 53) % 256, (c * 97) % 256, (c * 151) % 256);
}

bool FakeChart::SetImageSize(double, double)
{
    return false; // not a grid
}

// A path listed under another kind fails like an unknown one, and neither counts as a load. The
// chart copies its spec but points to Count, so the factory must outlive it.
std::unique_ptr<ViewChart> FakeFactory::LoadChart(int kind, const QString& path)
{
    auto it = Files.find(path);
    if (it == Files.end() || it->second.Kind != kind)
        return nullptr;
    ++Count.Loads;
    return std::make_unique<FakeChart>(it->second, &Count);
}

std::unique_ptr<ViewChart> FakeFactory::WorldGrid(double pixelsPerRadian)
{
    return Grids.WorldGrid(pixelsPerRadian);
}

std::unique_ptr<ViewChart> FakeFactory::FittedGrid(const std::vector<GeoPoint>& region, int projection,
                                                   double width, double height)
{
    return Grids.FittedGrid(region, projection, width, height);
}

// Adding a path twice replaces the loader's spec but appends a second record.
void FakeAtlas::Add(const ChartSpec& spec)
{
    Factory.Files[spec.Path] = spec;
    Records.push_back(std::make_unique<FakeChart>(spec, nullptr));
}

const ViewChart* FakeAtlas::GetChart(int index) const
{
    return index < 0 || index >= ChartCount() ? nullptr : Records[index].get();
}

// The strict comparison leaves a tie with the chart added first; -1 means no box holds the
// position.
int FakeAtlas::BestChartAt(double latitude, double longitude) const
{
    int best = -1;
    for (int i = 0; i < ChartCount(); ++i) {
        if (!Records[i]->OutlineBoxContains(latitude, longitude))
            continue;
        if (best < 0 || Records[i]->GetScale() < Records[best]->GetScale())
            best = i;
    }
    return best;
}

// Settings is global and overwritten here, so a test must make its own changes after the scene is
// built.
FakeScene::FakeScene()
{
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    services.Charts = &factory;
    services.Atlas = &atlas;
    services.Tiles = &tiles;
}

FakeScene::~FakeScene()
{
    FillSettingsDefaults(Settings);
}

// The client rectangle comes first because the scroll limits are computed from it.
std::unique_ptr<GeoCanvas> FakeScene::MakeView(int width, int height)
{
    auto view = std::make_unique<GeoCanvas>(services);
    view->SetClientRect(0, 0, width, height);
    view->UpdateScrollLimits(view->ClientRect());
    return view;
}

} // namespace viewfakes
