#pragma once
// The chart family seen through the view's chart interface: one adapter
// holds a Map (an opened chart or a catalogue record) and answers for it.
#include <memory>
#include <unordered_map>

#include "charts/Map.h"
#include "view/ViewChart.h"

class MapViewChart : public ViewChart {
public:
    // An opened chart or grid the adapter owns.
    explicit MapViewChart(std::unique_ptr<Map> map);
    // A chart owned elsewhere (a catalogue record), which must outlive the adapter.
    explicit MapViewChart(Map* map);

    Map& Chart() const { return *Map_; }

    int GetKind() const override { return Map_->GetKind(); }
    QString GetFilePath() const override { return QString::fromUtf8(Map_->GetFilePath()); }
    QString GetTitle() const override { return QString::fromUtf8(Map_->GetTitle()); }
    QString GetChartId() const override { return QString::fromUtf8(Map_->GetChartId()); }
    double GetScale() const override { return Map_->GetScale(); }
    QString GetEditionDate() const override { return QString::fromUtf8(Map_->GetEditionDate()); }
    int GetDatum() const override { return Map_->GetDatum(); }
    int GetProjection() const override { return Map_->GetProjection(); }
    bool GetDatumShift(double& dlat, double& dlon) const override;
    bool IsNorthUpMercator() const override { return Map_->IsNorthUpMercator(); }
    QString GetHeaderPath() const override;
    bool QuiltEnabled() const override { return Map_->QuiltFlag != 0; }
    double GetNominalPixelsPerRadian() const override { return Map_->GetNominalPixelsPerRadian(); }
    double GetPixelsPerRadian() const override;
    double GetImageWidth() const override { return Map_->GetImageWidth(); }
    double GetImageHeight() const override { return Map_->GetImageHeight(); }
    QDateTime GetModificationTime() const override;
    bool GeoToPixel(double latitude, double longitude, double& x, double& y) const override;
    std::optional<MercatorPixels> GridPixels() const override;
    bool PixelToGeo(double x, double y, double& latitude, double& longitude) const override;
    bool GetOutline(std::vector<GeoPoint>& outline) const override;
    bool GetOutlineBox(GeoBounds& box) const override;
    bool OutlineBoxContains(double latitude, double longitude) const override;
    bool GetImageOutline(std::vector<GeoPoint>& corners) const override;
    bool GetOutlineCentre(double& latitude, double& longitude) const override;
    bool ContainsPoint(const GeoPoint& point, int choice) const override;
    double NorthAngleAt(double latitude, double longitude, double distanceNm) const override;
    bool GetWindowForArea(const GeoBounds& area, int left, int top, int right, int bottom, int& x0,
                          int& y0, int& width, int& height, int& decimation) const override;
    DibBlock GetImage(int x0, int y0, int width, int height, int decimation) override;
    std::optional<DibBlock> GetSampledImage(int x0, int y0, int width, int height, int decimation,
                                            int count) override
    {
        return Map_->GetSampledImage(x0, y0, width, height, decimation, count);
    }
    DibBlock GetThumbnail(int maxWidth, int maxHeight) override { return Map_->GetThumbnail(maxWidth, maxHeight); }
    bool SetImageSize(double width, double height) override;

private:
    std::unique_ptr<Map> Owned_;
    Map* Map_;
    CalibratedMap* Calibrated_; // the same object when it is an opened chart
    QDateTime Modified_; // an owned chart's file time when it was opened
};

// Opens the chart class of each kind code and makes the grids.
class MapChartFactory : public ViewChartFactory {
public:
    std::unique_ptr<ViewChart> LoadChart(int kind, const QString& path) override;
    std::unique_ptr<ViewChart> WorldGrid(double pixelsPerRadian) override;
    std::unique_ptr<ViewChart> FittedGrid(const std::vector<GeoPoint>& region, int projection,
                                          double width, double height) override;
};

class Atlas;

// The chart catalogue seen through the view's interface.
class AtlasView : public ViewAtlas {
public:
    explicit AtlasView(Atlas& atlas) : Atlas_(atlas) {}
    int ChartCount() const override;
    const ViewChart* GetChart(int index) const override;
    int BestChartAt(double latitude, double longitude) const override;

private:
    // Adapters of the catalogue's records, made on first use; they follow the
    // catalogue when it is rebuilt.
    const ViewChart* Record(Map* map) const;
    Atlas& Atlas_;
    mutable std::unordered_map<const Map*, std::unique_ptr<MapViewChart>> Records_;
};
