#pragma once
// The rules of the own ship's dialogs: the texts the properties dialog opens
// with, which controls each positioning mode enables, what OK changes, and
// the hull dialog's readings and preview geometry. OK applies only the texts
// the user changed, so opening and closing the dialog never moves, turns or
// shrinks anything by the rounding of its texts; a typed course is magnetic
// or true as the settings show it and is stored true, unrounded.
#include "platform/FormFields.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class Vessel;

// Positioning modes as the vessel keeps them.
enum class VesselMode { None = 0, Fixed = 1, DeadReckoning = 2, Gps = 4 };

struct VesselCfgFields {
    QString name;
    QString comment;
    QString contact;
    QString latitude; // compact digit text, as the edit mask reads it
    QString longitude;
    QString course;        // "%03d° <ref>"
    QString speed;         // "%.2f <unit>"
    QString vectorSeconds; // "%d s"
    QString circle1;       // display distance unit
    QString circle2;
    QString zoom;          // "%.1f"
    bool orientedSymbol = false;
    bool protectedSymbol = false;
    bool vectorSymbol = false;
    bool followWaypoint = false;
    VesselMode mode = VesselMode::None;
    QString symbolSection; // the row chosen; empty none
};

// The fields Ok checks, as FormProblem::Field names them.
enum class VesselCfgField { Latitude, Longitude, Course, Speed, VectorSeconds, Circle1, Circle2, Zoom };

// The coordinates whose compact texts differ from those shown at opening,
// read into latitude and longitude (the others left as they are); false,
// both untouched, when a changed text does not read.
bool ReadChangedCoordinates(const QString& latitudeText, const QString& openedLatitude, const QString& longitudeText,
                            const QString& openedLongitude, double& latitude, double& longitude);

VesselCfgFields VesselCfgFieldsOf(const Vessel& vessel, const QStringList& symbolSections);

// The course as shown: true course plus the declination, whole degrees.
QString VesselCourseText(double trueCourse);
// A typed course back to true degrees in 0..360 (unrounded); false when no
// number starts the text.
bool TypedVesselCourse(const QString& text, double& trueCourse);

// The speed and course-vector fields of the traffic dialogs: a speed of 0 or
// more in the user's unit, read back to knots; a vector of 0 s to a day,
// truncated to whole seconds. False when the text does not pass its rule.
FieldRule SpeedFieldRule();
bool TypedSpeed(const QString& text, double& knots);
FieldRule VectorSecondsFieldRule();
bool TypedVectorSeconds(const QString& text, int& seconds);

// What a positioning mode enables: the position edits and "...", and "wpt"
// (cleared when it is off, except in no mode at all, where it stays as it is).
struct VesselModeControls {
    bool positionEnabled = false;
    bool followEnabled = false;
    bool followCleared = false;
};
VesselModeControls VesselModeControlsOf(VesselMode mode);

class VesselCfgEdit
{
public:
    VesselCfgEdit(const Vessel& vessel, const QStringList& symbolSections);

    const VesselCfgFields& Opened() const { return opened_; }

    // The point editor closed with OK at a position: the compact texts the
    // dialog shows for it; OK takes the position unrounded while they stand.
    void PointPicked(double latitude, double longitude, QString& latitudeText, QString& longitudeText);
    // Where the point editor opens: the typed position when it reads, else
    // the vessel's.
    void PointToEdit(const Vessel& vessel, const VesselCfgFields& typed, double& latitude, double& longitude) const;

    // The first changed text that does not read or is out of its range (a
    // position only in the fixed mode, where OK takes it).
    FormProblem Check(const VesselCfgFields& typed) const;
    // OK: the changed texts, the choices and the symbol; nothing at all while
    // Check finds a problem. True when anything changed.
    bool Apply(Vessel& vessel, const VesselCfgFields& typed, const QString& symbolsFile) const;

private:
    bool PickedPosition(const VesselCfgFields& typed) const;

    VesselCfgFields opened_;
    bool picked_ = false;
    double pickedLatitude_ = 0.0, pickedLongitude_ = 0.0;
    QString pickedLatitudeText_, pickedLongitudeText_;
};

// ---- the hull dialog

// "%.2f m".
QString HullMetresText(double metres);
// A beam or length typed: the number's magnitude; an offset: the signed
// number. False when no number starts the text. The preview draws them so
// while the user types.
bool TypedHullSize(const QString& text, double& metres);
bool TypedHullOffset(const QString& text, double& metres);

// What OK of the hull dialog checks, in the order of its fields: the texts
// changed since the dialog showed (opened, in the same order: beam, length,
// X, Y); a beam or length must be more than 0, an offset any number. The
// field is the index of the text.
FormProblem HullCheck(const QString (&typed)[4], const QString (&opened)[4], const QString (&names)[4]);

// The preview in a box of the given size: the hull outline (bow point, the
// sides and the stern: six points, the first repeated), the hull centre, the
// antenna, and where the two texts go. Empty outline when beam or length is 0.
struct HullPreview {
    std::vector<QPoint> outline;
    QPoint centre;
    QPoint antenna;
    int beamTextCentreX = 0; // under the stern
    int lengthTextLeft = 0;  // between the starboard side and the box's right edge
    int lengthTextRight = 0;
};
HullPreview HullPreviewOf(int width, int height, double beam, double length, double offsetX, double offsetY);

// ---- "Cancelar navegação"

// A destination is being followed (the program-wide active waypoint).
bool NavigationActive();
