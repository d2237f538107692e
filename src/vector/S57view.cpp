// The chart view the chart windows share: which cells an area needs at its
// scale, and their drawing into a window's picture.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "config/Settings.h"
#include "platform/DeviceContext.h"
#include "vector/S57kernel.h"
#include "vector/S57portrayal.h"
#include "vector/VectorKernel.h"

namespace {

// S57AddClassFilter refuses further classes once the list holds this many.
constexpr int MaxClassFilter = 499;

// The cells of every catalogue that meet the area, of the band the scale
// asks for and every less detailed one, least detailed first. A more detailed
// cell joins them, at its own band's place, where no less detailed cell
// covers its part of the area: zoomed out past its band, a cell alone in its
// waters stays drawn instead of leaving the window blank.
std::vector<const S57CellEntry*> CellsFor(const S57Viewport& v)
{
    const int band = S57UsageBandForScale(v.Scale());
    std::vector<const S57CellEntry*> meeting;
    double south, west, north, east;
    v.Bounds(south, west, north, east);
    for (const S57CatalogueSlot& slot : S57Kernel.Catalogues)
        for (const S57CatalogueRecord& r : slot.Records) {
            const S57CellEntry* e = r.CellEntry;
            // Boxes that merely touch the area count as meeting it. The search through the list
            // keeps a cell that several records point to from being drawn twice.
            if (!e || e->South > north || e->North < south || e->West > east || e->East < west
                || std::find(meeting.begin(), meeting.end(), e) != meeting.end())
                continue;
            meeting.push_back(e);
        }
    // The order of this list is the painting order, so detailed cells end up on top. The stable
    // sort keeps catalogue order among cells of one band.
    std::stable_sort(meeting.begin(), meeting.end(), [](const S57CellEntry* a, const S57CellEntry* b) {
        return a->UsageBand < b->UsageBand;
    });
    std::vector<const S57CellEntry*> cells;
    for (const S57CellEntry* e : meeting) {
        // the cell's part of the area
        const double s = std::max(e->South, south), n = std::min(e->North, north);
        const double w = std::max(e->West, west), ea = std::min(e->East, east);
        // Since cells are taken in rising band order, the less detailed ones have already been
        // decided when a cell gets here. One kept cell must hold the whole visible part by itself;
        // two that cover half each do not count. With band 4 asked for, a band 16 cell is dropped
        // inside a kept band 2 cell and stays where it is alone.
        const auto covers = [&](const S57CellEntry* c) {
            return c->UsageBand < e->UsageBand && c->South <= s && c->North >= n && c->West <= w && c->East >= ea;
        };
        if (e->UsageBand <= band || std::none_of(cells.begin(), cells.end(), covers))
            cells.push_back(e);
    }
    return cells;
}

// Read from the settings at each draw, so a changed contour or colour scheme shows at the next
// draw without a new choice of cells.
S57Portrayal PortrayalNow(int scheme)
{
    S57Portrayal p;
    p.Scheme = scheme;
    p.ShallowContour = Settings.ShallowContour;
    p.SafetyContour = Settings.SafetyContour;
    p.DeepContour = Settings.DeepContour;
    p.TwoShades = Settings.ShowTwoShades;
    p.ShowText = Settings.ShowText;
    p.ShowGrid = Settings.S57ShowGrid;
    p.Overscale = Settings.Overscale;
    // Entries that are listed but not hidden stay out, so the portrayal's list names just the
    // classes to leave undrawn.
    for (const auto& f : S57Kernel.ClassFilter)
        if (f.Hidden)
            p.Hidden.push_back(f.Acronym);
    return p;
}

} // namespace

bool S57ChartViewExists() { return S57Kernel.ChartView != nullptr; }

bool S57ViewDrewNothing() { return S57Kernel.ChartView && S57Kernel.ChartView->DrewNothing; }

QStringList S57LoadedCells()
{
    QStringList paths;
    if (S57Kernel.ChartView)
        for (const S57CellEntry* e : S57Kernel.ChartView->Loaded)
            paths << QString::fromUtf8(e->Path.c_str());
    return paths;
}

bool S57DrawView(DeviceContext& dc, int width, int height, double latitude, double longitude,
                 double range, double rotation, int projection)
{
    (void)projection;   // the view is always Mercator
    // Written as !(range > 0), the test also turns away a range that is not a number. A refusal
    // leaves the shared view as it was.
    if (!S57KernelActive || !S57Kernel.Dictionary || width <= 0 || height <= 0
        || !(range > 0) || !std::isfinite(range) || !std::isfinite(latitude)
        || !std::isfinite(longitude) || !std::isfinite(rotation))
        return false;
    // A window of another size needs a view of its own size.
    S57View* view = S57Kernel.ChartView.get();
    if (view && (view->Width != width || view->Height != height)) {
        S57EndView();
        view = nullptr;
    }
    if (!view) {
        S57Kernel.ChartView = std::make_unique<S57View>();
        view = S57Kernel.ChartView.get();
        view->Width = width;
        view->Height = height;
    }
    S57Viewport port(width, height, latitude, longitude, range, rotation, Settings.ScreenHeight,
                     S57ScreenPixelHeight());
    // The cell list is chosen again only when the position, rotation or range has moved beyond
    // these tolerances; redrawing the same area reuses it. The test is the negation of "all
    // within", so a stored value that is not a number counts as moved.
    if (!(std::fabs(view->Latitude - latitude) <= 1e-10
          && std::fabs(view->Longitude - longitude) <= 1e-10
          && std::fabs(view->Rotation - rotation) <= 1e-10 && std::fabs(view->Range - range) <= 0.001)) {
        view->Latitude = latitude;
        view->Longitude = longitude;
        view->Range = range;
        view->Rotation = rotation;
        view->UsageBand = S57UsageBandForScale(port.Scale());
        view->Loaded = CellsFor(port);
    }
    const S57Portrayal portrayal = PortrayalNow(Settings.NightMode ? Settings.ColourScheme : 0);
    // no cell and no grid: a blank layer blended over the chart would change
    // none of its pixels
    view->DrewNothing = view->Loaded.empty() && !portrayal.ShowGrid;
    // This is a success: the caller's picture is already right, and S57ViewDrewNothing tells this
    // case apart.
    if (view->DrewNothing)
        return true;
    QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return false;
    // A new QImage holds undefined pixels, which would be blended over the chart wherever no
    // feature paints.
    layer.fill(Qt::transparent);
    {
        // The inner block ends the painter before the layer is handed on for blending.
        QPainter painter(&layer);
        // A cell that cannot be had is passed over and the others are still drawn. The shared
        // pointer holds each cell for as long as it is being painted.
        for (const S57CellEntry* e : view->Loaded)
            if (std::shared_ptr<const S57Cell> cell = S57Kernel.Cell(e->Path.c_str()))
                S57DrawFeatures(painter, port, *cell, portrayal);
        if (portrayal.ShowGrid)
            S57DrawGrid(painter, port, portrayal);
    }
    dc.AlphaBlend(0, 0, width, height, layer, 0, 0, width, height, 255, true);
    return true;
}

// The cell list goes with the view, so the next S57DrawView chooses cells anew even for an
// unchanged area.
void S57EndView() { S57Kernel.ChartView.reset(); }

void S57ResetView() { S57EndView(); }

// Draws a single cell without touching the shared view, so the chart windows' cell list survives
// it.
bool S57DrawCell(const S57CellEntry& entry, DeviceContext& dc, int width, int height,
                 double rotation, double north, double west, double south, double east)
{
    (void)west;
    (void)east;
    if (!S57KernelActive || !S57Kernel.Dictionary || width <= 0 || height <= 0)
        return false;
    std::shared_ptr<const S57Cell> cell = S57Kernel.Cell(entry.Path.c_str());
    if (!cell)
        return false;
    // Half the height in degrees times 60 gives the range in nautical miles: from 50.0 to 50.2 it
    // is 0.2 * 30 = 6 about latitude 50.1. West and east set just the centre, as the width shown
    // follows from the picture's shape.
    const double range = std::fabs(north - south) * 30;
    if (!(range > 0) || !std::isfinite(range))
        return false;
    const S57Viewport port(width, height, (north + south) / 2, (west + east) / 2, range, rotation,
                           Settings.ScreenHeight, S57ScreenPixelHeight());
    // Night mode takes the night scheme here whatever colour scheme is set.
    S57Portrayal portrayal = PortrayalNow(Settings.NightMode ? 4 : 0);
    portrayal.ShowGrid = false;
    QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return false;
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        S57DrawFeatures(painter, port, *cell, portrayal);
    }
    dc.AlphaBlend(0, 0, width, height, layer, 0, 0, width, height, 255, true);
    return true;
}

bool S57AddClassFilter(const char* className)
{
    if (!className || static_cast<int>(S57Kernel.ClassFilter.size()) >= MaxClassFilter)
        return false;
    VectorKernel::ClassFilterEntry e;
    std::strncpy(e.Acronym, className, 6);
    // strncpy leaves no terminator when the name has six letters or more, so it is written here.
    // Longer names are cut to six.
    e.Acronym[6] = '\0';
    S57Kernel.ClassFilter.push_back(e);
    return true;
}

bool S57SetClassFilter(const char* className, bool hidden)
{
    if (className) {
        for (auto& e : S57Kernel.ClassFilter)
            if (QString::fromLatin1(e.Acronym).compare(QString::fromLatin1(className),
                                                       Qt::CaseInsensitive) == 0) {
                e.Hidden = hidden;
                break;
            }
    }
    S57EndView();
    return true;
}
