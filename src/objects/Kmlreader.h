#pragma once
// The filled polygons of a KML file with their fill colours: the input of
// the "Importar de .KML" command, which makes one zone of each polygon.
// Placemarks are found in the Document at any depth (Folders, nested
// Documents), Polygons directly in a Placemark or inside MultiGeometry; a
// Placemark's style is a Style or the normal pair of a StyleMap.
#include <QString>

#include <vector>

struct KmlStyle {
    QString id;
    // 0..255 from two hexadecimal digits of "aabbggrr", -1 when not hexadecimal
    int alpha = -1;
    int red = -1;
    int green = -1;
    int blue = -1;
};

struct KmlRing {
    std::vector<double> latitudes;
    std::vector<double> longitudes;
    double maxLatitude = -91.0;
    double maxLongitude = -181.0;
    double minLatitude = 91.0;
    double minLongitude = 181.0;
    int Count() const { return static_cast<int>(latitudes.size()); }
};

struct KmlPolygon {
    QString name;
    int style = -1; // index into the styles, -1 none
    KmlRing outer;
    std::vector<KmlRing> inner;
};

struct KmlTables {
    // A zone holds ten holes; further ones are told, not kept.
    static constexpr int MaxInnerRings = 10;

    std::vector<KmlStyle> styles;
    std::vector<KmlPolygon> polygons;
    // What the limits left out, for the command to tell.
    int droppedPolygons = 0; // with an unreadable ring
    int droppedRings = 0;    // inner rings beyond the 10th, and those of dropped polygons
    int droppedStyles = 0;

    // Index of the first style whose id equals the text ignoring case; -1 none.
    int FindStyle(const QString& id) const;
};

// Status 0 read (true); 1 the file cannot be opened; 2 no document element;
// 3 no Document element; 8 not well-formed XML (error text: where and why).
bool LoadKmlPolygons(const QString& fileName, KmlTables& tables, int& status, QString& errorText);
bool ReadKmlPolygons(const QByteArray& xml, KmlTables& tables, int& status, QString& errorText);

// Value of a text of hexadecimal digits; -1 as soon as another character occurs.
int ParseHexByte(const QString& text);

// Coordinates text to a ring: tuples split at white space, each "lon,lat" or
// "lon,lat,alt", as many as the text holds. False for a tuple of another
// shape, or a number that does not read or is out of range.
bool ParseKmlCoordinates(const QString& text, KmlRing& ring);

// The zone name of polygon `index` (from 1) of a file: "%s - %s - %d" of the
// file's base name and the polygon's name, cut so that the index survives
// within 79 characters.
QString KmlZoneName(const QString& fileBase, const QString& polygonName, int index);

class Zone;
#include <memory>
// The transparent, closed polygon zone of one polygon (position from 1): the
// style's colour and alpha, red without a style; the outer ring, then every
// hole through Zone::AddHole. Unsaved: no file holds it yet.
std::unique_ptr<Zone> MakeKmlZone(const KmlTables& tables, int index, const QString& fileBase);
