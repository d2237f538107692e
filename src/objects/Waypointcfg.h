#pragma once
// The rules of the waypoint properties dialog: the texts it opens with, how a
// typed distance reads, and what OK changes. OK applies only the fields whose
// text differs from the one the dialog opened with, so that opening and
// closing with OK never moves a waypoint by the rounding of its texts.
#include "platform/FormFields.h"

#include <QString>

class WayPoint;

struct WaypointCfgFields {
    QString name;
    QString comment;
    QString latitude;  // compact digit text, as the edit mask reads it
    QString longitude;
    QString radius;    // display unit, e.g. "0.050 M"
    QString xte;
    bool rangeShown = false;
    bool symbolShown = true;
    int symbolCode = -1; // Garmin symbol code, -1 none
};

// The texts and choices of a waypoint, in the settings' units and formats.
WaypointCfgFields WaypointCfgFieldsOf(const WayPoint& waypoint);

// A distance in nautical miles as the dialogs show it: the display unit with
// its decimals and label.
QString WaypointDistanceText(double nm);

// A typed distance in the display unit (its label may follow), back to
// nautical miles; false when it does not read whole or is negative.
bool TypedDistance(const QString& text, double& nm);
// The rule of such a field: a number of 0 or more in the display unit.
FieldRule DistanceFieldRule();

// Compact coordinate texts read as the editors take them: the parser's rules,
// minutes (and seconds) below 60, and no more than 90 (180) degrees.
bool ReadCompactLatitude(const QString& text, double& degrees);
bool ReadCompactLongitude(const QString& text, double& degrees);
// What is wrong with a compact coordinate text, in the words a dialog shows;
// empty when it reads.
QString CompactLatitudeProblem(const QString& text);
QString CompactLongitudeProblem(const QString& text);
// The same as the rules of a dialog's position fields.
FieldRule CompactLatitudeRule();
FieldRule CompactLongitudeRule();

// A position the dialogs show in two masks, read back on OK: only an edited
// text is read, so that an untouched one keeps the exact value (latitude and
// longitude hold it on entry). False, values untouched, when nothing was
// edited or an edited text does not read.
bool ReadEditedPosition(const QString& openedLatitude, const QString& openedLongitude,
                        const QString& typedLatitude, const QString& typedLongitude, double& latitude,
                        double& longitude);

// A waypoint's name as typed: what is wrong with it (a name of blanks, or of
// the characters names drop), empty when it can be kept.
QString WaypointNameProblem(const QString& typed);

class WaypointCfgEdit
{
public:
    // The fields the dialog opens with (empty without a waypoint).
    explicit WaypointCfgEdit(const WayPoint* waypoint);

    const WaypointCfgFields& Opened() const { return opened_; }

    // The point editor closed with OK at a position: the compact texts the
    // dialog shows for it. The position itself is kept, and OK takes it
    // unrounded while those texts stay as they were written.
    void PointPicked(double latitude, double longitude, QString& latitudeText, QString& longitudeText);

    // OK: the changed fields applied to the waypoint. A position text that
    // does not read leaves the position; a distance that does not read
    // leaves that distance. True when anything changed.
    bool Apply(WayPoint& waypoint, const WaypointCfgFields& typed) const;
    // What keeps OK from applying the typed fields, in the words the dialog
    // shows: an empty name, an edited coordinate or distance that does not
    // read whole. Empty when OK may apply them.
    QString Refusal(const WaypointCfgFields& typed) const;

private:
    WaypointCfgFields opened_;
    bool picked_ = false;
    double pickedLatitude_ = 0.0, pickedLongitude_ = 0.0;
    QString pickedLatitudeText_, pickedLongitudeText_;
};

// The navigation button: its caption and whether it shows pressed.
QString WaypointNavCaption(bool destination);

