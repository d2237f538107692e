/*
 * Builds the texts about the point under the pointer. ReadoutsAt converts the screen point, adds
 * range and bearing from the reference object and the X/Y line, and then, if a chart lies there,
 * the caption and position line; when a step fails it returns what it has so far. The rubber line
 * and circle texts share its distance helper, so units and decimals agree. Distances come in as
 * nautical miles and are converted by the global Settings at each call. NameReadout stands apart:
 * it holds a name and the time it was seen, and depends on its caller for the clock and for
 * calling Expire.
 */
#include "view/ChartReadouts.h"

#include <algorithm>
#include <cmath>

#include "charts/Map.h"
#include "config/Settings.h"
#include "platform/Numbers.h"
#include "view/Geocanvas.h"

namespace {

// Readout lines, captions and hints keep to the status line's buffer.
constexpr int ReadoutLimit = 255;

// The limit counts QChars, not bytes of an encoded text.
QString Cut(QString text)
{
    if (text.size() > ReadoutLimit)
        text.truncate(ReadoutLimit);
    return text;
}

} // namespace

QString ReadoutDistanceText(double nm, bool leadingBlank)
{
    const int decimals = std::clamp(int(Settings.DistancesDecPlaces), 0, 17);
    QString text = leadingBlank ? QStringLiteral(" ") : QString();
    // The factor turns nautical miles into the shown unit: with a factor of 1.852 and 2 decimals,
    // 10 becomes 18.52.
    text += FormatDecimalText(nm * Settings.DistanceFactor, decimals);
    text += QLatin1Char(' ');
    text += Settings.DistanceUnitLabel.toQString();
    return text;
}

int ShownBearing(const GeoPoint& from, const GeoPoint& to)
{
    // The added 360 keeps the sum positive for a westerly declination, so that int() cuts
    // downwards: 0.5 - 21 + 360 = 339.5 gives 339.
    const double shown = from.RhumbBearing(to) + Settings.MagneticDeclination + 360.0;
    // Converting a NaN or an infinity to int is undefined, so such a bearing reads 0.
    if (!std::isfinite(shown))
        return 0;
    const int whole = int(shown);
    // A bearing of 350 with a declination of 20 sums to 730, and 730 % 360 = 10. The second
    // addition covers a sum that is still negative.
    return ((whole % 360) + 360) % 360;
}

QString ReadoutBearingText(int bearing)
{
    return QStringLiteral(" %1\u00B0 %2 ").arg(bearing, 3, 10, QLatin1Char('0')).arg(Settings.CourseRefLabel.toQString());
}

QString ReadoutDatumText(const ViewChart* chart)
{
    if (!chart)
        return QStringLiteral("?");
    const int datum = chart->GetDatum();
    // Datum 0 goes on to the numeric shift instead of a name; a shift of 0.001 degrees comes to
    // 3.6 seconds.
    if (datum != 0)
        return QString::fromUtf8(DatumName(datum));
    double dlat = 0, dlon = 0;
    chart->GetDatumShift(dlat, dlon);
    // the chart keeps its shift in degrees; the readout gives seconds of arc
    dlat *= 3600.0;
    dlon *= 3600.0;
    return FormatDecimalText(dlat, 3) + QStringLiteral("'' ") + FormatDecimalText(dlon, 3) + QStringLiteral("''");
}

QString PositionLineText(double chartLatitude, double chartLongitude, const QString& datum,
                         const QString& bearing, const QString& range)
{
    const int decimals = CoordinateDecimals(Settings);
    return QStringLiteral(" %1  %2  [%3]   %4 %5")
        .arg(Latitude(chartLatitude).Format(decimals), Longitude(chartLongitude).Format(decimals), datum,
             bearing, range);
}

QString UtmLineText(double wgsLatitude, double wgsLongitude)
{
    double northing = 0, easting = 0;
    QString zone;
    GeoPoint(wgsLatitude, wgsLongitude).ToUtm(northing, easting, zone);
    return QStringLiteral("%1  N=%2  E=%3  WGS-84")
        .arg(zone, FormatDecimalText(northing, 1), FormatDecimalText(easting, 1));
}

QString CaptionText(bool canZoomNative, const QString& halfHeight, const QString& chartId, const QString& title)
{
    const QString format = canZoomNative ? QStringLiteral("%1   (zoom) %2 - %3 ") : QStringLiteral("%1   %2 - %3 ");
    // All three texts go into one arg call, so a % followed by a digit in a chart title is not
    // taken for a marker.
    return Cut(format.arg(halfHeight, chartId, title));
}

QString WithDecimalSeparator(QString text, QChar separator)
{
    return text.replace(QLatin1Char('.'), separator);
}

PointerReadouts ReadoutsAt(const GeoCanvas& view, double x, double y, const ReadoutOptions& options)
{
    PointerReadouts out;
    const ViewRect& client = view.ClientRect();
    double lat = 0, lon = 0;
    if (!view.ScreenToGeo(x, y, lat, lon, client, DatumShift::On))
        return out;
    out.Converted = true;
    out.Latitude = lat;
    out.Longitude = lon;
    const GeoPoint pointer(lat, lon);

    GeoPoint reference;
    // Without the reference object both texts stay empty, and the position line below gets empty
    // fields in their place.
    if (view.NamedPosition(options.RangeRefTag, reference)) {
        out.RangeText = ReadoutDistanceText(reference.RhumbDistance(pointer));
        out.BearingText = ReadoutBearingText(ShownBearing(reference, pointer));
    }

    if (options.XYDisplayOn) {
        double eastWest = 0, northSouth = 0;
        char quadrant = '1';
        // The signs of the offsets are dropped in the line; the quadrant is shown in their place.
        options.XYReferencePoint.QuadrantOffset(pointer, eastWest, northSouth, quadrant);
        // minutes of arc to nautical miles: one minute of latitude is a mile
        const QString line = QStringLiteral("X: %1  Y: %2  Q%3")
                                 .arg(ReadoutDistanceText(std::fabs(eastWest), false),
                                      ReadoutDistanceText(std::fabs(northSouth), false), QChar::fromLatin1(quadrant));
        out.XYLine = Cut(WithDecimalSeparator(line, options.DecimalSeparator));
    }

    ChartInfo info;
    // Without a chart the range, bearing and X/Y texts made so far are still returned.
    if (!view.ChartInfoAt(x, y, info, DatumShift::Off))
        return out;
    out.ChartFound = true;
    double halfHeight = 0;
    // A height that cannot be found leaves the caption's first field empty; the chart is still
    // named.
    const QString halfText = view.ViewHalfHeightDistance(halfHeight)
                                 ? WithDecimalSeparator(ReadoutDistanceText(halfHeight), options.DecimalSeparator)
                                 : QString();
    out.Caption = CaptionText(view.CanZoomNative(), halfText, info.ChartId, info.Title);
    out.EditionText = Cut(info.EditionDate);

    QString line;
    if (options.CursorInUtm) {
        // the label says WGS-84: the position converted is the WGS-84 one
        line = UtmLineText(lat, lon);
    } else {
        // The shift is applied to copies, because ChartAt below still needs the unshifted
        // position.
        double chartLat = lat, chartLon = lon;
        view.ApplyChartDatumShift(ShiftDirection::ToChart, chartLat, chartLon);
        line = PositionLineText(chartLat, chartLon, ReadoutDatumText(view.ChartAt(lat, lon)), out.BearingText,
                                out.RangeText);
    }
    // the separator applies to the position line whether or not the X/Y line shows
    out.PositionLine = Cut(WithDecimalSeparator(line, options.DecimalSeparator));
    return out;
}

QString RubberLineText(const std::vector<GeoPoint>& vertices, const GeoPoint& pointer, QChar separator)
{
    if (vertices.empty())
        return {};
    double drawn = 0;
    // A drawing with one vertex has no legs, so drawn stays 0 and the bracket, which would repeat
    // the rubber length, is left out. Legs of 2 and 3 with a rubber line of 1 give 6 in the
    // bracket.
    for (size_t i = 1; i < vertices.size(); ++i)
        drawn += vertices[i - 1].RhumbDistance(vertices[i]);
    const GeoPoint& last = vertices.back();
    const double rubber = last.RhumbDistance(pointer);
    // only the numbers take the separator: labels keep their own dots
    QString text = QStringLiteral("%1\u00B0 %2  %3")
                       .arg(ShownBearing(last, pointer), 3, 10, QLatin1Char('0'))
                       .arg(Settings.CourseRefLabel.toQString(),
                            WithDecimalSeparator(ReadoutDistanceText(rubber), separator));
    if (drawn > 0)
        text += QStringLiteral(" (%1)").arg(WithDecimalSeparator(ReadoutDistanceText(drawn + rubber), separator));
    return Cut(text);
}

QString CircleRadiusText(double radiusNm, QChar separator)
{
    return Cut(QStringLiteral("R = ") + WithDecimalSeparator(ReadoutDistanceText(radiusNm, false), separator));
}

QString TargetHintText(const QString& name, quint32 mmsi, const QDateTime& time, double knots, QChar separator)
{
    return Cut(QStringLiteral("%1 - %2\n%3\n%4 kts")
                   .arg(name)
                   .arg(mmsi)
                   .arg(time.toString(QStringLiteral("hh:mm:ss")),
                        WithDecimalSeparator(FormatDecimalText(knots, 2), separator)));
}

bool NameReadout::Show(const QString& description, qint64 nowMs)
{
    // Clearing counts as a change just when a name was set, so repeated calls over empty chart
    // report nothing new.
    if (description.isEmpty()) {
        const bool changed = Set;
        Set = false;
        Name.clear();
        return changed;
    }
    // Cut before the comparison: a description beyond the limit would otherwise differ from the
    // stored text and count as a change at each call.
    const QString text = Cut(description);
    const bool changed = !Set || Name != text;
    Set = true;
    Name = text;
    // Renewed for an unchanged name too, so the lifetime runs from the last sighting and not the
    // first.
    ShownMs = nowMs;
    return changed;
}

bool NameReadout::Expire(qint64 nowMs)
{
    // A name seen at 1000 still stands at 3000 and goes at 3001.
    if (!Set || nowMs - ShownMs <= LifetimeMs)
        return false;
    Set = false;
    Name.clear();
    return true;
}
