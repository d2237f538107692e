/*
 * Converts between the numbers of a route and the texts of its cells. One group formats durations,
 * arrivals, bearings, speeds and departures; the other reads typed durations, speeds and
 * departures back and returns false for text it can't use. Speeds are knots on the number side,
 * and the same factor and label from the settings serve both directions.
 */
#include "objects/RouteTimes.h"

#include "config/Settings.h"
#include "geo/Geoobject.h"
#include "geo/Geopoint.h"
#include "geo/Utilities.h"
#include "objects/Estimatedposition.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/TypedEntry.h"

#include <QStringList>
#include <cmath>

QString RouteDurationText(double seconds)
{
    // a speed made from a typed time gives the time back within a few ulps
    // below it: the floors of the formatter must not turn 05:00:00 into 04:59:59
    const double rounded = std::isfinite(seconds) ? std::round(seconds * 1e6) / 1e6 : seconds;
    QString out;
    return Utilities().FormatDuration(rounded, out);
}

QString RouteArrivalText(double days)
{
    const QDateTime when = DaysToDateTime(days);
    if (!when.isValid())
        return QStringLiteral("N/A");
    if (when.date() == LocalNow().date())
        return when.toString(QStringLiteral("HH:mm:ss"));
    return EstimatedPositionListTime(days);
}

QString RouteBearingText(double trueBearing)
{
    // Adding 360 brings small negative sums into range: bearing 5 with declination -10 gives 355.
    // fmod keeps the sign, so a sum still below zero is lifted afterwards.
    double shown = std::fmod(trueBearing + Settings.MagneticDeclination + 360.0, 360.0);
    if (!std::isfinite(shown))
        return QStringLiteral("N/A");
    if (shown < 0)
        shown += 360.0;
    shown = std::round(shown * 10.0) / 10.0;
    // This wrap has to follow the rounding, which can itself produce 360.0.
    if (shown >= 360.0)
        shown -= 360.0;
    return DisplayDecimalText(shown, 1) + QStringLiteral("° ") + Settings.CourseRefLabel.toQString();
}

QString RouteSpeedText(double knots)
{
    return DisplayDecimalText(knots * Settings.SpeedFactor, 1) + QLatin1Char(' ') + Settings.SpeedUnitLabel.toQString();
}

bool TypedDurationHours(const QString& text, double& hours)
{
    const QStringList fields = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() != 4)
        return false;
    static const double unitHours[] = {24.0, 1.0, 1.0 / 60.0, 1.0 / 3600.0};
    static const char16_t units[] = {u'd', u'h', u'm', u's'};
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        int value = 0, digits = 0;
        for (const QChar c : fields[i]) {
            // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
            // wrong value.
            if (!c.isDigit() || c.unicode() > '9')
                break;
            value = value * 10 + (c.unicode() - '0');
            // At most six digits, so value stays far from overflowing an int.
            if (++digits > 6)
                return false;
        }
        // the whole field: its digits, then its own unit letter and nothing else
        if (digits == 0 || fields[i].size() != digits + 1 || fields[i][digits].toLower() != QChar(units[i]))
            return false;
        // "01d 02h 30m 00s" adds up to 24 + 2 + 0.5 + 0 = 26.5.
        sum += value * unitHours[i];
    }
    hours = sum;
    return true;
}

bool TypedSpeedKnots(const QString& text, double& knots)
{
    double value = 0.0;
    // The negated comparison also refuses a factor that is NaN, and it runs before the division.
    if (!ReadTypedEntry(text, value, Settings.SpeedUnitLabel.toQString()) || value < 0.0 ||
        !(Settings.SpeedFactor > 0.0))
        return false;
    knots = value / Settings.SpeedFactor;
    return std::isfinite(knots);
}

double LegDistance(const GeoPoint& from, const GeoPoint& to)
{
    return to.RhumbDistance(from);
}

namespace {
// Shared by writing and reading so that the text reads back; fractions of a second are lost on the
// way.
const QString DepartureFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");
} // namespace

QString DepartureText(double days)
{
    const QDateTime when = DaysToDateTime(days);
    return when.isValid() ? when.toString(DepartureFormat) : QString();
}

bool DepartureFromText(const QString& text, double& days)
{
    const QDateTime when = QDateTime::fromString(text.trimmed(), DepartureFormat);
    if (!when.isValid())
        return false;
    days = DateTimeToDays(when);
    return true;
}
