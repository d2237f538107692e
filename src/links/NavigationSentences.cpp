/*
 * Turns the own ship's state, the last received RMC and the chosen destination into the text an
 * autopilot reads in one period. BuildNavigationSentences appends the chosen sentences to one
 * string in a fixed order, and the helpers format angles, coordinates and identifiers so that
 * fields keep their width. Finish closes the sentences built here, while the RMC comes from
 * RebuiltRmc with its checksum already in place. No state is kept between calls.
 */
#include "links/NavigationSentences.h"

#include "geo/Geoobject.h"
#include "geo/Geopoint.h"
#include "links/Sentence.h"
#include "platform/Numbers.h"
#include "traffic/Vessel.h"

#include <cmath>

namespace {

// printf's "%05.1f": one decimal, zeros in front up to five characters.
std::string Padded(double value)
{
    // Zeros go in after a minus sign: 7.5 gives "007.5" and -0.5 gives "-00.5". Longer texts stay
    // as they are.
    std::string text = FormatDecimal(value, 1);
    const bool negative = !text.empty() && text[0] == '-';
    while (text.size() < 5)
        text.insert(negative ? 1 : 0, 1, '0');
    return text;
}

// Integer part of (degrees + offset + 360), modulo 360.
int WholeDegrees(double degrees, double offset)
{
    // The 360 keeps small negative sums positive: 5 with an offset of -20 gives 345. The fraction
    // is cut off, not rounded: 350.6 with an offset of 15 gives 725.6, then 725, then 5.
    const double sum = degrees + offset + 360.0;
    if (!std::isfinite(sum))
        return 0;
    long whole = static_cast<long>(sum);
    whole %= 360;
    if (whole < 0)
        whole += 360;
    return static_cast<int>(whole);
}

// Takes a sentence without its "*" and adds the ending, so callers must not have closed it
// themselves.
void Finish(std::string& sentence, std::string& set)
{
    sentence += '*';
    AppendChecksum(sentence);
    set += sentence;
    set += "\r\n";
}

}  // namespace

void AppendChecksum(std::string& sentence)
{
    if (sentence.empty() || sentence.back() != '*')
        return;
    // The checksum covers what lies between the start character and the final "*"; a text without
    // a start character is summed from its first byte.
    const std::size_t from = (sentence[0] == '$' || sentence[0] == '!') ? 1 : 0;
    sentence += NmeaChecksum(std::string_view(sentence).substr(from, sentence.size() - 1 - from));
}

std::string WaypointIdentifier(const QString& name)
{
    // The cut comes before the filter, so dropped characters still use up places: "São João" is
    // cut to "SÃO JO" and leaves "SOJO".
    const QString cut = name.toUpper().left(6);
    std::string id;
    for (const QChar c : cut) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            id += static_cast<char>(u);
    }
    return id;
}

std::string NmeaCoordinate(double degrees, bool latitude, char& hemisphere)
{
    // Zero and a value that is not a number get "N" or "E", as neither is below zero.
    hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    const double limit = latitude ? 90.0 : 180.0;
    double magnitude = std::isfinite(degrees) ? std::fabs(degrees) : 0.0;
    if (magnitude > limit)
        magnitude = limit;
    // Rounding once, in hundredths of a minute, lets the carry reach the degrees: 23.99995 gives
    // 143999.7, rounded to 144000, which splits into 24 and 0 and is written "2400.00".
    const long long hundredths = std::llround(magnitude * 6000.0);
    const long long whole = hundredths / 6000;
    const long long minutes = hundredths % 6000;
    std::string text = std::to_string(whole);
    // The min keeps the unsigned subtraction from wrapping when the text is already full width.
    text.insert(0, (latitude ? 2 : 3) - std::min<std::size_t>(text.size(), latitude ? 2 : 3), '0');
    std::string m = std::to_string(minutes / 100);
    if (m.size() < 2)
        m.insert(0, 1, '0');
    std::string f = std::to_string(minutes % 100);
    if (f.size() < 2)
        f.insert(0, 1, '0');
    return text + m + "." + f;
}

std::string RebuiltRmc(std::string_view received)
{
    std::size_t at = 0;
    if (!received.empty() && (received[0] == '$' || received[0] == '!'))
        at = 3;  // the start and the talker
    if (received.size() < at + 4 || received.substr(at, 4) != "RMC,")
        return {};
    std::string_view fields = received.substr(at + 4);
    const std::size_t end = fields.find_first_of("*\r\n");
    if (end != std::string_view::npos)
        fields = fields.substr(0, end);
    // A start character in the middle means two sentences run together; the text is refused, as it
    // is for control or non-ASCII bytes.
    for (const char c : fields)
        if (c < 0x20 || c > 0x7e || c == '$' || c == '!')
            return {};
    std::string sentence = "$GPRMC,";
    sentence.append(fields);
    sentence += '*';
    AppendChecksum(sentence);
    return sentence;
}

bool BuildNavigationSentences(const NavigationInput& input, std::string& set)
{
    set.clear();
    const Vessel* ship = input.Ship;
    if (!ship)
        return false;
    GeoPoint position;
    ship->GeoObject::GetPosition(position);
    GeoPoint destination;
    if (input.Destination && !input.Destination->GetPosition(destination))
        return false;

    const NavigationChoices& on = input.Choices;
    if (on.Rmc) {
        const std::string rmc = RebuiltRmc(input.LastRmc);
        if (!rmc.empty())
            set += rmc + "\r\n";
    }
    if (on.Vtg) {
        const double course = ship->GetCourse();
        const double speed = ship->GetSpeed();
        // The magnetic course is a whole number by way of WholeDegrees: 45.7 with a variation of
        // -20 becomes "025.0", while the true course keeps its decimal. The km/h field is knots
        // times 1.852.
        std::string vtg = "$GPVTG," + Padded(course) + ",T," + Padded(WholeDegrees(course, ship->MagneticVariation()))
                          + ",M," + Padded(speed) + ",N," + Padded(speed * 1.852) + ",K";
        Finish(vtg, set);
    }
    char latLetter = 'N', lonLetter = 'E';
    const std::string latitude = NmeaCoordinate(position.Lat.Degrees(), true, latLetter);
    const std::string longitude = NmeaCoordinate(position.Lon.Degrees(), false, lonLetter);
    if (on.Gll) {
        const QByteArray time = input.Utc.toUTC().toString(QStringLiteral("HHmmss")).toLatin1();
        std::string gll = "$GPGLL," + latitude + "," + latLetter + "," + longitude + "," + lonLetter + ","
                          + std::string(time.constData(), static_cast<std::size_t>(time.size())) + ",A";
        Finish(gll, set);
    }
    if (!input.Destination)
        return true;

    char side = 'R';
    // SteerSide also sets the side letter, which both APB and RMB use below, so it must run before
    // either is built.
    const double bearing = ship->SteerSide(destination, side);
    const int bearingRef = WholeDegrees(bearing, input.Declination);
    const int legRef = WholeDegrees(ship->LegBearing(destination), input.Declination);
    // The sign is dropped because the sentence carries the side as a letter of its own.
    double crossTrack = std::fabs(ship->CrossTrackError(destination));
    if (!std::isfinite(crossTrack))
        crossTrack = 0;
    const std::string id = WaypointIdentifier(input.Destination->GetName());
    // A reference other than 'M' is written as 'T'; the declination is added to the bearings in
    // both cases.
    const char ref = input.Reference == 'M' ? 'M' : 'T';
    const std::string bearingText = FormatDecimal(bearingRef, 1) + "," + ref;
    if (on.Apb) {
        std::string apb = "$GPAPB,A,A," + FormatDecimal(crossTrack, 2) + "," + side + ",N,V,V," + FormatDecimal(legRef, 1)
                          + "," + ref + "," + id + "," + bearingText + "," + bearingText;
        Finish(apb, set);
    }
    if (on.Rmb) {
        char destLat = 'N', destLon = 'E';
        const std::string dLat = NmeaCoordinate(destination.Lat.Degrees(), true, destLat);
        const std::string dLon = NmeaCoordinate(destination.Lon.Degrees(), false, destLon);
        // The range is cut to 999.9, and a range that is not a number is sent as 999.9 too.
        double range = position.RhumbDistance(destination);
        if (!std::isfinite(range) || range > 999.9)
            range = 999.9;
        // The cut to 9.99 is for RMB alone; APB carries the cross-track error uncut. RMB's bearing
        // is likewise the one from SteerSide, without the declination.
        const double xte = crossTrack > 9.99 ? 9.99 : crossTrack;
        const std::string origin = input.Origin ? WaypointIdentifier(input.Origin->GetName()) : std::string();
        std::string rmb = "$GPRMB,A," + FormatDecimal(xte, 2) + "," + side + "," + origin + "," + id + "," + dLat + ","
                          + destLat + "," + dLon + "," + destLon + "," + FormatDecimal(range, 2) + ","
                          + FormatDecimal(bearing, 1) + ",,V";
        Finish(rmb, set);
    }
    return true;
}
