#pragma once
// What the chart view asks of the charts it shows and of the catalogue it
// chooses them from. The chart classes of the charts subsystem stand behind
// these interfaces (an adapter per family), so that the view's logic is tested
// with small fakes and does not change when a chart kind is added.
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "charts/Gridmap.h"
#include "charts/Map.h"
#include "geo/Geopoint.h"
#include "platform/DibBlock.h"

// A rectangle of positions: west and east longitudes, north and south latitudes.
struct GeoBounds {
    double West = 0;
    double North = 0;
    double East = 0;
    double South = 0;
    bool operator==(const GeoBounds&) const = default;
};

// An opened chart, a catalogue record or a grid. Conversions take and give
// unrounded doubles where the chart does, and report failure by false.
class ViewChart {
public:
    virtual ~ViewChart() = default;

    virtual int GetKind() const = 0;
    virtual QString GetFilePath() const = 0;
    virtual QString GetTitle() const = 0;
    virtual QString GetChartId() const = 0;
    virtual double GetScale() const = 0;
    virtual QString GetEditionDate() const = 0;
    virtual int GetDatum() const = 0;
    virtual int GetProjection() const = 0;
    // The chart's own shift to WGS-84 (degrees); false when it has none.
    virtual bool GetDatumShift(double& dlat, double& dlon) const = 0;
    virtual bool IsNorthUpMercator() const = 0;
    // Chart header path (the file the chart is opened from again).
    virtual QString GetHeaderPath() const = 0;
    // Takes part in quilting.
    virtual bool QuiltEnabled() const = 0;
    virtual double GetNominalPixelsPerRadian() const = 0;
    virtual double GetPixelsPerRadian() const = 0;
    virtual double GetImageWidth() const = 0;
    virtual double GetImageHeight() const = 0;
    // Modification time of the chart file (invalid for a chart without file);
    // part of the keys of the caches that hold decoded charts and tiles.
    virtual QDateTime GetModificationTime() const = 0;

    virtual bool GeoToPixel(double latitude, double longitude, double& x, double& y) const = 0;
    virtual bool PixelToGeo(double x, double y, double& latitude, double& longitude) const = 0;
    // A spherical Mercator grid's pixel space, where a position's pixel is a
    // scaling of its longitude and Mercator ordinate; none for a chart.
    virtual std::optional<MercatorPixels> GridPixels() const { return std::nullopt; }

    // The coverage polygon; its bounding box.
    virtual bool GetOutline(std::vector<GeoPoint>& outline) const = 0;
    virtual bool GetOutlineBox(GeoBounds& box) const = 0;
    virtual bool OutlineBoxContains(double latitude, double longitude) const = 0;
    // Positions of the image corners (top-left, top-right, bottom-right, bottom-left).
    virtual bool GetImageOutline(std::vector<GeoPoint>& corners) const = 0;
    virtual bool GetOutlineCentre(double& latitude, double& longitude) const = 0;
    // Polygon test in pixels: choice 0 the chart outline, 1 the image corners.
    virtual bool ContainsPoint(const GeoPoint& point, int choice) const = 0;
    // Direction of true north in the image at a position, degrees.
    virtual double NorthAngleAt(double latitude, double longitude, double distanceNm) const = 0;

    // The pixel window and decimation that show a geographic rectangle in a
    // target rectangle.
    virtual bool GetWindowForArea(const GeoBounds& area, int left, int top, int right, int bottom,
                                  int& x0, int& y0, int& width, int& height, int& decimation) const = 0;
    // The 8-bit image of a pixel window at a decimation; null on failure.
    virtual DibBlock GetImage(int x0, int y0, int width, int height, int decimation) = 0;
    // The count x count pixels at the top-left of every decimation x
    // decimation block of a window in one image, decoded in one pass (null on
    // failure); none where the chart decodes no such image.
    virtual std::optional<DibBlock> GetSampledImage(int /*x0*/, int /*y0*/, int /*width*/, int /*height*/,
                                                    int /*decimation*/, int /*count*/)
    {
        return std::nullopt;
    }
    // The whole image decimated to fit the size; null for a chart without one
    // (grids, vector cells).
    virtual DibBlock GetThumbnail(int /*maxWidth*/, int /*maxHeight*/) { return {}; }

    // Grids only: a new pixel size over the same outline.
    virtual bool SetImageSize(double width, double height) = 0;
};

// Makes the chart objects the view owns.
class ViewChartFactory {
public:
    virtual ~ViewChartFactory() = default;
    // A chart of the kind loaded from its file; null when it cannot be loaded.
    virtual std::unique_ptr<ViewChart> LoadChart(int kind, const QString& path) = 0;
    // The world grid (latitude 89 to -89, longitude -180 to 180) at a resolution.
    virtual std::unique_ptr<ViewChart> WorldGrid(double pixelsPerRadian) = 0;
    // A grid of the given pixel size over a region (its points 0 and 2 are the corners).
    virtual std::unique_ptr<ViewChart> FittedGrid(const std::vector<GeoPoint>& region, int projection,
                                                  double width, double height) = 0;
};

// The chart catalogue, as the view reads it. Records stay owned by it.
class ViewAtlas {
public:
    virtual ~ViewAtlas() = default;
    virtual int ChartCount() const = 0;
    virtual const ViewChart* GetChart(int index) const = 0;
    // Index of the most detailed chart containing the position; -1 when none.
    virtual int BestChartAt(double latitude, double longitude) const = 0;
};
