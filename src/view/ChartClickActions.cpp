/*
 * Turns clicks in the chart window into changes of the view, and finishes the polygon, circle or
 * route being drawn. Run dispatches a click code to the view, the window or a helper, and
 * afterwards ends the mode for one-shot actions. The drawing commands share one Drawing: presses
 * add points or measure the radius, Edit passes it through the zone editor, and Finish hands the
 * result to the view. CircleAt joins the two halves, as it resets the circle's data before the
 * window starts that drawing.
 */
#include "view/ChartClickActions.h"

#include <cmath>
#include <memory>

#include "charts/Atlas.h"
#include "geo/Geoobject.h"
#include "objects/Anota.h"
#include "objects/Icone.h"
#include "objects/Notice.h"
#include "objects/ObjectDialogs.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"
#include "view/ChartWindowLogic.h"
#include "view/ViewChart.h"

namespace ChartWindow {

// Run asks this after the action, whatever its outcome: a cancelled text dialog ends the mode too.
// ClickCircle must stay out of the list, since its action has just started the circle drawing and
// ending the mode would undo that.
bool ClickActionEndsMode(int code)
{
    return code == ClickEstimatedPosition || code == ClickScale || code == ClickNativeFit || code == ClickText
           || code == ClickIcon;
}

void Drawing::ResetRouteStyle()
{
    Closed = false;
    Hatch = false;
    Transparent = false;
    Solid = false;
    Alpha = 128;
    // Red is the low byte, so this value is full blue.
    Colour = 0xFF0000;
}

void Drawing::NewName()
{
    Name.clear();
    AlarmOn = false;
}

ZoneEdit ZoneEditOf(const Drawing& drawing, bool circle)
{
    ZoneEdit edit;
    edit.circle = circle;
    edit.selectedVertex = -1;
    edit.name = drawing.Name;
    edit.colour = drawing.Colour;
    edit.penStyle = drawing.PenStyle;
    edit.penWidth = drawing.PenWidth;
    // A circle counts as closed for the editor only. TakeZoneEdit does not write the flag back for
    // a circle, so the forced value cannot reach the next polygon.
    edit.closed = circle || drawing.Closed;
    edit.hatch = drawing.Hatch;
    edit.transparent = drawing.Transparent;
    edit.solid = drawing.Solid;
    edit.alpha = drawing.Alpha;
    edit.active = drawing.AlarmOn;
    // NewName clears AlarmOn but not AlarmInside, so a side left from an earlier drawing is hidden
    // until the alarm is on.
    edit.alarmInside = drawing.AlarmOn && drawing.AlarmInside;
    edit.scope = 1; // this window's own position only: the scope list is fixed while drawing
    if (circle) {
        edit.vertices = {drawing.CircleCentre};
        edit.radiusNm = drawing.CircleRadius;
    } else {
        edit.vertices = drawing.Points;
    }
    return edit;
}

void TakeZoneEdit(Drawing& drawing, const ZoneEdit& edit, bool circle)
{
    drawing.Name = edit.name;
    drawing.Colour = edit.colour;
    drawing.PenStyle = edit.penStyle;
    drawing.PenWidth = edit.penWidth;
    drawing.Hatch = edit.hatch;
    drawing.Transparent = edit.transparent;
    drawing.AlarmOn = edit.active;
    // With the alarm off the editor's side is ignored and the drawing keeps its former one.
    if (drawing.AlarmOn)
        drawing.AlarmInside = edit.alarmInside;
    if (circle) {
        // the editor's centre and radius as numbers: nothing is re-read from
        // a rounded text
        if (!edit.vertices.empty())
            drawing.CircleCentre = edit.vertices.front();
        drawing.CircleRadius = edit.radiusNm;
        return;
    }
    drawing.Closed = edit.closed;
    drawing.Alpha = edit.alpha;
    drawing.Solid = edit.solid;
    drawing.Points = edit.vertices;
}

namespace {

// Without an installed editor the drawing's values stand as they are.
void EditZone(Drawing& drawing, bool circle)
{
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    if (!dialogs)
        return;
    // The dialog works on a copy, so a refused edit leaves the drawing untouched.
    ZoneEdit edit = ZoneEditOf(drawing, circle);
    if (dialogs->EditZone(edit))
        TakeZoneEdit(drawing, edit, circle);
}

} // namespace

bool ChartClickActions::ToGeo(int x, int y, double& latitude, double& longitude) const
{
    return View.ScreenToGeo(x, y, latitude, longitude, View.ClientRect(), DatumShift::On);
}

void ChartClickActions::Run(int code, int x, int y)
{
    switch (code) {
    case ClickZoomIn:
        // The factor scales the ground covered by a pixel: 0.5 enlarges the picture, 2 shrinks it.
        ZoomAtClick(0.5, true, x, y);
        break;
    case ClickZoomOut:
        ZoomAtClick(2, false, x, y);
        break;
    case ClickWaypoint:
        View.AddWaypointAt(x, y);
        Window.RepaintMain();
        break;
    case ClickBearingMark:
        BearingMarkAt(x, y);
        break;
    case ClickEstimatedPosition:
        View.AddEstimatedPositionAt(x, y, View.VesselCourse(), View.VesselSpeed());
        Window.RepaintMain();
        break;
    case ClickCentre:
        View.CenterOnScreenPoint(x, y, true);
        Window.Repaint();
        break;
    case ClickScale:
        Window.ScaleAtClick(x, y);
        break;
    case ClickNativeFit:
        View.ZoomNativeAt(x, y, DatumShift::Off);
        Window.Repaint();
        break;
    case ClickText:
        TextAt(x, y);
        break;
    case ClickIcon:
        IconAt(x, y);
        break;
    case ClickCircle:
        CircleAt(x, y);
        break;
    case ClickTarget:
        View.AddTargetAt(x, y);
        Window.RepaintMain();
        break;
    default:
        break;
    }
    // Comes last, so the action still runs inside its mode. The bearing mark is not among these
    // codes and ends the mode itself when it turns into a position.
    if (ClickActionEndsMode(code))
        Window.EndMode();
}

// Tries a plain zoom first. Result 0 is success; 1 leads to the question about the next chart or
// quilting, when at least one of them is possible; any other result only shows the message.
void ChartClickActions::ZoomAtClick(double factor, bool zoomIn, int x, int y, bool keepPoint)
{
    double lat = 0, lon = 0;
    // Taken before the zoom, because afterwards the same pixel stands for another place. The
    // geographic point also outlives a change of chart, which pixel positions do not.
    const bool converts = View.ScreenToGeo(x, y, lat, lon, View.ClientRect(), DatumShift::Off);
    // The zoom centres the point; a kept point goes back under the pointer.
    const auto place = [&] {
        ViewPoint now;
        // If the point now lies at X = 400 and the pointer is at x = 250, the view scrolls by 150
        // to bring them together.
        if (keepPoint && converts && View.GeoToScreen(lat, lon, now, View.ClientRect(), DatumShift::Off))
            View.ScrollBy(static_cast<int>(std::lround(now.X - x)), static_cast<int>(std::lround(now.Y - y)), false);
    };
    const int result = View.ZoomByResampling(factor, x, y, DatumShift::Off);
    if (result == 0) {
        place();
        Window.Repaint();
        return;
    }
    const bool quilt = result == 1 && View.CanQuilt();
    const int next = result == 1 ? View.NextChartForZoom(x, y, zoomIn, DatumShift::Off) : -1;
    // Nothing to offer: the limit is reported without a question.
    if (result != 1 || (next == -1 && !quilt)) {
        ShowMessage(LoadStr(300), LoadStr(301));
        Window.ZoomLimitReached();
        return;
    }
    // Stays null without an atlas even when a next chart number was found; the dialog then gets an
    // empty id.
    const ViewChart* nextChart = Atlas && next != -1 ? Atlas->GetChart(next) : nullptr;
    const int choice =
        Dialogs.ZoomLimitChoice(nextChart ? nextChart->GetChartId() : QString(), next != -1, quilt);
    // Choice 2 needs the chart object as well as the answer. Without it the code falls to the last
    // branch, as for staying or making no choice.
    if (choice == 2 && nextChart) {
        if (View.OpenChart(nextChart->GetFilePath(), true)) {
            // The newly opened chart has its own pixel space, so the scroll limits are renewed
            // before the view is centred in it.
            View.UpdateScrollLimits(View.ClientRect());
            if (converts) {
                View.CenterOn(lat, lon);
                place();
            }
            Window.Repaint();
        }
    } else if (choice == 3 && quilt) {
        View.SetQuilt(true, DatumShift::Off);
        // The zoom that failed is made again now that quilting is on, as a plain halving or
        // doubling whatever factor the caller passed.
        View.ZoomByResampling(zoomIn ? 0.5 : 2, x, y, DatumShift::Off);
        place();
    } else {
        Window.ZoomLimitReached();
    }
}

// One dialog gives two outcomes. With fix set the click becomes an estimated position, as for
// ClickEstimatedPosition, and the landmark and bearing are dropped; otherwise a mark stamped with
// the local time is added and the action stays armed.
void ChartClickActions::BearingMarkAt(int x, int y)
{
    QString landmark;
    double bearing = 0;
    bool fix = false;
    if (!Dialogs.BearingMark(landmark, bearing, fix))
        return;
    if (fix) {
        View.AddEstimatedPositionAt(x, y, View.VesselCourse(), View.VesselSpeed());
        Window.EndMode();
        Window.RepaintMain();
        return;
    }
    View.AddBearingMarkAt(x, y, landmark, bearing, DateTimeToDays(LocalNow()));
    Window.RepaintMain();
}

// Without a convertible point or an installed dialog nothing is created. The text belongs to the
// unique_ptr while it is edited, so cancelling frees it; release hands it to the view only after
// OK. IconAt and NoticeAt follow the same pattern.
void ChartClickActions::TextAt(int x, int y)
{
    double lat = 0, lon = 0;
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    if (!ToGeo(x, y, lat, lon) || !dialogs)
        return;
    auto text = std::make_unique<Anota>(QString(), lat, lon);
    if (!dialogs->EditText(*text))
        return;
    View.AddText(text.release());
    Window.ForgetClickPoint();
    Window.RepaintMain();
}

void ChartClickActions::IconAt(int x, int y)
{
    double lat = 0, lon = 0;
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    if (!ToGeo(x, y, lat, lon) || !dialogs)
        return;
    auto icon = std::make_unique<Icone>(lat, lon);
    if (!dialogs->EditIcon(*icon))
        return;
    View.AddIcon(icon.release());
    Window.ForgetClickPoint();
    Window.RepaintMain();
}

void ChartClickActions::NoticeAt(int x, int y)
{
    double lat = 0, lon = 0;
    if (!ToGeo(x, y, lat, lon) || !InstalledObjectDialogs())
        return;
    // no number and no dates: the dialog proposes them for a new notice
    auto notice = std::make_unique<Notice>(Notice::TypeStandard, std::vector<GeoPoint>{GeoPoint(lat, lon)}, QString(),
                                           QString(), 0.0, 0.0);
    // The notice runs its own dialog here, unlike texts and icons, so the installed dialogs are
    // only tested for above.
    if (!notice->EditProperties(0))
        return;
    View.AddNotice(notice.release());
    Window.ForgetClickPoint();
    Window.RepaintMain();
}

void ChartClickActions::CircleAt(int x, int y)
{
    double lat = 0, lon = 0;
    if (!ToGeo(x, y, lat, lon))
        return;
    // A radius of zero makes FinishCircle refuse the circle if it is finished before the pointer
    // was measured or a radius entered. The style is kept from the last drawing.
    Draw.CircleRadius = 0;
    Draw.CircleCentre = GeoPoint(lat, lon);
    Draw.NewName();
    Window.StartCircle();
}

bool ChartClickActions::AddDrawPoint(int x, int y)
{
    double lat = 0, lon = 0;
    if (!ToGeo(x, y, lat, lon))
        return false;
    Draw.Points.emplace_back(lat, lon);
    return true;
}

bool ChartClickActions::MeasureCircle(int x, int y)
{
    double lat = 0, lon = 0;
    if (!ToGeo(x, y, lat, lon))
        return false;
    Draw.CircleRadius = Draw.CircleCentre.RhumbDistance(GeoPoint(lat, lon));
    return true;
}

// A free name counts as Yes without asking. For a name in use the user decides: Yes makes the zone
// all the same, No returns to the editor, and Cancel leaves without a zone.
int ChartClickActions::ZoneNameAnswer(const GeoCanvas& view, const QString& name, int text, int caption)
{
    if (view.IsZoneNameFree(name))
        return IDYES;
    return ShowMessage(LoadStr(text), LoadStr(caption), MB_YESNOCANCEL, MB_ICONQUESTION);
}

void ChartClickActions::Finish(int mode, int x, int y)
{
    if (mode == ModePolygon)
        FinishPolygon(x, y);
    else if (mode == ModeCircle)
        FinishCircle();
    else if (mode == ModeRoute)
        FinishRoute(x, y);
}

bool ChartClickActions::CompleteLine(int x, int y)
{
    if (Draw.Points.empty())
        return false;
    if (Draw.Points.size() == 1)
        AddDrawPoint(x, y);
    return true;
}

void ChartClickActions::FinishPolygon(int x, int y)
{
    if (!CompleteLine(x, y))
        return;
    // Each No to the name question comes round to the editor again, with the drawing as last
    // edited except for the two flags reset here.
    for (;;) {
        // the finishing editor starts without transparent and solid fill
        Draw.Transparent = false;
        Draw.Solid = false;
        EditZone(Draw, false);
        const int answer = ZoneNameAnswer(View, Draw.Name, 2155, 2156);
        if (answer == IDNO)
            continue;
        if (answer == IDYES)
            View.AddZoneFromPoints(10, Draw.Name, Draw.Points, Draw.Colour, Draw.PenStyle, Draw.PenWidth,
                                   Draw.Closed, Draw.Hatch, Draw.Transparent, Draw.Alpha, Draw.Solid, Draw.AlarmOn,
                                   Draw.AlarmInside);
        return;
    }
}

void ChartClickActions::FinishCircle()
{
    for (;;) {
        // Unlike Edit, the finishing editor may change the centre and radius, so the size is
        // tested after it and on every pass.
        EditZone(Draw, true);
        // a circle of no size is refused: with "alarm when outside" it
        // would sound everywhere
        if (!std::isfinite(Draw.CircleRadius) || !(Draw.CircleRadius > 0))
            return;
        const GeoPoint& centre = Draw.CircleCentre;
        // The circle is handed over as two points, its centre and a point due north on its edge. A
        // minute of latitude is one nautical mile, so a radius of 30 puts the second point 0.5
        // degrees north.
        Draw.Points = {centre, GeoPoint(centre.Lat.Degrees() + Draw.CircleRadius / 60.0, centre.Lon.Degrees())};
        const int answer = ZoneNameAnswer(View, Draw.Name, 2315, 2316);
        if (answer == IDNO)
            continue;
        if (answer == IDYES)
            View.AddZoneFromPoints(11, Draw.Name, Draw.Points, Draw.Colour, Draw.PenStyle, Draw.PenWidth, true,
                                   Draw.Hatch, Draw.Transparent, Draw.Alpha, Draw.Solid, Draw.AlarmOn,
                                   Draw.AlarmInside);
        return;
    }
}

void ChartClickActions::FinishRoute(int x, int y)
{
    if (!CompleteLine(x, y))
        return;
    for (;;) {
        // Declared inside the loop, so a refused name is not offered again; cancelling the query
        // is the way out without a route.
        QString name;
        if (!InputQuery(LoadStr(6791), LoadStr(6801), name))
            return;
        // an empty name would make a hidden file: asked again, as a name
        // with a character no file name may hold
        if (!RouteNameAccepted(name))
            continue;
        View.AddRouteFromPoints(Draw.Points, name);
        return;
    }
}

// Changes the drawing in progress without making a zone. The polygon's transparent and solid flags
// reach the editor as they are, while FinishPolygon clears them first. A route has no editor here.
void ChartClickActions::Edit(int mode)
{
    if (mode == ModePolygon)
        EditZone(Draw, false);
    else if (mode == ModeCircle) {
        // the radius is the pointer's while drawing: only the style changes here
        const GeoPoint centre = Draw.CircleCentre;
        const double radius = Draw.CircleRadius;
        EditZone(Draw, true);
        Draw.CircleCentre = centre;
        Draw.CircleRadius = radius;
    }
}

void ChartClickActions::Undo()
{
    if (!Draw.Points.empty())
        Draw.Points.pop_back();
    Window.Repaint();
}

} // namespace ChartWindow
