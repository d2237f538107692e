#pragma once
// The arithmetic of the thirteen instrument windows and the navigation
// control panel, free of widgets: which window is which, where the mouse
// grabs a captionless window, the Lat/Lon window's glyphs, the value font that
// fits, and the column the group forms under the Lat/Lon window. The windows
// only hold their controls and ask these.
#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <map>

#include "config/SettingsPorts.h"
#include "shell/NavigationReadouts.h"

// Indices of the windows, in the order of their settings keys and of their creation.
enum InstrumentIndex : int
{
    kLatLonWindow, kCogWindow, kDptWindow, kDptOffsetWindow, kHdgWindow, kSogWindow, kWptWindow,
    kRteWindow, kBrgWindow, kDtgWindow, kTtgWindow, kEtaWindow, kXteWindow
};

enum class ValueColour
{
    Blue,
    Red,
    ButtonText
};

// What tells one instrument window from another.
struct InstrumentKind
{
    const char* Name;     // the window's object name
    const char* MenuItem; // the main menu item that shows and hides it
    int TitleId;          // string-table ids of the title and of the hint
    int HintId;
    ValueColour Colour;
    bool OpaqueValue;     // the value label paints its background
    int HeightDivisor;    // default height = screen height / this
    Instrument Readout;   // the readouts' name of the window
};

const std::array<InstrumentKind, kInstrumentWindows>& InstrumentKinds();
// The index of a window by the readouts' name; -1 for none.
int InstrumentIndexOf(Instrument readout);
// The order "Todos" and "Nenhum" walk the windows in.
const std::array<int, kInstrumentWindows>& ShowAllOrder();

// The standard hit-test codes a window answers for a point.
enum HitCode : int
{
    HTNOWHERE = 0,
    HTCLIENT = 1,
    HTCAPTION = 2,
    HTLEFT = 10,
    HTRIGHT = 11,
    HTBOTTOM = 15,
    HTBOTTOMLEFT = 16,
    HTBOTTOMRIGHT = 17,
};

// A window's outer and client sizes; points are in client coordinates.
struct HitFrame
{
    int W = 0, H = 0, CW = 0, CH = 0;
};

// The code for (x, y): the upper half of the client area moves the window
// while the left button is down; the sides and the bottom size it; there is
// no top edge.
int InstrumentHitTest(int x, int y, const HitFrame& frame, bool leftButtonDown);

// A rectangle with both bounds included; -1 everywhere until first painted.
struct GlyphRect
{
    int Left = -1, Top = -1, Right = -1, Bottom = -1;
    bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};

struct LatLonGlyphs
{
    GlyphRect Plus, Minus;
};

// The "+" and "-" cells at the top right of a client area CW wide, from the
// glyphs' sizes in the glyph font; they start above the client area.
LatLonGlyphs PlaceLatLonGlyphs(int clientWidth, int plusWidth, int plusHeight, int minusWidth);
// The black square the group is dragged by.
GlyphRect GroupDragSquare(int clientWidth);

// The Lat/Lon window's answer: the code, the message to post to the main
// window (0 none, 9 grow, 10 shrink) and the group-drag flag after the press
// (unchanged outside the caption zone).
struct LatLonHit
{
    int Code = HTCLIENT;
    int Post = 0;
    bool GroupDrag = false;
};
LatLonHit LatLonHitTest(int x, int y, const HitFrame& frame, bool leftButtonDown, const LatLonGlyphs& glyphs,
                        bool groupDrag);

// ---- value font

// Measures texts in the value font at a pixel size.
class ValueFontMeasure
{
public:
    virtual ~ValueFontMeasure() = default;
    virtual int TextWidth(int pixelSize, const QString& text) const = 0;
    virtual int LineHeight(int pixelSize) const = 0;
};

// The bundled faces measured by Qt, the metrics of each pixel size kept.
class BundledFontMeasure : public ValueFontMeasure
{
public:
    explicit BundledFontMeasure(bool bold) : bold_(bold) {}
    int TextWidth(int pixelSize, const QString& text) const override;
    int LineHeight(int pixelSize) const override;

private:
    const QFontMetrics& Metrics(int pixelSize) const;
    bool bold_;
    mutable std::map<int, QFontMetrics> metrics_;
};

// The bold face the values are shown in.
class BoldValueMeasure final : public BundledFontMeasure
{
public:
    BoldValueMeasure() : BundledFontMeasure(true) {}
};

// The regular face of titles and menus.
class PlainTextMeasure final : public BundledFontMeasure
{
public:
    PlainTextMeasure() : BundledFontMeasure(false) {}
};

// The largest pixel size whose line is no taller than a character cell of
// that height (a font height of the old layout); 1 at least.
int PixelSizeForCell(const ValueFontMeasure& measure, int cellHeight);

// The largest pixel size at which every text is no wider than the client
// width and the given number of lines (one pixel apart) leave a pixel more
// than the room under the title; 1 when nothing fits.
int FitValueFont(const ValueFontMeasure& measure, const QStringList& texts, int clientWidth, int room, int lines);

// Where a value of that size sits: centred under the title.
QPoint CentreValue(int clientWidth, int clientHeight, int titleHeight, QSize value);
// The Lat/Lon window's two values, latitude over longitude.
struct LatLonPlacement
{
    QPoint Latitude, Longitude;
};
LatLonPlacement CentreLatLon(int clientWidth, int clientHeight, int titleHeight, QSize latitude, QSize longitude);

// ---- the group

// One window as the group operations see it.
struct InstrumentBox
{
    QRect Bounds;
    bool Exists = false;
    bool Visible = false;
};
using InstrumentBoxes = std::array<InstrumentBox, kInstrumentWindows>;

// The smallest window the grow and shrink steps and the mouse leave.
inline constexpr int kInstrumentMinWidth = 40;
inline constexpr int kInstrumentMinHeight = 20;
QSize ClampInstrumentSize(QSize size);

// Stacks the visible windows under the head (the first that exists) with
// their right edges on its right edge; hidden ones stay.
void Regroup(InstrumentBoxes& boxes);
// The window the column hangs under: the Lat/Lon window, else the first that
// exists in the head order; -1 for none.
int GroupHead(const InstrumentBoxes& boxes);
// The regrouped column kept within the client area's height, so that every
// value shows on a small screen: moved up as far as it takes (never above the
// client area's top), and where that is not enough, its windows made shorter
// alike, down to the smallest height, then regrouped. A column that fits stays.
void FitColumnIntoClient(InstrumentBoxes& boxes, int clientHeight);
// Every window 3 px wider and 1 px taller (step +1) or smaller (-1), down to
// the minimum, then the regroup.
void GrowInstrumentBoxes(InstrumentBoxes& boxes, int step);
// One window's default size on that screen.
QSize DefaultInstrumentSize(int index, QSize screen);
// Moves a rectangle inside the client area as far as it fits.
QRect ClampIntoClient(const QRect& bounds, QSize client);
// The main menu's "Default": the Lat/Lon window into the client area, every
// window its default size, then the regroup.
void DefaultLayout(InstrumentBoxes& boxes, QSize client, QSize screen);
// The bounds a window is created with from its stored geometry: a Left of 0
// means against the right side; the window is kept inside the client area.
QRect CreationBounds(const InstrumentGeometry& stored, QSize client);
// The Left stored for a window at the end of the run: 0 (against the right
// side) when its right edge is at most kRightSideGap px short of the client
// area's right edge, else its left.
inline constexpr int kRightSideGap = 15;
int StoredLeft(const QRect& bounds, int clientWidth);
bool CreationVisible(const InstrumentGeometry& stored, bool touchLayout);
// The visibility stored at the end of the run: the touch layout hides every
// window whatever the settings say, so it keeps the loaded one.
bool StoredVisibility(bool shown, bool loaded, bool touchLayout);
// The Lat/Lon window's left after the toolbar's slide: its right edge 5 to 15
// px short of the client area's right edge.
int SlideLeft(int left, int width, int clientWidth);

// ---- the navigation control panel

inline constexpr int kNavRows = 11;
struct NavRowsLayout
{
    std::array<int, kNavRows> RowTop {};
    std::array<int, kNavRows - 1> SplitterTop {};
    int ClientHeight = 0;
};
// Rows and splitters from the top without gaps; the client is as tall as they are.
NavRowsLayout StackRows(const std::array<int, kNavRows>& rowHeights,
                        const std::array<int, kNavRows - 1>& splitterHeights);
