#pragma once
// The scene the export's tests render: one fake chart of 4000 x 4000 pixels,
// shown alone in a view centred on it.
#include <memory>

#include "ViewFakes.h"

namespace exportcheck {

inline void AddExportChart(viewfakes::FakeScene& scene)
{
    scene.atlas.Add(viewfakes::AreaChart("/c/a.kap", -22, -44, -24, -42, 4000, 4000, 50000));
}

inline std::unique_ptr<GeoCanvas> ExportChartView(viewfakes::FakeScene& scene, int width, int height)
{
    auto view = scene.MakeView(width, height);
    EXPECT_TRUE(view->OpenChart("/c/a.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-23, -43);
    return view;
}

} // namespace exportcheck
