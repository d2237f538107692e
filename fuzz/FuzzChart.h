#pragma once
// What a chart window asks of an opened chart, for the chart targets: its
// palette, a thumbnail, and image windows of a few hundred pixels (the rows a
// screen asks for) at both corners and the middle, whole and decimated, with
// the sizes the chart's own header declared.
#include <algorithm>

#include "charts/Map.h"

namespace fuzzchart {

inline void ReadWindows(Map& chart, int decimation)
{
    chart.GetPalette();
    chart.GetThumbnail(96, 96);
    // a header may declare any size: as whole pixels within what an int holds
    const auto pixels = [](double v) { return v >= 1 && v < 1e9 ? static_cast<int>(v) : 1; };
    const int width = pixels(chart.GetImageWidth()), height = pixels(chart.GetImageHeight());
    const int w = std::clamp(width, 1, 300), h = std::clamp(height, 1, 200);
    chart.GetImage(0, 0, w, h, 1);
    chart.GetImage(width - w, height - h, w, h, 1);
    chart.GetImage(width / 2 - w / 2, height / 2 - h / 2, decimation * w, decimation * h, decimation);
    chart.GetImage(-w / 2, -h / 2, w, h, 2);
}

} // namespace fuzzchart
