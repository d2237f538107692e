#pragma once
// The rules of the point editor: one position shown at once as compact mask
// text, decimal degrees, degrees-minutes-seconds and UTM, in WGS-84 or in the
// Corrego Alegre datum; a reading of any one rewrites the other three. The
// point itself stays WGS-84 doubles: only a text the user changed is read, so
// a position nobody touched comes back bit for bit, and a typed latitude keeps
// the longitude. A text that does not read changes nothing.
#include <QString>
#include <QStringList>

#include <vector>

#include "geo/Linkedlist.h"

class WayPoint;

// What the editor's fields show.
struct PointEditTexts {
    QString latMask, lonMask;          // compact coordinate text
    QString latDecimal, lonDecimal;    // "%f" degrees
    QString latDeg, latMin, latRest;   // "23", "30", "00.000''S"
    QString lonDeg, lonMin, lonRest;   // "043", "12", "30.000''W"
    QString utmZone, utmNorth, utmEast; // "23K", "%f m"
    QString distance = QStringLiteral("0.000");
    QString bearing = QStringLiteral("000");
};

enum PointEditDatum : int { PointDatumWgs84 = 0, PointDatumCorregoAlegre = 1 };

// A compact coordinate as the editor's masks give it; refused besides what the
// parser refuses: minutes or seconds of 60 and more.
bool ReadEditorCompact(const QString& text, bool latitude, double& degrees);

class PointEditModel
{
public:
    // The WGS-84 point the caller gave, and the result on OK.
    double PointLatitude = 0.0;
    double PointLongitude = 0.0;

    PointEditTexts Texts;

    int Datum() const { return datum_; }
    QStringList DatumItems() const;
    // Rewrites every field in the datum and resets the displacement.
    void SetDatum(int datum);
    // All four representations from the point; the displacement fields reset.
    void WriteAll();

    // The readers: true when the point changed hands to the typed values.
    // Texts equal to those last shown are not read again.
    bool ReadMasks(const QString& latText, const QString& lonText);
    bool ReadDecimal(const QString& latText, const QString& lonText);
    bool ReadDms(const QString& latDeg, const QString& latMin, const QString& latRest, const QString& lonDeg,
                 const QString& lonMin, const QString& lonRest);
    bool ReadUtm(const QString& zone, const QString& northing, const QString& easting);

    // OK: what keeps the typed texts from being taken, in the words the
    // editor shows; empty when every field holds what the point shows. A
    // text that differs from the one last shown was refused as it was typed
    // (a half-typed zone, a northing outside the band), so it is read again
    // whole and its fault named: the point never keeps a half-typed state.
    QString Unread(const PointEditTexts& typed) const;

    // What keeps the displacement fields from being read whole, in the words
    // the editor shows: a distance in nautical miles, zero or more, and a
    // bearing from 0 to 360 degrees; empty when both read.
    static QString DisplacementProblem(const QString& distance, const QString& bearing);
    // Moves the point by the displacement fields along the rhumb line; the
    // fields keep their texts, so a second move goes as far again. Fields
    // that do not read whole move nothing.
    bool Displace(const QString& distance, const QString& bearing);
    // One step of the last decimal of the minutes up or down.
    bool Nudge(bool latitude, bool up);

    // The waypoint box: an empty entry, then the waypoints of the list sorted
    // by name; each entry holds its waypoint, so equal names stay apart.
    void FillPicks(LinkedList<WayPoint>& waypoints);
    const QStringList& PickNames() const { return pickNames_; }
    // Takes the entry's waypoint when it is still listed (its position as the
    // masks hold it); false for the empty entry or a waypoint gone meanwhile.
    bool Pick(int entry, LinkedList<WayPoint>& waypoints);

private:
    // The four representations; the one just read keeps what was typed.
    enum Representation { ShownNone, ShownMasks, ShownDecimal, ShownDms, ShownUtm };
    void WriteAllBut(Representation kept);
    void ShownPosition(double& latitude, double& longitude) const;
    void Store(double shownLatitude, double shownLongitude, bool keepLatitude, bool keepLongitude);
    void WriteMasks();
    void WriteDecimal();
    void WriteDms();
    void WriteUtm();
    void ResetDisplacement();

    int datum_ = PointDatumWgs84;
    QStringList pickNames_;
    std::vector<WayPoint*> picks_;
};
