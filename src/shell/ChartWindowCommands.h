#pragma once
// What the main window's chart-window commands decide, apart from the
// windows: where a picked hyper-chart opens, how the window menu tiles the
// chart windows, which bars come back after full screen and the atlas
// rebuild with its notice.
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Atlas;

// A picked hyper-chart loads into the active view, or opens a window of its own.
enum class HyperChartOpen { IntoActiveView, NewWindow };

// windowOpen: a chart window is open; activeView: one of them is current;
// namesChart: the file names a chart of its own. With no window open the
// file always gets a window, with or without a chart.
HyperChartOpen HyperChartOpenTarget(bool windowOpen, bool activeView, bool namesChart);

// Whether the work-area file names a chart (key FileName of section Chart,
// an empty value counting as none).
bool WorkAreaNamesChart(const QString& file);

// "Lado a lado": the windows side by side across the area, each as high as
// the area; the pixels left over by the division go to the last one.
std::vector<QRect> SideBySideTiles(const QSize& area, int count);

// Where the index-th chart window stands when it is not maximised: three
// quarters of the area, each one a step down and right of the one before,
// starting again at the corner before it would leave the area. A window
// opens maximised; this is what its restore button gives back, so a window
// never restored is still a chart and not a bare title bar.
QRect RestoredChartGeometry(const QSize& area, int index);

// Back from full screen, a bar shows again only when its menu item is
// checked; a window without the item shows the bar.
bool BarShownAfterFullScreen(std::optional<bool> itemChecked, bool touchLayout);

// The rebuild of the chart catalogue, announced in a control's text.
struct AtlasRebuildNotice
{
    std::function<QString()> Text;
    std::function<void(const QString&)> SetText;
    // the hourglass while the catalogue is built
    std::function<void(bool busy)> Busy;
};
// Rebuilds the catalogue when it has a chart directory; the control's text
// reads "Carregando o Atlas. Aguarde ..." meanwhile and is put back after.
// The number of charts added.
int RebuildAtlas(Atlas& atlas, const AtlasRebuildNotice& notice);
