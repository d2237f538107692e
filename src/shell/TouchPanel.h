#pragma once
// The touch panel's rules without its window: the GPS state glyph it shows,
// what each of its buttons runs, and the size of its rows for the screen it
// stands on. The window only holds the controls and calls these.
#include <QString>

#include <array>

class GeoCanvas;

// ---- the GPS state glyph

// The glyph of a GPS state: the state itself for 1 to 4, 0 for anything else.
int GpsGlyphIndex(int state);

// What the status button shows: the glyph index it holds (-1 before the
// first) and how often a glyph was copied onto it.
struct GpsGlyphSlot {
    int Tag = -1;
    int Copies = 0;
    // The state's glyph; true when it had to be copied (its index differed).
    bool Set(int state);
};

// ---- the buttons

enum class TouchButton {
    Nav,        // "NAVEGAÇÃO"
    RouteList,  // ">" of the route row
    WptList,    // ">" of the waypoint row
    GpsStatus,
    Omni,
    Position,
    ZoomIn,
    ZoomOut,
    HyperChart,
    Night,
    Mark,
    Track,
    Clear,
    Alarm,
    Help,
};

// The main-window command a button runs, by the name of the menu item or the
// toolbar button that runs it (empty for the panel's own actions).
struct TouchCommandName {
    const char* Item; // menu item, or null
    const char* Bar;  // toolbar button, or null
};
TouchCommandName TouchCommandOf(TouchButton button);

// What the buttons reach of the main window.
class TouchPanelPort
{
public:
    virtual ~TouchPanelPort() = default;
    // The active chart window's view; null when none is open.
    virtual GeoCanvas* ActiveView() = 0;
    // The middle of the main window's client area in the active chart
    // window's view; false when it cannot be mapped.
    virtual bool ClientCentreInView(int& x, int& y) = 0;
    virtual void RepaintChartWindows() = 0;
    virtual void ListRoutes(GeoCanvas& view) = 0;
    virtual void ListWaypoints(GeoCanvas& view) = 0;
    // A main-window command by the name of its menu item or toolbar button.
    virtual void Run(const TouchCommandName& command) = 0;
    // The overview shown or hidden as its menu item and toolbar button say.
    virtual void ToggleOverview() = 0;
    // A track recording without the properties dialog; the recordings stopped.
    virtual void StartTrackRecording() = 0;
    virtual void StopTrackRecordings() = 0;
    // Whether the user's track is recording now.
    virtual bool Recording() const = 0;
    // A notice that goes by itself after the time.
    virtual void Notice(const QString& text, int milliseconds) = 0;
};

// What a click left for the panel to show.
struct TouchOutcome {
    bool NavCaptionReset = false; // "NAVEGAÇÃO" again
    bool TrackDown = false;       // the track button's state: recording or not
};

// A button clicked; for a toggle, down is its state after the click. The
// track button's state and its notice come from the recorder, not from the
// click: a start that fails leaves it up and says nothing.
TouchOutcome RunTouchButton(TouchButton button, bool down, TouchPanelPort& port);

// ---- the layout

// The panel's places for the height it may take (the client area below the
// top panel). At 672 pixels or more everything has its design size; below
// that rows, buttons and fonts shrink alike so that the last row of buttons
// still shows.
struct TouchPanelLayout {
    static constexpr int Width = 189;
    static constexpr int DesignHeight = 672;
    static constexpr int Rows = 16;          // headers, readouts, navigation, route and waypoint rows
    static constexpr int DesignRow = 26;
    static constexpr int DesignButton = 63;  // the command buttons, four rows of three
    static constexpr int DesignFont = 16;    // the readouts' bold pixel size
    static constexpr int DesignLabelFont = 12;

    int Height = DesignHeight;
    int Row = DesignRow;
    int ButtonHeight = DesignButton;
    int ButtonWidth = DesignButton;
    int Font = DesignFont;
    int LabelFont = DesignLabelFont;
    int Top = 2;                        // above the first row
    int ButtonsTop = 0;                 // the first row of command buttons
    int LabelWidth = 84;                // a readout's label; its value fills the rest
    int SmallButton = 22;               // the ">" buttons

    // The row's top (0 = the "GPS" header .. 15).
    int RowTop(int row) const { return Top + row * Row; }
    // The command button's place (0..11, left to right, top to bottom).
    int ButtonLeft(int index) const { return (index % 3) * ButtonWidth; }
    int ButtonTop(int index) const { return ButtonsTop + (index / 3) * ButtonHeight; }
};
TouchPanelLayout TouchPanelLayoutFor(int availableHeight);

// The top panel: as wide as the client area plus 5, 41 high; the exit
// button 4 pixels in from its right edge, the man-overboard button left of it.
struct TopPanelLayout {
    static constexpr int Height = 41;
    int Width = 0;
    int ExitLeft = 0;
    int MobLeft = 0;
    int ButtonSize = 37;
};
TopPanelLayout TopPanelLayoutFor(int clientWidth);
// The overview's left edge for its right edge 3 pixels left of the exit
// button's right edge.
int OverviewLeftBeside(int exitRight, int overviewWidth);
