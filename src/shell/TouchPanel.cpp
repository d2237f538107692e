/*
 * Holds the touch panel's decisions apart from its controls. RunTouchButton handles the panel's
 * own actions through the port and passes the other buttons on by the names TouchCommandOf gives.
 * What it returns tells the panel how to look afterwards. The layout functions are pure arithmetic
 * on the space available.
 */
#include "shell/TouchPanel.h"

#include "platform/StringTable.h"
#include "view/Geocanvas.h"

#include <algorithm>
#include <cmath>

int GpsGlyphIndex(int state)
{
    return state >= 1 && state <= 4 ? state : 0;
}

bool GpsGlyphSlot::Set(int state)
{
    const int index = GpsGlyphIndex(state);
    // Compares glyphs, not states: after state 0, state 9 also gives glyph 0 and copies nothing.
    // The initial -1 matches no glyph, so the first call copies.
    if (index == Tag)
        return false;
    Tag = index;
    ++Copies;
    return true;
}

TouchCommandName TouchCommandOf(TouchButton button)
{
    switch (button) {
    case TouchButton::GpsStatus: return {nullptr, "SpeedButton23"};
    case TouchButton::Position: return {nullptr, "SpeedButton5"};
    case TouchButton::HyperChart: return {"AbrirVorovAzezi1", "SpeedButton2"};
    case TouchButton::Night: return {"VisoNoturna1", nullptr};
    case TouchButton::Mark: return {"Evento1", "SpeedButton31"};
    case TouchButton::Clear: return {nullptr, "SpeedButton20"};
    case TouchButton::Alarm: return {nullptr, "SpeedButton22"};
    case TouchButton::Help: return {"Ajuda2", nullptr};
    default: return {nullptr, nullptr};
    }
}

namespace {

void ZoomAtClientCentre(TouchPanelPort& port, double factor)
{
    GeoCanvas* view = port.ActiveView();
    int x = 0, y = 0;
    // Without a view or a mapped centre there is no point to zoom about, so nothing is changed or
    // repainted.
    if (!view || !port.ClientCentreInView(x, y))
        return;
    view->ZoomByResampling(factor, x, y, DatumShift::Off);
    port.RepaintChartWindows();
}

} // namespace

TouchOutcome RunTouchButton(TouchButton button, bool down, TouchPanelPort& port)
{
    TouchOutcome outcome;
    switch (button) {
    case TouchButton::Nav:
        // The caption is reset only when there was a view whose active waypoint and route could be
        // cleared.
        if (GeoCanvas* view = port.ActiveView()) {
            view->SetActiveWaypoint(nullptr);
            view->SetActiveRoute(nullptr);
            outcome.NavCaptionReset = true;
        }
        break;
    case TouchButton::RouteList:
        if (GeoCanvas* view = port.ActiveView())
            port.ListRoutes(*view);
        break;
    case TouchButton::WptList:
        if (GeoCanvas* view = port.ActiveView())
            port.ListWaypoints(*view);
        break;
    case TouchButton::Omni: port.ToggleOverview(); break;
    case TouchButton::ZoomIn: ZoomAtClientCentre(port, 0.5); break;
    case TouchButton::ZoomOut: ZoomAtClientCentre(port, 2); break;
    case TouchButton::Track:
        // the notice tells what happened, after it happened
        if (down && !port.Recording()) {
            // Reached only when the button and the recorder disagree. The recorder is asked again
            // afterwards, because the start can fail.
            port.StartTrackRecording();
            if (port.Recording())
                port.Notice(LoadStr(995), 600);
        }
        else if (!down && port.Recording()) {
            port.StopTrackRecordings();
            if (!port.Recording())
                port.Notice(LoadStr(996), 600);
        }
        break;
    default: port.Run(TouchCommandOf(button)); break;
    }
    // Set after every button, not just Track, so the track button also follows a recording that
    // began or ended elsewhere.
    outcome.TrackDown = port.Recording();
    return outcome;
}

TouchPanelLayout TouchPanelLayoutFor(int availableHeight)
{
    TouchPanelLayout l;
    if (availableHeight < TouchPanelLayout::DesignHeight) {
        const double s = std::max(0.0, static_cast<double>(availableHeight)) / TouchPanelLayout::DesignHeight;
        // A height of 500 gives a scale of 0.744 and rows of 19; 500 - 4 - 304 leaves 192, so
        // buttons are 48 high and the total is 500 again. Rows are cut down to whole pixels first
        // and the buttons share what remains.
        l.Row = std::max(1, static_cast<int>(TouchPanelLayout::DesignRow * s));
        const int rest = availableHeight - 2 * l.Top - TouchPanelLayout::Rows * l.Row;
        // The rest turns negative on very small heights; the lower bound of 1 keeps the buttons
        // valid, though the panel is then taller than the space given.
        l.ButtonHeight = std::clamp(rest / 4, 1, TouchPanelLayout::DesignButton);
        l.Font = std::max(8, static_cast<int>(std::lround(TouchPanelLayout::DesignFont * s)));
        l.LabelFont = std::max(7, static_cast<int>(std::lround(TouchPanelLayout::DesignLabelFont * s)));
        l.SmallButton = std::min(l.SmallButton, l.Row);
    }
    l.ButtonsTop = l.RowTop(TouchPanelLayout::Rows);
    l.Height = l.ButtonsTop + 4 * l.ButtonHeight + l.Top;
    return l;
}

TopPanelLayout TopPanelLayoutFor(int clientWidth)
{
    TopPanelLayout l;
    l.Width = std::max(0, clientWidth) + 5;
    // A client width of 1000 gives a panel of 1005, the exit button at 964 and the man-overboard
    // button at 927.
    l.ExitLeft = l.Width - 4 - l.ButtonSize;
    l.MobLeft = l.ExitLeft - l.ButtonSize;
    return l;
}

int OverviewLeftBeside(int exitRight, int overviewWidth)
{
    return exitRight - 3 - overviewWidth;
}
