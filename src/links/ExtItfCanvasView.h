/*
 * Adapts one chart canvas to the ExtItfView interface, so that ExtItfCommands can act on objects
 * by name without knowing the canvas. It keeps no targets or zones of its own: calls work on the
 * canvas it was given, and the atlas and the client rectangle are there for opening a chart by
 * name.
 */
#pragma once
// The companion program's lines acting on one chart window's view.
#include "links/ExtItfCommands.h"
#include "view/Geocanvas.h"

#include <functional>

class Atlas;

class ExtItfCanvasView final : public ExtItfView
{
public:
    // clientRect: the chart window's client rectangle, for the scroll limits
    // of a chart opened by name.
    ExtItfCanvasView(GeoCanvas& canvas, const Atlas& atlas, std::function<ViewRect()> clientRect)
        : canvas_(canvas), atlas_(atlas), clientRect_(std::move(clientRect))
    {
    }

    bool HasTarget(const std::string& name) override;
    void AddTarget(const std::string& name, double latitude, double longitude, double course,
                   double speed) override;
    void MoveTarget(const std::string& name, double latitude, double longitude) override;
    void SetTargetTime(const std::string& name, const std::string& timeText) override;
    void SetTargetSpeed(const std::string& name, double speed) override;
    void SetTargetCourse(const std::string& name, double course) override;
    void LoadTrack(const std::string& path) override;
    void LoadWaypoints(const std::string& path) override;
    // vertexCount is an output. For a polygon the caller uses it as the exclusive upper limit of
    // the vertex index.
    ZoneKind FindZone(const std::string& name, int& vertexCount) override;
    bool AddBlankZone(const std::string& name, int vertexCount) override;
    void SetZoneVertex(const std::string& name, int index, double latitude, double longitude) override;
    void SetZoneCircle(const std::string& name, std::optional<std::pair<double, double>> centre,
                       std::optional<double> radius) override;
    void OpenCatalogChart(const std::string& identifier) override;
    void GoToPosition(double latitude, double longitude) override;

private:
    // The canvas and the atlas are held by reference, so both must outlive this view.
    GeoCanvas& canvas_;
    const Atlas& atlas_;
    std::function<ViewRect()> clientRect_;
};
