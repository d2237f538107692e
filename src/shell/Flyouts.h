#pragma once
// The toolbar fly-outs: while the mouse rests on the drag button, the zoom
// button or the object bar's column, a strip of up to three buttons shows
// beside it with the commands the toolbar keeps hidden. These are the rules
// the main window's 500-ms timer runs; the strip only shows what they say.
#include <QRect>

#include <array>

// What a fly-out button runs: the click of the toolbar button it copies.
enum class FlyoutCommand {
    None,
    Pan,          // "Move"
    NightVision,  // "Brilho"
    ZoomOut,      // "zoom"
    Scale,        // "Escala"
    ZoomWindow,   // "Janela"
    ListWaypoints,
    ListRoutes,
    ListIcons,
    ListTexts,
    ListZones,
};

enum class FlyoutGroup { None, Drag, Zoom, Object };

// The toolbar buttons a fly-out copies its glyph, hint and caption from.
enum class FlyoutSource { None, Pan, NightVision, ZoomOut, Scale, ZoomWindow, ObjectList };

// Where the toolbar's buttons are, in screen coordinates.
struct ToolbarPlaces {
    bool SpeedPanelVisible = false;
    bool ObjectPanelVisible = false;
    QRect Drag;        // "Arrasta"
    QRect Zoom;        // "Zoom", where "ZOOM" shows in its place
    QSize ZoomWindow;  // "Janela"
    QSize ObjectList;  // the object bar's list button
    // "Waypo", "Derrota", "Ícone", "Texto", "Zona", "Zona", top to bottom
    std::array<QRect, 6> ObjectRows {};
};

struct FlyoutButton {
    bool Shown = false;
    FlyoutSource Source = FlyoutSource::None;
    FlyoutCommand Command = FlyoutCommand::None;
    QRect Geometry; // inside the fly-out
};

struct FlyoutLayout {
    FlyoutGroup Group = FlyoutGroup::None; // None: hidden
    QRect Geometry;                        // on the screen
    std::array<FlyoutButton, 3> Buttons {};
    // "ZOOM" shows in the place of "Zoom" while the zoom fly-out is open
    bool ZoomButtonShown = false;
};

// The fly-out for the mouse at a screen point; shown is the fly-out's place
// while it is visible (empty when hidden), which widens the hovered group's
// area so that the mouse can move onto the fly-out.
FlyoutLayout FlyoutAt(const QPoint& mouse, const ToolbarPlaces& toolbar, const QRect& shown);

#include <QIcon>
#include <QString>

// The toolbar the fly-outs serve: where its buttons are, what they look like
// and what their clicks run.
class FlyoutToolbar
{
public:
    virtual ~FlyoutToolbar() = default;
    virtual ToolbarPlaces Places() const = 0;
    virtual QIcon Glyph(FlyoutSource source) const = 0;
    virtual QString Caption(FlyoutSource source) const = 0;
    virtual QString Hint(FlyoutSource source) const = 0;
    virtual void Run(FlyoutCommand command) = 0;
    // "ZOOM" in the place of "Zoom", or back
    virtual void ShowZoomButton(bool shown) = 0;
};
