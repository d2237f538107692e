#pragma once
// The calibration file of a NOS chart: a profile (INI) file beside the .nos
// file with the extension ".GEO", all keys in section MainChart. It gives the
// chart's identity, outline and reference points; the .nos file itself only
// describes the image.
#include <QList>
#include <QString>

struct NosGeoVertex {
    double latitude = 0;
    double longitude = 0;
};

// A reference point: position and the pixel it falls on.
struct NosGeoPoint {
    double longitude = 0;
    double latitude = 0;
    double y = 0;
    double x = 0;
};

// One key each, as the catalogue reader and the chart loading read them in
// turn, stopping at the first that fails. Every value is read as text of at
// most 255 characters with an empty default.
class NosGeoFile
{
public:
    explicit NosGeoFile(const QString& path) : path_(path) {}

    // The .geo file of a .nos path: the extension replaced by ".GEO", found
    // whatever the letter case of the names on disk.
    static QString PathFor(const QString& nosPath);

    const QString& Path() const { return path_; }

    // Id: not empty; at most 49 characters kept.
    bool ReadGeoId(QString& id) const;
    // Bitmap: not empty; not otherwise used.
    bool ReadGeoBitmap() const;
    // Vertex1, Vertex2, ... up to the first missing or empty key: "latitude
    // longitude". At least 3; a line without two finite numbers fails.
    bool ReadGeoVertices(QList<NosGeoVertex>& vertices) const;
    // Point1, Point2, ...: "longitude latitude y x". At least 3; a line
    // without four finite numbers fails.
    bool ReadGeoPoints(QList<NosGeoPoint>& points) const;
    // Name: not empty; at most 254 characters kept.
    bool ReadGeoName(QString& name) const;
    // Last Update: not empty; not otherwise used.
    bool ReadGeoLastUpdate() const;
    // Scale: not empty; its leading integer.
    bool ReadGeoScale(int& scale) const;
    // Skew Angle: a real; empty reads as 0. False for text that is no number.
    bool ReadGeoSkewAngle(double& skew) const;
    // Projection and Datum names (may be empty).
    QString ReadGeoProjection() const;
    QString ReadGeoDatum() const;

private:
    QString Value(const char* key) const;
    QString path_;
};
