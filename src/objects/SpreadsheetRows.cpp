/*
 * Turns a waypoint's values into the fourteen texts of one spreadsheet row. A position is split
 * into whole degrees and thousandths of a minute without its sign, which the hemisphere letter
 * carries instead. Nothing here depends on state outside the arguments.
 */
#include "objects/SpreadsheetRows.h"

#include "geo/Geoobject.h"

#include <cmath>

DegreesMinutes SplitDegrees(double degrees)
{
    const double magnitude = std::fabs(degrees);
    // NaN, infinities and magnitudes above 360 give zero degrees and minutes, which also keeps the
    // casts below in range.
    if (!std::isfinite(magnitude) || magnitude > 360.0)
        return {};
    // A degree has 60000 thousandths of a minute: 12.5 gives 750000, split into 12 and 30000.
    const long long total = std::llround(magnitude * 60000.0);
    return {static_cast<int>(total / 60000), static_cast<int>(total % 60000)};
}

QString MinutesText(const DegreesMinutes& value, QChar separator)
{
    // The fraction is padded to three digits: 5007 gives "5.007", not "5.7".
    return QString::number(value.thousandths / 1000) + separator +
           QStringLiteral("%1").arg(value.thousandths % 1000, 3, 10, QLatin1Char('0'));
}

QChar SpreadsheetSeparator(const QString& text)
{
    return text == QStringLiteral(",") ? QLatin1Char(',') : QLatin1Char('.');
}

namespace {

// First count characters, never splitting a surrogate pair.
QString FirstCharacters(const QString& text, int count)
{
    if (text.size() <= count)
        return text;
    // A cut after a high surrogate would leave half a character, so the text ends one unit
    // earlier.
    if (count > 0 && text[count - 1].isHighSurrogate())
        --count;
    return text.left(count);
}

} // namespace

SpreadsheetRow BuildSpreadsheetRow(const SpreadsheetWaypoint& waypoint, int sequence,
                                   const SpreadsheetRowOptions& options)
{
    SpreadsheetRow row;
    auto& c = row.cells;
    c[0] = FirstCharacters(options.numberedNames ? QStringLiteral("Waypoint %1").arg(sequence) : waypoint.name, 16);
    c[1] = QStringLiteral("X");
    const DegreesMinutes lat = SplitDegrees(waypoint.latitude);
    c[2] = QString::number(lat.degrees);
    c[3] = MinutesText(lat, options.separator);
    // Read from the original value, as the split dropped the sign; zero counts as north.
    c[4] = waypoint.latitude < 0 ? QStringLiteral("S") : QStringLiteral("N");
    const DegreesMinutes lon = SplitDegrees(waypoint.longitude);
    c[5] = QString::number(lon.degrees);
    c[6] = MinutesText(lon, options.separator);
    c[7] = waypoint.longitude < 0 ? QStringLiteral("W") : QStringLiteral("E");
    const QDateTime time = DaysToDateTime(waypoint.timeDays);
    // Without a valid time both cells stay empty. Cells 8 and 9 are left empty in each row.
    if (time.isValid()) {
        c[10] = time.toString(QStringLiteral("hh:mm:ss"));
        c[11] = time.toString(QStringLiteral("MM/dd/yy"));
    }
    if (options.comments)
        c[12] = FirstCharacters(waypoint.comment, 32);
    c[13] = options.group;
    return row;
}
