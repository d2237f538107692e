/*
 * Converts between the program's values and the byte records of the units. The builders start from
 * a zeroed buffer, write little-endian fields at the layout's offsets and bring names into the
 * form the unit accepts. The parsers go the other way: size and marker bytes are tested first,
 * then the fields are read, and a position out of range refuses the whole record. The unit, time
 * and calendar conversions keep no state, so they can be called in any order.
 */
#include "links/GarminRecords.h"

#include "platform/Text.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace garmin {
namespace {

// 1989-12-31 00:00 UTC in seconds since 1970-01-01 00:00 UTC.
constexpr qint64 kGarminEpoch = 631065600;
constexpr double kSemicirclesPerDegree = 2147483648.0 / 180.0;

// Control codes, 0x7F and the range 0x80 to 0x9F are refused; the blank is accepted, so a padded
// name passes.
bool PrintableCp1252(std::uint8_t b)
{
    return (b >= 0x20 && b < 0x7F) || b >= 0xA0;
}

// The text of bytes [from, from + most) up to the first NUL, Windows-1252.
QString RecordText(std::span<const std::uint8_t> data, std::size_t from, std::size_t most)
{
    // A start at or past the end gives an empty text, and the loop below stops at the data's end
    // even when most reaches further.
    if (from >= data.size())
        return {};
    std::size_t end = from;
    while (end < data.size() && end - from < most && data[end] != 0)
        ++end;
    return FromCp1252(reinterpret_cast<const char*>(data.data() + from), static_cast<qsizetype>(end - from));
}

// A 32-bit semicircle value cannot exceed 180 degrees either way, so for parsed records only the
// latitude can fail here.
bool PositionInRange(double latitude, double longitude)
{
    return std::fabs(latitude) <= 90.0 && std::fabs(longitude) <= 180.0;
}

} // namespace

std::int32_t DegreesToSemicircles(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    // Whole turns are removed first, which keeps the product small enough for 64 bits: 540 degrees
    // becomes 180.
    const double turns = std::fmod(degrees, 360.0);
    // The detour through 64 bits and unsigned gives the wrap: 270 degrees is 3221225472, which
    // becomes -1073741824, or 90 degrees west. Converting the double straight to 32 bits would be
    // undefined for such values.
    const auto whole = static_cast<std::int64_t>(std::trunc(turns * kSemicirclesPerDegree));
    // 2^31 (180 degrees east) is -2^31 (180 west): the same meridian.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
}

double SemicirclesToDegrees(std::int32_t semicircles)
{
    return semicircles / kSemicirclesPerDegree;
}

bool IsGarminTimeValid(std::uint32_t seconds)
{
    return seconds != 0xFFFFFFFFu && seconds != 0x7FFFFFFFu;
}

std::uint32_t GarminTimeFromDateTime(const QDateTime& when)
{
    if (!when.isValid())
        return kNoTime;
    const qint64 seconds = when.toSecsSinceEpoch() - kGarminEpoch;
    // Dates before the Garmin epoch have no unsigned value, and 0x7FFFFFFF is excluded because it
    // already means "no time".
    if (seconds < 0 || seconds >= 0x7FFFFFFF)
        return kNoTime;
    return static_cast<std::uint32_t>(seconds);
}

QDateTime GarminTimeToLocal(std::uint32_t seconds)
{
    if (!IsGarminTimeValid(seconds))
        return {};
    // The epoch is 64 bits wide, so the sum cannot overflow.
    return QDateTime::fromSecsSinceEpoch(kGarminEpoch + seconds, Qt::LocalTime);
}

void GarminTimeTexts(std::uint32_t seconds, QString& date, QString& time)
{
    const QDateTime local = GarminTimeToLocal(seconds);
    if (!local.isValid()) {
        date = QStringLiteral("00000000");
        time = QStringLiteral("000000");
        return;
    }
    const QDate d = local.date();
    const QTime t = local.time();
    date = QString::asprintf("%02d%02d%04d", d.day(), d.month(), d.year());
    time = QString::asprintf("%02d%02d%02d", t.hour(), t.minute(), t.second());
}

long GarminDayNumber(int month, int day, int year)
{
    // Years before 1 are counted without a year 0, so -1 becomes 0.
    if (year < 0)
        ++year;
    long y = 0;
    long m = 0;
    // January and February count as months 14 and 15 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month > 2) {
        y = year;
        m = month + 1;
    } else {
        y = year - 1;
        m = month + 13;
    }
    // The century correction. For 1989-12-31, a is 19 and the parts are 726482 + 397 + 31 +
    // 1720997 - 19 + 4 = 2447892, so the result is day 0.
    const long a = static_cast<long>(0.01 * static_cast<double>(y));
    const double jd = std::floor(365.25 * static_cast<double>(y)) + std::floor(30.6001 * static_cast<double>(m)) + day
        + 1720997 - a + static_cast<long>(0.25 * static_cast<double>(a));
    return static_cast<long>(jd) - 2447892;
}

// Each division must stay a whole-number one, as the cut remainders carry the result. Day 0 gives
// n = 68, i = 89 and j = 10, hence day 31, month 12 and year 100 * 19 + 89 = 1989.
void GarminCalendarDate(long dayNumber, int& month, int& day, int& year)
{
    // Julian day number to Gregorian date (Fliegel and Van Flandern).
    long l = dayNumber + 2447892 + 68569;
    const long n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    const long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const long j = 80 * l / 2447;
    day = static_cast<int>(l - 2447 * j / 80);
    l = j / 11;
    month = static_cast<int>(j + 2 - 12 * l);
    year = static_cast<int>(100 * (n - 49) + i + l);
}

// Dropped characters take no room in the field: "Wp 1_a" with width 6 becomes "WP1A" and two
// blanks. No terminator is written, and the destination must hold width bytes.
void CopyGarminText(std::uint8_t* destination, const QString& source, int width)
{
    int used = 0;
    for (const QChar c : source) {
        if (used >= width || c == QChar(0) || c == QChar('\t') || c == QChar('\n') || c == QChar('\r'))
            break;
        const char16_t u = c.toUpper().unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-')
            destination[used++] = static_cast<std::uint8_t>(u);
    }
    for (; used < width; ++used)
        destination[used] = ' ';
}

bool SameGarminName(const QString& a, const QString& b)
{
    const auto trimmed = [](const QString& s) {
        qsizetype n = s.size();
        while (n > 0 && s[n - 1] == QChar(' '))
            --n;
        // The view points into the caller's string, which outlives the comparison, so nothing is
        // copied.
        return QStringView(s).left(n);
    };
    return trimmed(a).compare(trimmed(b), Qt::CaseInsensitive) == 0;
}

std::vector<std::uint8_t> BuildWaypointRecord(WaypointLayout layout, const WaypointRecord& waypoint)
{
    const std::int32_t lat = DegreesToSemicircles(waypoint.latitude);
    const std::int32_t lon = DegreesToSemicircles(waypoint.longitude);
    std::vector<std::uint8_t> r;
    switch (layout) {
    case WaypointLayout::Garmin:
        r.assign(58, 0);
        // The cut comes before the filtering, so "AB CDEFG" is cut to "AB CDE" and sent as "ABCDE"
        // and a blank.
        CopyGarminText(r.data(), waypoint.name.left(6), 6);
        qToLittleEndian<qint32>(lat, &r[6]);
        qToLittleEndian<qint32>(lon, &r[10]);
        qToLittleEndian<quint32>(waypoint.time, &r[14]);
        // With 39 characters at most in a field of 40, the last byte is always a blank.
        CopyGarminText(&r[18], waypoint.comment.left(39), 40);
        return r;
    case WaypointLayout::Etrex:
        // The name is followed by the terminators of itself and of the
        // comment, facility, city, address and cross road, so that a unit
        // reads those five as empty instead of whatever comes next.
        r.assign(kEtrexRecordSize, 0);
        r[3] = 0x60;
        qToLittleEndian<quint16>(static_cast<quint16>(waypoint.symbol > 0 ? waypoint.symbol : kSymbolWaypointDot), &r[4]);
        qToLittleEndian<qint32>(lat, &r[24]);
        qToLittleEndian<qint32>(lon, &r[28]);
        // altitude, depth and proximity distance: unknown, not 0 m
        for (const std::size_t at : {32u, 36u, 40u})
            qToLittleEndian<quint32>(std::bit_cast<quint32>(kGarminUnknownFloat), &r[at]);
        CopyGarminText(&r[48], waypoint.name.left(6), 6);
        return r;
    case WaypointLayout::D109:
    case WaypointLayout::D110:
        break;
    }
    const bool d110 = layout == WaypointLayout::D110;
    // Only the fixed part is sized here; the name is appended behind it, so its offset equals this
    // size: 52 or 62.
    r.assign(d110 ? 62 : 52, 0);
    r[0] = 1;
    r[2] = 0x1F;
    r[3] = d110 ? 0x80 : 0x70;
    const std::int16_t symbol = waypoint.symbol > 0 ? waypoint.symbol : 3;
    qToLittleEndian<quint16>(static_cast<quint16>(symbol), &r[4]);
    std::memset(&r[12], 0xFF, 12);
    qToLittleEndian<qint32>(lat, &r[24]);
    qToLittleEndian<qint32>(lon, &r[28]);
    std::memset(&r[44], ' ', 4);
    std::memset(&r[48], 0xFF, 4);
    // These four bytes are the time that ParseWaypointRecord reads at 56; all ones is kNoTime. The
    // waypoint's own time is not sent in this layout.
    if (d110)
        std::memset(&r[56], 0xFF, 4);
    // The name is cut after conversion, so that it never passes 20 bytes.
    const QByteArray name = ToCp1252(TruncateCp1252(waypoint.name, 20)).left(20);
    for (const char c : name) {
        if (c == 0)
            break;
        r.push_back(static_cast<std::uint8_t>(c));
    }
    // Even an empty name thus gives 52 + 6 = 58 or 62 + 6 = 68 bytes, the smallest sizes the
    // parser accepts.
    r.insert(r.end(), 6, 0);  // the name's end and five empty texts
    return r;
}

// The size test in each case covers every offset read afterwards, including the shared position
// read at the end. Fields a layout lacks keep their defaults, such as kNoTime.
std::optional<WaypointRecord> ParseWaypointRecord(WaypointLayout layout, std::span<const std::uint8_t> data)
{
    WaypointRecord w;
    std::size_t latAt = 24;
    switch (layout) {
    case WaypointLayout::Garmin:
        if (data.size() < 58)
            return std::nullopt;
        // This layout has no marker byte, so the printable name serves as the test of form. A NUL
        // within the first six bytes refuses the record.
        for (std::size_t i = 0; i < 6; ++i)
            if (!PrintableCp1252(data[i]))
                return std::nullopt;
        w.name = RecordText(data, 0, 6);
        w.comment = RecordText(data, 18, 40);
        w.time = ReadRecordUInt32(&data[14]);
        latAt = 6;
        break;
    case WaypointLayout::Etrex: {
        if (data.size() < 54 || data[3] != 0x60)
            return std::nullopt;
        w.name = RecordText(data, 48, data.size());
        qsizetype keep = w.name.size();
        // Stopping at one character keeps a name made only of blanks from becoming empty: three
        // blanks become one.
        while (keep > 1 && w.name[keep - 1] == QChar(' '))
            --keep;
        w.name.truncate(keep);
        w.symbol = static_cast<std::int16_t>(ReadRecordUInt16(&data[4]));
        break;
    }
    case WaypointLayout::D109:
    case WaypointLayout::D110: {
        const bool d110 = layout == WaypointLayout::D110;
        if (data.size() < (d110 ? 68u : 58u) || data[0] != 1 || data[3] != (d110 ? 0x80 : 0x70))
            return std::nullopt;
        w.name = RecordText(data, d110 ? 62 : 52, 20);
        w.symbol = static_cast<std::int16_t>(ReadRecordUInt16(&data[4]));
        if (d110)
            w.time = ReadRecordUInt32(&data[56]);
        break;
    }
    }
    // Longitude follows latitude by four bytes in all four layouts, so latAt alone tells them
    // apart.
    w.latitude = SemicirclesToDegrees(ReadRecordInt32(&data[latAt]));
    w.longitude = SemicirclesToDegrees(ReadRecordInt32(&data[latAt + 4]));
    if (!PositionInRange(w.latitude, w.longitude))
        return std::nullopt;
    return w;
}

// Only the low byte of the number is kept. The name field is filled with blanks and holds no NUL.
std::vector<std::uint8_t> BuildRouteHeader(int routeNumber, const QString& name)
{
    std::vector<std::uint8_t> r(21, 0);
    r[0] = static_cast<std::uint8_t>(routeNumber);
    CopyGarminText(&r[1], name.left(15), 20);
    return r;
}

std::optional<QString> ParseRouteHeader(std::span<const std::uint8_t> data)
{
    if (data.empty())
        return std::nullopt;
    // Searched over the whole record, a route number of 0 included, which is why the number test
    // comes before this result is used.
    const bool terminated = std::find(data.begin(), data.end(), std::uint8_t{0}) != data.end();
    // D201 begins with its route number, a small count; D202 is the name
    // itself, terminated.
    if (data[0] < 0x20) {
        if (data.size() < 2)
            return std::nullopt;
        return RecordText(data, 1, 20);
    }
    if (terminated)
        return RecordText(data, 0, data.size());
    // A route number of 32 or more looks like a letter. A header from BuildRouteHeader with number
    // 40 has 21 bytes and no NUL, so it is recognised here and its name read from byte 1.
    if (data.size() == 21)
        return RecordText(data, 1, 20);
    return std::nullopt;
}

// Bytes after the first 12 are ignored, which lets longer track layouts through. A "no time" value
// is passed on unchanged for the caller to test.
std::optional<TrackPointRecord> ParseTrackPointRecord(std::span<const std::uint8_t> data)
{
    if (data.size() < 12)
        return std::nullopt;
    TrackPointRecord t;
    t.latitude = SemicirclesToDegrees(ReadRecordInt32(&data[0]));
    t.longitude = SemicirclesToDegrees(ReadRecordInt32(&data[4]));
    t.time = ReadRecordUInt32(&data[8]);
    if (!PositionInRange(t.latitude, t.longitude))
        return std::nullopt;
    return t;
}

std::int32_t ReadRecordInt32(const std::uint8_t* bytes)
{
    return static_cast<std::int32_t>(ReadRecordUInt32(bytes));
}

// Works at any alignment, as record fields sit at odd places such as 14 or 18, but the caller must
// have checked that four bytes are there.
std::uint32_t ReadRecordUInt32(const std::uint8_t* bytes)
{
    return qFromLittleEndian<quint32>(bytes);
}

std::uint16_t ReadRecordUInt16(const std::uint8_t* bytes)
{
    return qFromLittleEndian<quint16>(bytes);
}

} // namespace garmin
