#pragma once
// Records of the Garmin link: positions in semicircles, times in Garmin
// seconds, fixed text fields, and the waypoint, route header and track point
// layouts the units speak:
//   - the general layout (D100, 58 bytes): name 0-5, latitude 6, longitude
//     10, time 14, comment 18-57;
//   - the eTrex layout (D108): attribute byte 3 = 0x60, latitude 24,
//     longitude 28, name from 48, terminated;
//   - D109 and D110 (byte 0 = 1, attribute 0x70 / 0x80), the name from 52 / 62;
//   - route headers D201 (number, 20-character comment) and D202 (the name,
//     terminated, from byte 0);
//   - track points D300-D302 (latitude 0, longitude 4, time 8).
// Every parser checks the record's size and form before reading it, so a
// record of another layout is refused instead of read at the wrong offsets.
// Names go to and come from the units in Windows-1252.
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace garmin {

// degrees x 2^31 / 180, truncated toward zero; +180 (2^31) wraps to -2^31,
// the same meridian.
std::int32_t DegreesToSemicircles(double degrees);
double SemicirclesToDegrees(std::int32_t semicircles);

// Garmin seconds count UTC from 1989-12-31 00:00. 0x7FFFFFFF and 0xFFFFFFFF
// mean "no time".
inline constexpr std::uint32_t kNoTime = 0xFFFFFFFFu;
bool IsGarminTimeValid(std::uint32_t seconds);
std::uint32_t GarminTimeFromDateTime(const QDateTime& when);
// The local date and time of Garmin seconds (in the program's time zone);
// invalid for "no time".
QDateTime GarminTimeToLocal(std::uint32_t seconds);
// Track file texts of Garmin seconds in local time: date "ddmmyyyy" and
// time "hhnnss"; "00000000" and "000000" for "no time".
void GarminTimeTexts(std::uint32_t seconds, QString& date, QString& time);

// Julian day number of a Gregorian date minus 2447892 (1989-12-31 is day 0),
// and back.
long GarminDayNumber(int month, int day, int year);
void GarminCalendarDate(long dayNumber, int& month, int& day, int& year);

// Fills a fixed field of width bytes: the source up to NUL, TAB, LF or CR,
// upper-cased, keeping only A-Z, 0-9 and '-', then blanks.
void CopyGarminText(std::uint8_t* destination, const QString& source, int width);

// Names compared as the units hand them back: letter case and trailing
// blanks do not count.
bool SameGarminName(const QString& a, const QString& b);

enum class WaypointLayout { Garmin, Etrex, D109, D110 };

// The symbol of a plain waypoint (a dot); symbol 0 is an anchor.
inline constexpr std::int16_t kSymbolWaypointDot = 18;
// What a unit's float fields hold for "not known".
inline constexpr float kGarminUnknownFloat = 1.0e25f;
// An eTrex record as sent: the six-character name at 48, then the six
// terminators of the name and of the five empty texts after it.
inline constexpr std::size_t kEtrexRecordSize = 60;

struct WaypointRecord
{
    QString name;
    double latitude = 0;
    double longitude = 0;
    QString comment;
    std::uint32_t time = kNoTime;
    std::int16_t symbol = -1;
};

// Sending. Garmin: 58 bytes (name cut at 6, comment at 39); Etrex: 60 bytes,
// zero but for the attribute, symbol (the record's when above 0, else a
// plain dot), position, unknown altitude, depth and proximity, and name; D109/D110: name cut at 20
// bytes of Windows-1252, five empty texts after it. The symbol of D109/D110
// is the record's when above 0, else 3.
std::vector<std::uint8_t> BuildWaypointRecord(WaypointLayout layout, const WaypointRecord& waypoint);

// Reading; nullopt when the record does not have the layout's size and form
// (Garmin: at least 58 bytes and a printable name; Etrex: at least 54 bytes
// and attribute 0x60; D109/D110: at least 58/68 bytes, byte 0 = 1 and
// attribute 0x70/0x80), or the position is beyond +-90/+-180. Names are read
// up to their end or NUL (D109/D110 at most 20 bytes); the eTrex layout drops
// the name's trailing blanks but for its first character, the others keep them.
std::optional<WaypointRecord> ParseWaypointRecord(WaypointLayout layout, std::span<const std::uint8_t> data);

// Route header D201: route number, then the name cut at 15 in a 20-byte field.
std::vector<std::uint8_t> BuildRouteHeader(int routeNumber, const QString& name);
// The name of a D201 or D202 route header; nullopt for neither.
std::optional<QString> ParseRouteHeader(std::span<const std::uint8_t> data);

struct TrackPointRecord
{
    double latitude = 0;
    double longitude = 0;
    std::uint32_t time = kNoTime;
};
// D300, D301, D302 track points: at least 12 bytes, latitude within +-90.
std::optional<TrackPointRecord> ParseTrackPointRecord(std::span<const std::uint8_t> data);

// Little-endian fields of received records.
std::int32_t ReadRecordInt32(const std::uint8_t* bytes);
std::uint32_t ReadRecordUInt32(const std::uint8_t* bytes);
std::uint16_t ReadRecordUInt16(const std::uint8_t* bytes);

} // namespace garmin
