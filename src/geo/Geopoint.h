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
#include <vector>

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
    // The same in the given coordinate format, whatever the user's setting.
    bool FormatCompact(QString& out, int decimals, int format) const;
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

    // Rhumb line, great circle and geodesic (GeopointSailings.cpp). Distances
    // in nautical miles, courses in degrees true from 0 up to 360. Distances and
    // bearings between positions are rhumb-line values everywhere; the great
    // circle serves the great-circle routes, the WGS-84 geodesic moves
    // positions by true distances (drawing, antenna offsets).
    double RhumbDistance(GeoPoint other) const;
    double RhumbBearing(GeoPoint other) const;
    // Moves this point; the longitude wraps across 180, the latitude stops at
    // +-89.9.
    void RhumbDestination(double distance, double course);
    void GeodesicDestination(double distance, double course);
    // The long-way flag gives 21600 - distance when the longitudes differ by
    // more than 180 degrees.
    double GreatCircleDistance(GeoPoint other, bool longWay = false) const;
    double GreatCircleBearing(GeoPoint other) const;
    // The point at a distance from this towards other; false (out untouched)
    // unless the distance is below the whole distance and at most 2700 nm.
    bool GreatCirclePointAt(GeoPoint other, double distance, GeoPoint& out) const;
    // One leg of a great-circle route from (latitude, longitude) on a course.
    void GreatCircleStep(double latitude, double longitude, double& outLatitude,
                         double& outLongitude, double course, double distance) const;
    // The points of a great-circle route from this to end, one leg length
    // apart (the end itself not added unless it falls on the last leg); none
    // when the leg length is not positive or the route would need more than
    // MaxGreatCircleLegs legs.
    static constexpr int MaxGreatCircleLegs = 100000;
    void GreatCircleSegments(GeoPoint end, double legLength, int& count,
                             std::vector<double>& latitudes, std::vector<double>& longitudes) const;
    // Minutes of arc east-west and north-south to other, both positive, and
    // the quadrant '1' NE, '2' SE, '3' SW, '4' NW (zero counts as south or
    // west); a point on this one is 0, 0 in quadrant '1', so a caller never
    // shows a quadrant left over from an earlier reading.
    void QuadrantOffset(GeoPoint other, double& eastWest, double& northSouth, char& quadrant) const;

    // Projections and datums (GeopointProjections.cpp).
    // UTM on WGS-84; the zone text is the zone number and the band letter.
    void ToUtm(double& northing, double& easting, QString& zone) const;
    // False (point unchanged) for a zone text without a zone number 1..60.
    bool FromUtm(double northing, double easting, const QString& zone);
    static char UtmBandLetter(double latitude);
    // Local topographic plane about an origin at a height (metres).
    void ToLocalPlane(double height, double originLatitude, double originLongitude, double& x,
                      double& y, double& azimuth) const;
    // Datum types 1 (Corrego Alegre) and 2; 1 when converted, 0 for another
    // type (outputs untouched).
    int FromWgs84(int datumType, double& latitude, double& longitude) const;
    int ToWgs84(int datumType, double& latitude, double& longitude) const;
    // Direction 0: FromWgs84 with the type; 1: ToWgs84 from Corrego Alegre
    // whatever the type; another direction: 0.
    int ConvertDatum(int direction, int datumType, double& latitude, double& longitude) const;

    Latitude Lat;
    Longitude Lon;
};
