#pragma once
// Positions: Latitude and Longitude (one double of degrees each, south and west
// negative) and GeoPoint, the pair of them that the whole program passes around.
//
// Two text forms:
// - compact digit text, as typed into the edit masks and stored in files:
//   degrees (2 digits, 3 for a longitude), minutes (2 digits), then the decimals
//   of the minutes (CoordinateFormat 0) or two digits of whole seconds and their
//   decimals (CoordinateFormat 1), then the hemisphere letter ("2330000S");
// - display text ("23°30.000' S", "12°30'10.50\" N").
// Both follow Settings.CoordinateFormat at the moment of the call; the number
// of decimals is the caller's (nearly always Settings.CoordinatesDecPlaces) and
// is taken within 0..9. Texts are UTF-8 inside the program; the file layer
// writes the degree sign as its one Windows-1252 byte.
#include <QString>

enum class CoordinateAxis
{
    Latitude,  // +-89.9, wraps by 180, "%02d" degrees, N/S
    Longitude, // +-180, wraps by 360, "%03d" degrees, E/W
};

// What a latitude and a longitude have in common; the two classes below are
// this with their own limits, digits and letters.
template <CoordinateAxis Axis>
class Coordinate
{
public:
    Coordinate() = default;
    // Set and limited as Set does.
    explicit Coordinate(double degrees) { Set(degrees); }

    // Stores the value limited to the axis' range; false when it had to be
    // limited. A value that is not a number is refused with false and the old
    // value kept.
    bool Set(double degrees);
    // Adds minutes of arc. Beyond the range the value is limited (false), or with
    // the wrap flag shifted by one turn of the axis (true).
    bool AddMinutes(double minutes, bool wrap);
    double Degrees() const { return Value; }
    double InMinutes() const { return Value * 60.0; }
    // Whole degrees and minutes of the absolute value; the hemisphere flag is 1
    // north or east, 0 south or west.
    void Split(int& degrees, double& minutes, char& hemisphere) const;
    // Sign '+' or '-', truncated degrees and minutes, and the seconds left.
    void SplitDMS(char& sign, int& degrees, int& minutes, double& seconds) const;

    // Compact text to value; false (value unchanged) for a malformed text, false
    // with the value reset to 0 when the coordinate format is neither 0 nor 1.
    // A value out of range is limited, not refused.
    bool Parse(const QString& text);
    // Compact text; false with out untouched when the coordinate format is
    // neither 0 nor 1.
    bool FormatCompact(QString& out, int decimals) const;
    // Display text; the short form (chart graticule labels) drops trailing
    // zeros and empty minutes and seconds.
    QString Format(int decimals, bool shortForm = false) const;
    // Degrees, minutes and seconds whatever the setting ("12°30'10.50''N").
    QString FormatDMS(int decimals) const;

private:
    double Value = 0.0;
};

extern template class Coordinate<CoordinateAxis::Latitude>;
extern template class Coordinate<CoordinateAxis::Longitude>;

// Degrees north positive, kept within +-89.9 (not 90).
class Latitude : public Coordinate<CoordinateAxis::Latitude>
{
public:
    using Coordinate::Coordinate;
};

// Degrees east positive, kept within +-180 (both ends allowed).
class Longitude : public Coordinate<CoordinateAxis::Longitude>
{
public:
    using Coordinate::Coordinate;
};

class GeoPoint
{
public:
    GeoPoint() = default;
    // Built as Set builds it.
    GeoPoint(double latitude, double longitude) { Set(latitude, longitude); }

    // Both parts set and limited; the limiting is silent here.
    void Set(double latitude, double longitude)
    {
        Lat.Set(latitude);
        Lon.Set(longitude);
    }

    // ---- measuring and moving between positions: declared here, defined in
    // the units of those computations.

    Latitude Lat;
    Longitude Lon;
};
