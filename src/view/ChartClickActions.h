#pragma once

// What the chart window's one-click actions and drawings do to its view:
// zooming at a point with the answer at the zoom limit, the objects a click
// creates, and finishing, editing and undoing a polygon, circle or route
// drawing. The window forwards its commands here; the dialogs come through
// ChartClickDialogs and the program's ObjectDialogs.
//
// Object positions convert with the datum shift on; the view's own geometry
// (zooming, centring, the next chart) with it off. No call leaves a flag set.

#include "geo/Geopoint.h"
#include "view/Geocanvas.h"

#include <QString>

#include <cstdint>
#include <vector>

struct ZoneEdit;

namespace ChartWindow {

// Click action codes.
enum ClickCode : int {
    ClickZoomIn = 0,
    ClickZoomOut = 1,
    ClickWaypoint = 2,
    ClickBearingMark = 3,
    ClickEstimatedPosition = 4,
    ClickCentre = 6,
    ClickScale = 7,
    ClickNativeFit = 8,
    ClickText = 9,
    ClickIcon = 10,
    ClickCircle = 11,
    ClickTarget = 12,
};

// Whether the armed action ends once it has run (the others stay armed).
bool ClickActionEndsMode(int code);

// The drawing in progress of one chart window and its style, which lasts
// from one drawing to the next.
struct Drawing {
    std::vector<GeoPoint> Points;
    GeoPoint CircleCentre;
    double CircleRadius = 0; // nautical miles
    std::uint32_t Colour = 0xFF0000; // red in the low byte
    int PenStyle = 0;                // 0 solid, 1 dashed
    int PenWidth = 2;
    bool Closed = false;
    bool Hatch = false;
    bool Transparent = false;
    bool Solid = false;
    int Alpha = 128;
    QString Name;
    bool AlarmOn = false;
    bool AlarmInside = false;

    // A route starts plain: no fill, blue, half alpha (pen kept).
    void ResetRouteStyle();
    // A new drawing has no name and no alarm.
    void NewName();
};

// The editors' copy of a drawing, and what is taken back from it.
ZoneEdit ZoneEditOf(const Drawing& drawing, bool circle);
void TakeZoneEdit(Drawing& drawing, const ZoneEdit& edit, bool circle);

// The dialogs of the click actions.
class ChartClickDialogs {
public:
    virtual ~ChartClickDialogs() = default;
    // The zoom-limit question: 1 stay, 2 the next chart, 3 quilting on, 0 no
    // choice. nextChart is the next chart's id (empty when there is none).
    virtual int ZoomLimitChoice(const QString& nextChart, bool nextEnabled, bool quiltEnabled) = 0;
    // A bearing reading: false when cancelled; fix set for "Marca Pos".
    virtual bool BearingMark(QString& landmark, double& bearing, bool& fix) = 0;
};

// What the actions ask of the window.
class ClickActionWindow {
public:
    virtual ~ClickActionWindow() = default;
    virtual void Repaint() = 0;
    virtual void RepaintMain() = 0;
    virtual void EndMode() = 0;
    // The zoom stopped at its limit: only an armed click action ends.
    virtual void ZoomLimitReached() = 0;
    // The circle action found its centre: the circle drawing begins.
    virtual void StartCircle() = 0;
    // The scale box at the point (the same command as the popup's).
    virtual void ScaleAtClick(int x, int y) = 0;
    // A text or icon was placed: its point is spent.
    virtual void ForgetClickPoint() = 0;
};

class ChartClickActions {
public:
    // atlas: the catalogue the next chart at the zoom limit comes from (may be null).
    ChartClickActions(GeoCanvas& view, ViewAtlas* atlas, Drawing& drawing, ClickActionWindow& window,
                      ChartClickDialogs& dialogs)
        : View(view), Atlas(atlas), Draw(drawing), Window(window), Dialogs(dialogs) {}

    // Runs the action at the screen point; ends the mode for the actions
    // that end it.
    void Run(int code, int x, int y);
    // Zoom by the factor around the point, with the zoom-limit question:
    // the point comes to the centre, or stays where it is with keepPoint
    // (the wheel zooms under the pointer).
    void ZoomAtClick(double factor, bool zoomIn, int x, int y, bool keepPoint = false);

    // A left press of a polygon or route drawing: the vertex at the point,
    // when it converts.
    bool AddDrawPoint(int x, int y);
    // "Termina": makes the zone or route of the drawing in mode; (x, y) is
    // where the popup was opened. The caller ends the mode and clears.
    void Finish(int mode, int x, int y);
    // "Edita": the polygon or circle editor on the drawing in progress.
    void Edit(int mode);
    // "Cancela último ponto".
    void Undo();
    // The circle's radius from its centre to the pointer, as the paint
    // measures it; false (the radius kept) where the pointer does not convert.
    bool MeasureCircle(int x, int y);

    // A notice of one point at the screen point, through the notice dialog:
    // kept (and its file written) only when the dialog ends with OK. No click
    // code runs it: the chart window's notice click has no command yet.
    void NoticeAt(int x, int y);

private:
    bool ToGeo(int x, int y, double& latitude, double& longitude) const;
    void BearingMarkAt(int x, int y);
    void TextAt(int x, int y);
    void IconAt(int x, int y);
    void CircleAt(int x, int y);
    // A line of one vertex takes the popup's point as its second; false
    // for a drawing without vertices.
    bool CompleteLine(int x, int y);
    void FinishPolygon(int x, int y);
    void FinishCircle();
    void FinishRoute(int x, int y);
    // Yes (make it), No (the editor again) or Cancel, for a zone name.
    static int ZoneNameAnswer(const GeoCanvas& view, const QString& name, int text, int caption);

    GeoCanvas& View;
    ViewAtlas* Atlas;
    Drawing& Draw;
    ClickActionWindow& Window;
    ChartClickDialogs& Dialogs;
};

} // namespace ChartWindow
