#pragma once
// Small stand-ins for the charts, grids and catalogue the chart view is wired
// to, with counters that let the tests see what the view asked for.
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"
#include "view/ViewChart.h"
#include "view/ViewServices.h"
#include "traffic/Vessel.h"

namespace viewfakes {

// A chart over a rectangle of positions in spherical Mercator, optionally
// turned by a skew angle about its image centre.
struct ChartSpec {
    int Kind = KindNoaa;
    QString Path;
    QString ChartId;
    double North = 1, West = -1, South = -1, East = 1;
    double Width = 1000, Height = 1000;
    double Skew = 0; // degrees, image turned clockwise
    double Scale = 50000;
    int Datum = DatumWgs84;
    double ShiftLat = 0, ShiftLon = 0; // DTM shift (datum code 0)
    bool Quilt = true;
    // Colour index of every pixel (0..count-1) through this many table entries.
    int Colours = 4;
    int ColourBase = 0; // first colour of the table (to tell charts apart)
    int ForceDecimation = 0; // GetWindowForArea's decimation when not 0
    bool FailImages = false; // GetImage gives nothing
    // GetWindowForArea counts the last pixel as well, as the chart decoders
    // do (by default the window is a pixel short and drawn stretched)
    bool WholeWindow = false;
};

// A north-up chart over a rectangle of positions, its id the file's base name.
ChartSpec AreaChart(const QString& path, double north, double west, double south, double east,
                    double width, double height, double scale = 50000);

struct Counters {
    int ContainsCalls = 0;
    int ImagesDecoded = 0;
    int Loads = 0;
};

class FakeChart : public ViewChart {
public:
    FakeChart(const ChartSpec& spec, Counters* counters);

    int GetKind() const override { return Spec.Kind; }
    QString GetFilePath() const override { return Spec.Path; }
    QString GetTitle() const override { return QStringLiteral("Title ") + Spec.ChartId; }
    QString GetChartId() const override { return Spec.ChartId; }
    double GetScale() const override { return Spec.Scale; }
    QString GetEditionDate() const override { return QStringLiteral("2020"); }
    int GetDatum() const override { return Spec.Datum; }
    int GetProjection() const override { return 1; }
    bool GetDatumShift(double& dlat, double& dlon) const override;
    bool IsNorthUpMercator() const override { return Spec.Skew == 0; }
    QString GetHeaderPath() const override { return Spec.Path; }
    bool QuiltEnabled() const override { return Spec.Quilt; }
    double GetNominalPixelsPerRadian() const override { return GetPixelsPerRadian(); }
    double GetPixelsPerRadian() const override;
    double GetImageWidth() const override { return Spec.Width; }
    double GetImageHeight() const override { return Spec.Height; }
    QDateTime GetModificationTime() const override { return QDateTime(); }
    bool GeoToPixel(double latitude, double longitude, double& x, double& y) const override;
    bool PixelToGeo(double x, double y, double& latitude, double& longitude) const override;
    bool GetOutline(std::vector<GeoPoint>& outline) const override;
    bool GetOutlineBox(GeoBounds& box) const override;
    bool OutlineBoxContains(double latitude, double longitude) const override;
    bool GetImageOutline(std::vector<GeoPoint>& corners) const override;
    bool GetOutlineCentre(double& latitude, double& longitude) const override;
    bool ContainsPoint(const GeoPoint& point, int choice) const override;
    double NorthAngleAt(double, double, double) const override { return Spec.Skew; }
    bool GetWindowForArea(const GeoBounds& area, int left, int top, int right, int bottom, int& x0,
                          int& y0, int& width, int& height, int& decimation) const override;
    DibBlock GetImage(int x0, int y0, int width, int height, int decimation) override;
    // The colour the chart has at a pixel.
    QRgb ColourAt(int x, int y) const;
    bool SetImageSize(double width, double height) override;

    ChartSpec Spec;
    Counters* Count;
};

// Loads charts from a table of specs by path; the grids are the real ones.
class FakeFactory : public ViewChartFactory {
public:
    std::unique_ptr<ViewChart> LoadChart(int kind, const QString& path) override;
    std::unique_ptr<ViewChart> WorldGrid(double pixelsPerRadian) override;
    std::unique_ptr<ViewChart> FittedGrid(const std::vector<GeoPoint>& region, int projection,
                                          double width, double height) override;

    std::map<QString, ChartSpec> Files;
    Counters Count;
    MapChartFactory Grids;
};

// A catalogue of specs; BestChartAt picks the smallest scale whose box holds the position.
class FakeAtlas : public ViewAtlas {
public:
    explicit FakeAtlas(FakeFactory& factory) : Factory(factory) {}
    void Add(const ChartSpec& spec);
    int ChartCount() const override { return static_cast<int>(Records.size()); }
    const ViewChart* GetChart(int index) const override;
    int BestChartAt(double latitude, double longitude) const override;

    FakeFactory& Factory;
    std::vector<std::unique_ptr<FakeChart>> Records;
};

// The fakes a view is wired to: chart factory, catalogue and tile cache. While
// the scene lives the settings are the defaults with quilting off; after it,
// the defaults again.
struct FakeScene {
    FakeScene();
    ~FakeScene();
    FakeScene(const FakeScene&) = delete;
    FakeScene& operator=(const FakeScene&) = delete;

    // A view of width x height over the world grid, its scroll limits set.
    std::unique_ptr<GeoCanvas> MakeView(int width, int height);

    FakeFactory factory;
    FakeAtlas atlas{factory};
    TileCache tiles;
    ViewServices services;
};

} // namespace viewfakes
