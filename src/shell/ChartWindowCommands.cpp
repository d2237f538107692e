/*
 * Holds the choices behind opening, tiling and restoring chart windows, and the rebuild of the
 * catalogue under a notice. Nothing is kept between calls: results follow from the arguments, the
 * settings file named and the atlas passed in.
 */
#include "shell/ChartWindowCommands.h"

#include <algorithm>

#include "charts/Atlas.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

HyperChartOpen HyperChartOpenTarget(bool windowOpen, bool activeView, bool namesChart)
{
    // Without an active view a new window is always needed; with one, only when no window is open
    // and the work area names a chart.
    if ((windowOpen || !namesChart) && activeView)
        return HyperChartOpen::IntoActiveView;
    return HyperChartOpen::NewWindow;
}

bool WorkAreaNamesChart(const QString& file)
{
    return !GetPrivateProfileString(QStringLiteral("Chart"), QStringLiteral("FileName"), QString(), 256, file)
                .trimmed()
                .isEmpty();
}

std::vector<QRect> SideBySideTiles(const QSize& area, int count)
{
    std::vector<QRect> tiles;
    if (count <= 0 || area.width() <= 0 || area.height() <= 0)
        return tiles;
    // more windows than pixels: each still gets a column of one pixel
    const int width = std::max(1, area.width() / count);
    for (int i = 0; i < count; ++i) {
        // Surplus windows share the last pixel column: 5 windows on 3 pixels start at 0, 1, 2, 2,
        // 2.
        const int left = std::min(i * width, area.width() - 1);
        // The last window takes the remainder of the division: 1000 pixels for 3 give 333, 333 and
        // 334.
        const int right = i == count - 1 ? area.width() : std::min(area.width(), left + width);
        tiles.emplace_back(left, 0, std::max(1, right - left), area.height());
    }
    return tiles;
}

QRect RestoredChartGeometry(const QSize& area, int index)
{
    constexpr int kStep = 24;
    const QSize size(std::max(1, area.width() * 3 / 4), std::max(1, area.height() * 3 / 4));
    const int room = std::min(area.width() - size.width(), area.height() - size.height());
    // Offsets wrap before a window would leave the area: 800 by 600 leaves room 150, so 7 steps
    // from 0 to 144, and index 7 starts at 0 again.
    const int steps = std::max(1, room / kStep + 1);
    const int offset = (std::max(0, index) % steps) * kStep;
    return QRect(QPoint(offset, offset), size);
}

bool BarShownAfterFullScreen(std::optional<bool> itemChecked, bool touchLayout)
{
    return !touchLayout && itemChecked.value_or(true);
}

int RebuildAtlas(Atlas& atlas, const AtlasRebuildNotice& notice)
{
    // Fetched before the notice is overwritten, and put back even when there was no folder to
    // build.
    const QString kept = notice.Text ? notice.Text() : QString();
    if (notice.SetText)
        notice.SetText(LoadStr(7281));
    int added = 0;
    if (atlas.DirectoryCount() > 0) {
        if (notice.Busy)
            notice.Busy(true);
        added = atlas.Build(false);
        if (notice.Busy)
            notice.Busy(false);
    }
    if (notice.SetText)
        notice.SetText(kept);
    return added;
}
