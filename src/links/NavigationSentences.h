#pragma once
// The sentences the autopilot output sends each period, built as one set of
// whole lines, each with its "*hh" checksum and CR LF: RMC (the fix last
// received, re-sent with talker "GP"), VTG and GLL (the own ship's motion and
// position), then APB and RMB towards the destination. Building is free of
// ports, so every rule of the set is tested on its text.
#include <QDateTime>

#include <string>
#include <string_view>

class GeoObject;
class Vessel;

struct NavigationChoices
{
    bool Apb = true;
    bool Rmb = true;
    bool Vtg = true;
    bool Gll = true;
    bool Rmc = false;
};

struct NavigationInput
{
    const Vessel* Ship = nullptr;
    const GeoObject* Destination = nullptr;  // none: no APB and no RMB
    const GeoObject* Origin = nullptr;       // the previous waypoint, may be none
    // The RMC last received as the input object holds it ("$IIRMC,...*hh",
    // "RMC,...*hh\r\n"); empty when there is none.
    std::string LastRmc;
    QDateTime Utc;               // GLL's time of the position
    double Declination = 0;      // added to true bearings for the chosen reference
    char Reference = 'T';        // 'T' or 'M'
    NavigationChoices Choices;
};

// Appends the two upper-case hex digits of the checksum to a sentence that
// ends in "*" (the exclusive-or of the bytes between "$" and "*").
void AppendChecksum(std::string& sentence);

// The destination and origin identifier of APB and RMB: the name upper-cased,
// cut to its first six characters, of which only ASCII letters and digits
// stay. A name with a comma, a "*" or an accent never shifts a field or
// breaks the checksum.
std::string WaypointIdentifier(const QString& name);

// "ddmm.mm" / "dddmm.mm" and the hemisphere letter of a coordinate in
// degrees, minutes rounded to two decimals (59.996 carries into the degree).
std::string NmeaCoordinate(double degrees, bool latitude, char& hemisphere);

// "$GPRMC,..." with its checksum redone from a received RMC text; empty when
// the text is no RMC or holds a byte that has no place in a sentence.
std::string RebuiltRmc(std::string_view received);

// The set of one period. False (set empty) when there is no ship, or a
// destination without a position: nothing of that period is sent.
bool BuildNavigationSentences(const NavigationInput& input, std::string& set);
