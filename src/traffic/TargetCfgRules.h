#pragma once
// The rules of the target properties dialog: the texts of its two pages, and
// what OK changes. The dialog stays open while the navigation cycle goes on
// updating the target, so OK applies only what the user changed: a value left
// as it was shown keeps whatever the target holds by then.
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

class TargetCfgEdit
{
public:
    TargetCfgEdit(const Target& target, const QStringList& symbolSections);

    const TargetBasicFields& Opened() const { return opened_; }

    // OK: each field whose text differs from the one shown at opening is
    // applied (a position only when both coordinates read). A changed number
    // that does not read leaves its value; the names of such fields come
    // back in rejected. True when anything changed.
    bool Apply(Target& target, const TargetBasicFields& typed, const QString& symbolsFile,
               QStringList* rejected = nullptr) const;

private:
    TargetBasicFields opened_;
};
