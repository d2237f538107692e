/*
 * Lets the view use charts of differing formats through the ViewChart interface, by passing calls
 * to a Map and converting types on the way. A MapViewChart either owns its map, as those made by
 * MapChartFactory do, or borrows a catalogue record, as those of AtlasView do. Questions for a
 * calibrated map or a grid depend on a dynamic_cast, with a fallback for other maps. AtlasView
 * makes an adapter when a record is first asked for and keeps it for later calls, keyed by the
 * record's address.
 */
#include "view/MapViewChart.h"

#include <QFileInfo>
#include <unordered_set>

#include "charts/Atlas.h"
#include "charts/Gridmap.h"
#include "charts/Maptechmap.h"
#include "charts/Noaacapmap.h"
#include "charts/Noaamap.h"
#include "charts/Softchartmap.h"
#include "geo/Georegion.h"
#include "charts/Dencmap.h"

namespace {

// Points the region cannot give are skipped, so the result may hold fewer than Count() entries,
// still in the region's order.
void RegionPoints(const GeoRegion& region, std::vector<GeoPoint>& points)
{
    points.clear();
    for (int i = 0; i < region.Count(); ++i) {
        GeoPoint p;
        if (region.GetGeoPoint(i, p))
            points.push_back(p);
    }
}

QDateTime FileModificationTime(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() ? file.lastModified() : QDateTime();
}

} // namespace

// The delegated constructor takes the raw pointer before the move. Moving a unique_ptr leaves the
// map itself where it is, so Map_ and Calibrated_ stay valid.
MapViewChart::MapViewChart(std::unique_ptr<Map> map) : MapViewChart(map.get())
{
    Owned_ = std::move(map);
    Modified_ = FileModificationTime(GetFilePath());
}

// Calibrated_ is null for a map of another kind, so the methods here test it before use. Map_ is
// used untested: callers must pass a real map.
MapViewChart::MapViewChart(Map* map) : Map_(map), Calibrated_(dynamic_cast<CalibratedMap*>(map)) {}

QDateTime MapViewChart::GetModificationTime() const
{
    if (Owned_)
        return Modified_;
    // a record lives as long as the catalogue, whose files may change meanwhile
    return FileModificationTime(GetFilePath());
}

QString MapViewChart::GetHeaderPath() const
{
    return QString::fromStdString(Map_->GetHeaderPath());
}

bool MapViewChart::GetDatumShift(double& dlat, double& dlon) const
{
    return Map_->GetDatumShift(dlat, dlon);
}

double MapViewChart::GetPixelsPerRadian() const
{
    return Calibrated_ ? Calibrated_->GetPixelsPerRadian() : Map_->GetNominalPixelsPerRadian();
}

bool MapViewChart::GeoToPixel(double latitude, double longitude, double& x, double& y) const
{
    return Map_->GeoToPixel(latitude, longitude, x, y);
}

std::optional<MercatorPixels> MapViewChart::GridPixels() const
{
    auto* grid = dynamic_cast<GridMap*>(Map_);
    return grid ? grid->Pixels() : std::nullopt;
}

bool MapViewChart::PixelToGeo(double x, double y, double& latitude, double& longitude) const
{
    return Map_->PixelToGeo(x, y, latitude, longitude);
}

bool MapViewChart::GetOutline(std::vector<GeoPoint>& outline) const
{
    GeoRegion region;
    if (!Map_->GetOutline(region))
        return false;
    RegionPoints(region, outline);
    return !outline.empty();
}

bool MapViewChart::GetOutlineBox(GeoBounds& box) const
{
    GeoRegion region;
    double n = 0, w = 0, s = 0, e = 0;
    if (!Map_->GetOutlineBox(region) || !region.GetCorners(n, w, s, e))
        return false;
    // All four are doubles, so a swapped order would still compile: GetCorners fills north, west,
    // south, east, while the box is built west, north, east, south.
    box = GeoBounds{w, n, e, s};
    return true;
}

bool MapViewChart::OutlineBoxContains(double latitude, double longitude) const
{
    return Map_->OutlineBoxContains(latitude, longitude);
}

// Unlike with GetOutline, success does not promise a corner: a region without usable points leaves
// the list empty and still returns true.
bool MapViewChart::GetImageOutline(std::vector<GeoPoint>& corners) const
{
    GeoRegion region;
    if (!Calibrated_ || !Calibrated_->GetImageOutline(region))
        return false;
    RegionPoints(region, corners);
    return true;
}

bool MapViewChart::GetOutlineCentre(double& latitude, double& longitude) const
{
    return Calibrated_ && Calibrated_->GetOutlineCentre(latitude, longitude);
}

bool MapViewChart::ContainsPoint(const GeoPoint& point, int choice) const
{
    return Calibrated_ && Calibrated_->ContainsPoint(point, static_cast<std::uint8_t>(choice));
}

double MapViewChart::NorthAngleAt(double latitude, double longitude, double distanceNm) const
{
    return Calibrated_ ? Calibrated_->NorthAngleAt(latitude, longitude, distanceNm) : 0.0;
}

bool MapViewChart::GetWindowForArea(const GeoBounds& area, int left, int top, int right, int bottom,
                                    int& x0, int& y0, int& width, int& height, int& decimation) const
{
    return Map_->GetWindowForArea(area.West, area.North, area.East, area.South, left, top, right,
                                  bottom, x0, y0, width, height, decimation);
}

DibBlock MapViewChart::GetImage(int x0, int y0, int width, int height, int decimation)
{
    return Map_->GetImage(x0, y0, width, height, decimation);
}

bool MapViewChart::SetImageSize(double width, double height)
{
    auto* grid = dynamic_cast<GridMap*>(Map_);
    return grid && grid->SetImageSize(width, height);
}

std::unique_ptr<ViewChart> MapChartFactory::LoadChart(int kind, const QString& path)
{
    std::unique_ptr<Map> map;
    if (kind == KindNoaa)
        map = std::make_unique<NoaaMap>();
    else if (kind == KindMaptech)
        map = std::make_unique<MaptechMap>();
    else if (kind == KindSoftChart)
        map = std::make_unique<SoftChartMap>();
    else if (kind == KindNoaaCap)
        map = std::make_unique<NoaaCapMap>();
    else if (kind == KindVectorCell)
        map = std::make_unique<DENCMap>();
    // An unknown kind leaves map null, and the test stops before Load. The temporary byte array
    // lives until the whole condition is evaluated, so its pointer holds throughout Load. A map
    // that fails to load is freed on return.
    if (!map || !map->Load(path.toLocal8Bit().constData()))
        return nullptr;
    return std::make_unique<MapViewChart>(std::move(map));
}

std::unique_ptr<ViewChart> MapChartFactory::WorldGrid(double pixelsPerRadian)
{
    GeoRegion region;
    region.AddPoint(89, -180);
    region.AddPoint(89, 180);
    region.AddPoint(-89, 180);
    region.AddPoint(-89, -180);
    auto grid = std::make_unique<GridMap>(region, pixelsPerRadian);
    // Phrased this way, the test would also turn away a NaN width, which a test for width <= 0
    // would let through.
    if (!(grid->GetImageWidth() > 0))
        return nullptr;
    return std::make_unique<MapViewChart>(std::move(grid));
}

std::unique_ptr<ViewChart> MapChartFactory::FittedGrid(const std::vector<GeoPoint>& corners,
                                                       int projection, double width, double height)
{
    // Fewer than three corners enclose no area to fit a grid to.
    if (corners.size() < 3)
        return nullptr;
    GeoRegion region;
    for (const GeoPoint& p : corners)
        region.AddPoint(p.Lat.Degrees(), p.Lon.Degrees());
    auto grid = std::make_unique<GridMap>(region, projection, width, height);
    if (!(grid->GetImageWidth() > 0))
        return nullptr;
    return std::make_unique<MapViewChart>(std::move(grid));
}

int AtlasView::ChartCount() const
{
    return Atlas_.ChartCount();
}

// The adapter stays owned by Records_; the pointer holds until a later call drops or replaces its
// entry.
const ViewChart* AtlasView::Record(Map* map) const
{
    if (!map)
        return nullptr;
    const auto found = Records_.find(map);
    // The address alone does not identify a record: after a rebuild a new one may sit where a
    // freed one was, so the file paths must agree too.
    if (found != Records_.end() && found->second->GetFilePath() == QString::fromUtf8(map->GetFilePath()))
        return found->second.get();
    // a rebuilt catalogue frees its records: forget adapters of records it no longer holds
    std::unordered_set<const Map*> held;
    for (int i = 0; i < Atlas_.ChartCount(); ++i)
        held.insert(Atlas_.GetChart(i));
    // Only the key addresses are compared, because the records behind them may already be freed.
    std::erase_if(Records_, [&held](const auto& entry) { return !held.contains(entry.first); });
    // Finds the entry whose path no longer matched or makes an empty one; the assignment then puts
    // in a new adapter and destroys an old one.
    std::unique_ptr<MapViewChart>& adapter = Records_[map];
    adapter = std::make_unique<MapViewChart>(map);
    return adapter.get();
}

// An index for which the catalogue gives null yields null and leaves Records_ alone.
const ViewChart* AtlasView::GetChart(int index) const
{
    return Record(Atlas_.GetChart(index));
}

int AtlasView::BestChartAt(double latitude, double longitude) const
{
    return Atlas_.BestChartAt(latitude, longitude);
}
