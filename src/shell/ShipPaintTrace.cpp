/*
 * Logs the own ship's drawn place beside that of the GPS input's last fix. Both go through the
 * same view transform, so a gap between them in pixels comes from the positions and not from the
 * projection. TraceShipPaint does not look at the switch itself; ShipPaintTraceOn has to be asked
 * first.
 */
#include "shell/ShipPaintTrace.h"

#include <QtGlobal>

#include <string>

#include "links/Nmea.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"

namespace {

// A screen point through the view's transform, as the paint places objects.
std::string ScreenText(const GeoCanvas& view, bool known, double latitude, double longitude)
{
    ViewPoint point;
    // known is tested first, so the 0, 0 that fills in for a missing position is not placed as a
    // real point.
    if (!known || !view.GeoToScreen(latitude, longitude, point, view.ClientRect(), DatumShift::On))
        return "- -";
    return FormatDecimal(point.X, 2) + " " + FormatDecimal(point.Y, 2);
}

} // namespace

bool ShipPaintTraceOn()
{
    static const bool on = qEnvironmentVariableIsSet("VELMORA_TRACE_PAINT");
    return on;
}

bool TraceShipPaint(const GeoCanvas& view, const Nmea* gps)
{
    const bool fix = gps && gps->FixSeen;
    const double fixLat = fix ? gps->Latitude : 0, fixLon = fix ? gps->Longitude : 0;
    double shipLat = 0, shipLon = 0;
    const bool ship = OwnVessel.GetPositionDegrees(shipLat, shipLon);
    const std::string fixText = fix ? FormatDecimal(fixLat, 7) + " " + FormatDecimal(fixLon, 7) : std::string("- -");
    const ViewRect& client = view.ClientRect();
    ChartInfo chart;
    // A missing chart and a chart with an empty id both log as "-", so the field is not left
    // blank.
    if (!view.ChartInfoAt((client.Left + client.Right) * 0.5, (client.Top + client.Bottom) * 0.5, chart, DatumShift::Off)
        || chart.ChartId.isEmpty())
        chart.ChartId = QStringLiteral("-");
    return WriteLog("Pintura carta=%s fix=%s navio=%s fixpx=%s", chart.ChartId.toUtf8().constData(),
                    fixText.c_str(), ScreenText(view, ship, shipLat, shipLon).c_str(),
                    ScreenText(view, fix, fixLat, fixLon).c_str());
}
