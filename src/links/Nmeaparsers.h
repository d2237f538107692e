#pragma once
// The sentence parsers: each reads one sentence text by field position into a
// value record and reports whether the sentence gave what it must. They write
// nothing else, so the caller commits a sentence's values only when it parsed
// and a failed sentence leaves no half-updated state behind.
//
// A text may begin at the formatter ("RMC,...") or carry its "$" and talker
// ("$GPRMC,..."): field 0 is skipped either way. The checksum and CR LF are
// not part of any field. An empty field is an absent value; an absent value
// that the sentence needs fails it, an optional one stays unset.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct RmcValues
{
    bool active = false;  // status "A"; "V" parses as a void fix (the result is false)
    double latitude = 0;  // signed degrees
    double longitude = 0;
    std::optional<double> speedKnots;
    std::optional<double> courseTrue;
    std::optional<double> variation;  // whole degrees, west positive
};
// True for an active fix with its position.
bool ParseRmcText(std::string_view text, RmcValues& out);

struct GllValues
{
    double latitude = 0;
    double longitude = 0;
    bool valid = false;  // status "A", or no status at all
};
bool ParseGllText(std::string_view text, GllValues& out);

struct GgaValues
{
    double latitude = 0;
    double longitude = 0;
    int quality = 0;
};
bool ParseGgaText(std::string_view text, GgaValues& out);
// GGA qualities 1 to 5 are fixes; 0 and the estimated, manual and simulated
// qualities (6, 7, 8) are not.
bool GgaQualityIsFix(int quality);
// Whether a position sentence states that it has no fix (RMC or GLL status
// "V", a GGA quality that is no fix), whether or not it carries a position.
bool RmcStatesNoFix(std::string_view text);
bool GllStatesNoFix(std::string_view text);
bool GgaStatesNoFix(std::string_view text);

struct VtgValues
{
    std::optional<double> courseTrue;
    std::optional<double> speedKnots;
    std::optional<double> variation;  // magnetic minus true, folded into -180..180
};
// True when the sentence gives a course or a speed.
bool ParseVtgText(std::string_view text, VtgValues& out);

// Depth below the transducer in metres: the metres field, else feet or
// fathoms converted.
bool ParseDbtText(std::string_view text, double& depthMetres);

struct DptValues
{
    double depth = 0;
    double offset = 0;  // 0 when the sentence has none
};
bool ParseDptText(std::string_view text, DptValues& out);

// HDM and HDT: the heading field.
bool ParseHeadingText(std::string_view text, double& heading);

struct TtmValues
{
    int number = 0;
    double distanceNm = 0;
    double bearing = 0;
    bool bearingTrue = true;  // "T"; "R" is relative to the own heading
    std::optional<double> speedKnots;
    std::optional<double> course;
    bool courseTrue = true;
};
bool ParseTtmText(std::string_view text, TtmValues& out);

// A radar target's offset from the own ship in degrees.
struct TtmOffset
{
    double latitudeOffset = 0;
    double longitudeOffset = 0;
    std::optional<double> course;  // degrees true, when the sentence gave one
};
// Turns relative bearing and course with the own true heading (without one a
// relative target has no position: false) and scales the east-west offset by
// the own latitude.
bool TtmOffsetFrom(const TtmValues& ttm, double ownLatitude, std::optional<double> ownTrueHeading,
                   TtmOffset& out);

struct VdmFragment
{
    int count = 0;      // 1..9
    int number = 0;     // 1..count
    int sequence = -1;  // 0..9, -1 when the field is empty
    std::string_view payload;
    int fillBits = 0;   // 0..5
};
// VDM and VDO. The payload view points into text.
bool ParseVdmText(std::string_view text, VdmFragment& out);

struct WplValues
{
    double latitude = 0;
    double longitude = 0;
    std::string name;  // at most 255 characters
};
bool ParseWplText(std::string_view text, WplValues& out);

// The longest list of waypoint names a route keeps, joined by ",".
constexpr std::size_t kMaxRouteNames = 1023;

struct RteValues
{
    int total = 0;
    int number = 0;
    std::string routeName;      // at most 255 characters
    std::string waypointNames;  // this sentence's names joined by ",", at most kMaxRouteNames characters
};
bool ParseRteText(std::string_view text, RteValues& out);

struct RtcValues
{
    std::string oldName;  // the route's number as sent, at most 255 characters
    std::string newName;  // the route's name, at most 255 characters
};
bool ParseRtcText(std::string_view text, RtcValues& out);

// A Furuno PFEC sentence carrying a waypoint or a route name: the inner
// sentence from its address on, upper-cased ("GPWPL,..." or "GPRTC,..."), or
// false for any other PFEC sentence.
bool ParsePfecText(std::string_view text, std::string& inner);
