/*
 * Turns the text of one sentence into numbers and names. A parser splits the text with NmeaFields,
 * checks ok(), reads the fields it needs by position through the small helpers, and hands over its
 * result after the last check, so a refused sentence leaves the caller's record as it was; an RMC
 * with status V is the exception. The StatesNoFix functions answer separately, without needing a
 * position, whether a sentence reports that it has no fix. Radar targets take a second step:
 * TtmOffsetFrom combines a parsed TTM with the own heading and latitude.
 */
#include "links/Nmeaparsers.h"

#include "geo/Sailings.h"
#include "links/Sentence.h"

#include <cmath>

namespace {

constexpr double kFeetToMetres = 0.3048;
constexpr double kFathomsToMetres = 1.8288;
constexpr double kKilometresToNm = 1.0 / 1.852;
constexpr double kStatuteMilesToNm = 1609.344 / 1852.0;
constexpr std::size_t kMaxNameText = 255;

// A coordinate v signed by the hemisphere letter in field i: negative for
// the letter negative, refused for any letter but the two.
bool SignByHemisphere(const NmeaFields& f, std::size_t i, double v, char positive, char negative,
                      double& value)
{
    const char h = Letter(f[i]);
    if (h != positive && h != negative)
        return false;
    value = h == negative ? -v : v;
    return true;
}

// Latitude in field i with its N/S letter in field i + 1.
bool ReadSignedLatitude(const NmeaFields& f, std::size_t i, double& value)
{
    double v = 0;
    return ReadLatitude(f[i], v) && SignByHemisphere(f, i + 1, v, 'N', 'S', value);
}

bool ReadSignedLongitude(const NmeaFields& f, std::size_t i, double& value)
{
    double v = 0;
    return ReadLongitude(f[i], v) && SignByHemisphere(f, i + 1, v, 'E', 'W', value);
}

// A value whose unit letter follows it: unset when the value is absent or not
// a number; a present letter other than the expected one makes the pair
// unusable too.
std::optional<double> ValueWithUnit(const NmeaFields& f, std::size_t i, char unit)
{
    double v = 0;
    if (!ReadNumber(f[i], v))
        return std::nullopt;
    // A missing letter is accepted, so the unit is then taken to be the expected one.
    const char u = Letter(f[i + 1]);
    if (u != 0 && u != unit)
        return std::nullopt;
    return v;
}

std::optional<double> OptionalNumber(std::string_view field)
{
    double v = 0;
    if (!ReadNumber(field, v))
        return std::nullopt;
    return v;
}

// Folds by a single turn, which is enough for the difference of two courses in 0..360: magnetic 5
// minus true 350 is -345 and becomes 15.
double FoldDegrees(double d)
{
    if (d >= 180.0)
        return d - 360.0;
    if (d <= -180.0)
        return d + 360.0;
    return d;
}

double Normalise360(double d)
{
    // fmod keeps the sign of d, so a negative remainder needs one more turn: -30 gives 330, 725
    // gives 5.
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// The two ranges hold 40 and 24 characters, together one for each of the 64 six-bit values.
bool IsPayloadCharacter(char c)
{
    // AIS six-bit armouring: "0".."W" and "`".."w"
    return (c >= '0' && c <= 'W') || (c >= '`' && c <= 'w');
}

std::string Bounded(std::string_view text, std::size_t max)
{
    return std::string(text.substr(0, max));
}

} // namespace

bool ParseRmcText(std::string_view text, RmcValues& out)
{
    const NmeaFields f(text);
    if (!f.ok())
        return false;
    RmcValues v;
    const char status = Letter(f[2]);
    if (status == 'V') {
        // A void fix resets the caller's record to the defaults, with active false and no speed,
        // course or variation. The other failures leave it alone.
        out = v;
        return false;
    }
    if (status != 'A')
        return false;
    v.active = true;
    if (!ReadSignedLatitude(f, 3, v.latitude) || !ReadSignedLongitude(f, 5, v.longitude))
        return false;
    v.speedKnots = OptionalNumber(f[7]);
    v.courseTrue = OptionalNumber(f[8]);
    if (const std::optional<double> var = OptionalNumber(f[10])) {
        const char h = Letter(f[11]);
        // Rounds halves up before the sign is set: 21.5 W gives 22 and 21.4 E gives -21. Without a
        // W or E the variation stays unset.
        const double rounded = std::floor(*var + 0.5);
        if (h == 'W')
            v.variation = rounded;
        else if (h == 'E')
            v.variation = -rounded;
    }
    out = v;
    return true;
}

bool ParseGllText(std::string_view text, GllValues& out)
{
    const NmeaFields f(text);
    GllValues v;
    if (!f.ok() || !ReadSignedLatitude(f, 1, v.latitude) || !ReadSignedLongitude(f, 3, v.longitude))
        return false;
    // Unlike RMC, a GLL with status V still parses if it has a position; the caller has to look at
    // valid.
    v.valid = !f.present(6) || Letter(f[6]) == 'A';
    out = v;
    return true;
}

bool ParseGgaText(std::string_view text, GgaValues& out)
{
    const NmeaFields f(text);
    GgaValues v;
    if (!f.ok() || !ReadSignedLatitude(f, 2, v.latitude) || !ReadSignedLongitude(f, 4, v.longitude)
        || !ReadInteger(f[6], v.quality))
        return false;
    out = v;
    return true;
}

bool GgaQualityIsFix(int quality)
{
    return quality >= 1 && quality <= 5;
}

bool RmcStatesNoFix(std::string_view text)
{
    const NmeaFields f(text);
    return f.ok() && Letter(f[2]) == 'V';
}

bool GllStatesNoFix(std::string_view text)
{
    const NmeaFields f(text);
    // Asks for an explicit V: another letter makes valid false in ParseGllText but is not a
    // statement of no fix.
    return f.ok() && f.present(6) && Letter(f[6]) == 'V';
}

bool GgaStatesNoFix(std::string_view text)
{
    const NmeaFields f(text);
    int quality = 0;
    // An absent or unreadable quality states nothing, so the answer is false.
    return f.ok() && ReadInteger(f[6], quality) && !GgaQualityIsFix(quality);
}

bool ParseVtgText(std::string_view text, VtgValues& out)
{
    const NmeaFields f(text);
    if (!f.ok())
        return false;
    VtgValues v;
    v.courseTrue = ValueWithUnit(f, 1, 'T');
    const std::optional<double> magnetic = ValueWithUnit(f, 3, 'M');
    v.speedKnots = ValueWithUnit(f, 5, 'N');
    // Needs both courses. True 90 and magnetic 111 give 21, positive for a westerly variation as
    // in RmcValues. A magnetic course alone is not enough for the sentence.
    if (v.courseTrue && magnetic)
        v.variation = FoldDegrees(*magnetic - *v.courseTrue);
    if (!v.courseTrue && !v.speedKnots)
        return false;
    out = v;
    return true;
}

bool ParseDbtText(std::string_view text, double& depthMetres)
{
    const NmeaFields f(text);
    if (!f.ok())
        return false;
    // Metres win over the fields that need converting when several are given. As fallbacks, 10
    // feet give 3.048 m and 5 fathoms give 9.144 m.
    if (const std::optional<double> m = ValueWithUnit(f, 3, 'M')) {
        depthMetres = *m;
        return true;
    }
    if (const std::optional<double> ft = ValueWithUnit(f, 1, 'F')) {
        depthMetres = *ft * kFeetToMetres;
        return true;
    }
    if (const std::optional<double> fa = ValueWithUnit(f, 5, 'F')) {
        depthMetres = *fa * kFathomsToMetres;
        return true;
    }
    return false;
}

bool ParseDptText(std::string_view text, DptValues& out)
{
    const NmeaFields f(text);
    DptValues v;
    if (!f.ok() || !ReadNumber(f[1], v.depth))
        return false;
    // An empty offset keeps the default 0, but one that is present and unreadable refuses the
    // depth too.
    if (f.present(2) && !ReadNumber(f[2], v.offset))
        return false;
    out = v;
    return true;
}

bool ParseHeadingText(std::string_view text, double& heading)
{
    const NmeaFields f(text);
    double v = 0;
    if (!f.ok() || !ReadNumber(f[1], v))
        return false;
    heading = v;
    return true;
}

bool ParseTtmText(std::string_view text, TtmValues& out)
{
    const NmeaFields f(text);
    TtmValues v;
    if (!f.ok() || !ReadInteger(f[1], v.number) || !ReadNumber(f[2], v.distanceNm)
        || !ReadNumber(f[3], v.bearing))
        return false;
    const char bearingRef = Letter(f[4]);
    if (bearingRef != 'T' && bearingRef != 'R')
        return false;
    v.bearingTrue = bearingRef == 'T';
    v.speedKnots = OptionalNumber(f[5]);
    v.course = OptionalNumber(f[6]);
    const char courseRef = Letter(f[7]);
    if (v.course && courseRef != 0 && courseRef != 'T' && courseRef != 'R')
        return false;
    v.courseTrue = courseRef != 'R';
    // One unit letter covers both distance and speed, blank meaning nautical miles and knots: with
    // K, 10 becomes about 5.4 NM and 20 becomes about 10.8 knots.
    double factor = 1.0;
    switch (Letter(f[10])) {
    case 0:
    case 'N':
        break;
    case 'K':
        factor = kKilometresToNm;
        break;
    case 'S':
        factor = kStatuteMilesToNm;
        break;
    default:
        return false;
    }
    v.distanceNm *= factor;
    if (v.speedKnots)
        *v.speedKnots *= factor;
    out = v;
    return true;
}

bool TtmOffsetFrom(const TtmValues& ttm, double ownLatitude, std::optional<double> ownTrueHeading,
                   TtmOffset& out)
{
    // The heading is required only if the bearing or a given course is relative. The dereferences
    // of ownTrueHeading below rely on this check.
    if ((!ttm.bearingTrue || (ttm.course && !ttm.courseTrue)) && !ownTrueHeading)
        return false;
    const double bearing = Normalise360(ttm.bearingTrue ? ttm.bearing : ttm.bearing + *ownTrueHeading);
    const double rad = bearing * Pi / 180.0;
    // Keeps the cosine that divides the east-west offset away from 0 near the poles.
    double lat = ownLatitude;
    if (lat > 89.9)
        lat = 89.9;
    if (lat < -89.9)
        lat = -89.9;
    TtmOffset o;
    // 60 nautical miles make one degree of latitude. A target 6 NM off at bearing 90 from latitude
    // 60 lies 0 north and 6 / 60 / 0.5 = 0.2 degrees east.
    o.latitudeOffset = std::cos(rad) * ttm.distanceNm / 60.0;
    o.longitudeOffset = std::sin(rad) * ttm.distanceNm / 60.0 / std::cos(lat * Pi / 180.0);
    if (ttm.course)
        o.course = Normalise360(ttm.courseTrue ? *ttm.course : *ttm.course + *ownTrueHeading);
    out = o;
    return true;
}

bool ParseVdmText(std::string_view text, VdmFragment& out)
{
    const NmeaFields f(text);
    VdmFragment v;
    if (!f.ok() || !ReadInteger(f[1], v.count) || !ReadInteger(f[2], v.number))
        return false;
    if (v.count < 1 || v.count > 9 || v.number < 1 || v.number > v.count)
        return false;
    if (f.present(3) && (!ReadInteger(f[3], v.sequence) || v.sequence < 0 || v.sequence > 9))
        return false;
    v.payload = f[5];
    if (v.payload.empty())
        return false;
    for (char c : v.payload)
        if (!IsPayloadCharacter(c))
            return false;
    if (f.present(6) && (!ReadInteger(f[6], v.fillBits) || v.fillBits < 0 || v.fillBits > 5))
        return false;
    out = v;
    return true;
}

bool ParseWplText(std::string_view text, WplValues& out)
{
    const NmeaFields f(text);
    if (!f.ok() || !f.has(5))
        return false;
    WplValues v;
    if (!ReadSignedLatitude(f, 1, v.latitude))
        return false;
    if (!ReadSignedLongitude(f, 3, v.longitude))
        return false;
    v.name = Bounded(f[5], kMaxNameText);
    out = std::move(v);
    return true;
}

bool ParseRteText(std::string_view text, RteValues& out)
{
    const NmeaFields f(text);
    RteValues v;
    if (!f.ok() || !ReadInteger(f[1], v.total) || !ReadInteger(f[2], v.number) || !f.has(4))
        return false;
    if (v.total < 1 || v.number < 1 || v.number > v.total)
        return false;
    v.routeName = Bounded(f[4], kMaxNameText);
    // Fields from 5 on are names. Empty ones are skipped, so A,,B becomes A,B and the list has no
    // empty entries.
    for (std::size_t i = 5; i < f.count(); ++i) {
        if (f[i].empty())
            continue;
        if (!v.waypointNames.empty())
            v.waypointNames += ',';
        v.waypointNames += f[i];
    }
    // Too long a list is refused whole, since cutting it could leave a partial name at its end.
    if (v.waypointNames.size() > kMaxRouteNames)
        return false;
    out = std::move(v);
    return true;
}

bool ParseRtcText(std::string_view text, RtcValues& out)
{
    const NmeaFields f(text);
    if (!f.ok() || !f.has(2))
        return false;
    out.oldName = Bounded(f[1], kMaxNameText);
    out.newName = Bounded(f[2], kMaxNameText);
    return true;
}

bool ParsePfecText(std::string_view text, std::string& inner)
{
    const NmeaFields f(text);
    if (!f.ok() || !f.has(1))
        return false;
    // f[1] points into text: the inner sentence runs from there to the end.
    std::string result(text.substr(static_cast<std::size_t>(f[1].data() - text.data())));
    // Upper-casing comes before the comparison, so gpwpl is accepted, and it covers the names in
    // the inner sentence as well.
    for (char& c : result)
        c = AsciiUpper(c);
    const std::string_view address = std::string_view(result).substr(0, f[1].size());
    if (address != "GPWPL" && address != "GPRTC")
        return false;
    inner = std::move(result);
    return true;
}
