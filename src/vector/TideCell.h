#pragma once
// A harmonic tide file as the program holds it: the constituents with their
// speeds and, per year of the file, equilibrium arguments (V0+u) and node
// factors (f); the reference stations that predict water levels with their
// constants. Read from the text our TCD reader prints (ParseTideCell); never
// from the TCD itself, whose library ends the process on a damaged file.
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TideConstituent {
    std::string Name;
    double Speed = 0;                 // degrees per hour
    std::vector<double> Equilibrium;  // V0+u in degrees, one per year of the file
    std::vector<double> NodeFactor;   // f, one per year of the file
};

struct TideStationConstant {
    int Constituent = 0;
    double Amplitude = 0;   // in the station's units
    double Epoch = 0;       // kappa in degrees, referred to the station's meridian
};

struct TideStation {
    QString Name;   // ISO-8859-1 in the file
    double Latitude = 0, Longitude = 0;
    double ZoneHours = 0;   // the meridian the epochs refer to, hours east of UTC
    double ToMetres = 1;    // 0.3048 for a station in feet
    double Datum = 0;       // Z0 in the station's units
    std::vector<TideStationConstant> Constants;
};

struct TideCell {
    int FirstYear = 0;
    int Years = 0;
    std::vector<TideConstituent> Constituents;
    std::vector<TideStation> Stations;
};

// The cell described by the reader's text; null (error says why) when the
// text is cut short, malformed or inconsistent in any field or count.
std::shared_ptr<const TideCell> ParseTideCell(std::string_view text, std::string* error = nullptr);
