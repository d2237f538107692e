#pragma once
// A view of a real chart, as the tests and benchmarks that draw, export or
// measure on one set it up.
#include <QString>
#include <memory>

#include "view/Geocanvas.h"
#include "view/TileCache.h"

namespace testsupport {

// The services of a view of real charts loaded by the factory.
struct ChartViewServices {
    explicit ChartViewServices(ViewChartFactory& factory)
    {
        services.Charts = &factory;
        services.Tiles = &tiles;
    }
    ChartViewServices(const ChartViewServices&) = delete;
    ChartViewServices& operator=(const ChartViewServices&) = delete;

    TileCache tiles;
    ViewServices services;
};

// An 800 x 600 view centred on the chart; null when the chart does not open.
inline std::unique_ptr<GeoCanvas> CentredChartView(const ViewServices& services, const QString& path)
{
    auto view = std::make_unique<GeoCanvas>(services);
    view->SetClientRect(0, 0, 800, 600);
    if (!view->OpenChart(path, false))
        return nullptr;
    view->UpdateScrollLimits(view->ClientRect());
    if (!view->CenterOnChart())
        return nullptr;
    return view;
}

} // namespace testsupport
