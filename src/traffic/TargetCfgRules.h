#pragma once
// The rules of the target properties dialog: the texts of its two pages, and
// what OK changes. The dialog stays open while the navigation cycle goes on
// updating the target, so OK applies only what the user changed: a value left
// as it was shown keeps whatever the target holds by then.
#include "platform/FormFields.h"

#include <QString>
#include <QStringList>

class Target;

struct TargetBasicFields {
    QString name;
    QString comment;
    QString latitude; // compact digit text, as the edit mask reads it
    QString longitude;
    QString course;   // "%.3f° T"
    QString speed;    // "%.2f <unit>"
    QString time;     // "dd/mm/yyyy hh:nn:ss"
    QString vectorSeconds; // "%d s"
    bool showName = false;
    bool vectorSymbol = false;
    bool protectedSymbol = false;
    bool orientedSymbol = false;
    QString symbolSection; // the symbol row chosen; empty none
};

// The "AIS" page: texts (empty when the value is not valid) and the entry
// each list shows (-1 none).
struct TargetAisPage {
    QString mmsi, callSign, imo, draught, beam, length, name, latitude, longitude, course, speed, heading,
        rateOfTurn, destination, eta, time;
    int shipTypeEntry = -1;
    int navStatusEntry = -1;
    int accuracyEntry = -1;
    int epfdEntry = -1;
};

TargetBasicFields TargetBasicFieldsOf(const Target& target, const QStringList& symbolSections);
TargetAisPage TargetAisPageOf(const Target& target);

// "dd/mm/yyyy hh:nn:ss" of a local day count; empty when it is no date.
QString TargetTimeText(double days);

// The fields Ok checks, as FormProblem::Field names them.
enum class TargetCfgField { Name, Latitude, Longitude, Course, Speed, VectorSeconds };

class TargetCfgEdit
{
public:
    TargetCfgEdit(const Target& target, const QStringList& symbolSections);

    const TargetBasicFields& Opened() const { return opened_; }

    // The first changed field that does not pass: a name left blank, a
    // coordinate, a course, speed or vector that does not read or is out of
    // its range.
    FormProblem Check(const TargetBasicFields& typed) const;
    // OK: each field whose text differs from the one shown at opening is
    // applied; nothing at all while Check finds a problem. True when
    // anything changed.
    bool Apply(Target& target, const TargetBasicFields& typed, const QString& symbolsFile) const;

private:
    TargetBasicFields opened_;
};
