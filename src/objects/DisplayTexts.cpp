/*
 * Converts distances between nautical miles and the user's unit and formats courses, reading
 * factor, label, decimals and declination from Settings on each call, so a changed setting shows
 * in the next text.
 */
#include "objects/DisplayTexts.h"

#include "config/Settings.h"
#include "objects/ObjectFiles.h"
#include "platform/Numbers.h"
#include "platform/TypedEntry.h"

#include <algorithm>
#include <cmath>

namespace {
QString DistanceText(double nm, QString (*number)(double, int))
{
    return number(nm * Settings.DistanceFactor, std::clamp(Settings.DistancesDecPlaces, 0, 17)) + QLatin1Char(' ')
           + Settings.DistanceUnitLabel.toQString();
}
} // namespace

QString DisplayDistanceText(double nm)
{
    return DistanceText(nm, DisplayDecimalText);
}

QString PointDistanceText(double nm)
{
    return DistanceText(nm, FormatDecimalText);
}

bool TypedDistanceNm(const QString& text, double& nm)
{
    double value = 0.0;
    if (!ReadTypedEntry(text, value, Settings.DistanceUnitLabel.toQString()) || !(Settings.DistanceFactor > 0.0))
        return false;
    nm = value / Settings.DistanceFactor;
    // A very small factor can push the quotient to infinity; nm has then been overwritten although
    // the result is false.
    return std::isfinite(nm);
}

QString DisplayCourseText(double degrees)
{
    // Truncated, not rounded: 359.9 with no declination shows 359.
    const double shown = std::trunc(degrees + Settings.MagneticDeclination + 360.0);
    if (!std::isfinite(shown))
        return QStringLiteral("N/A");
    // The second fmod handles sums below zero: -370 gives -10, then 350.
    const int whole = static_cast<int>(std::fmod(std::fmod(shown, 360.0) + 360.0, 360.0));
    return QStringLiteral("%1° %2").arg(whole, 3, 10, QLatin1Char('0')).arg(Settings.CourseRefLabel.toQString());
}
