#pragma once
// The identifiers of one transfer to a Garmin unit. A unit keeps one
// waypoint per identifier, and six letters make many names alike ("Boia 1",
// "Boia 10"; chart object names by the hundred), so each waypoint of a
// transfer gets an identifier no other one of it has: its name's letters,
// digits and dashes, upper-cased, cut at the field's width; when that is
// taken, its end gives way to the smallest number that makes it free
// ("BOIA1", "BOIA11", ...). The objects keep their own names.
#include <QString>

#include <map>
#include <set>

namespace garmin {

class GarminIdents
{
public:
    explicit GarminIdents(int width = 6) : width_(width) {}

    // The identifier of the waypoint with that key (the caller's own: an
    // index or an object's identity), padded with blanks to the width; the
    // same key gets the same identifier again, so routes point at the
    // waypoint they hold.
    QString IdentFor(long long key, const QString& name);

private:
    int width_;
    std::map<long long, QString> byKey_;
    std::set<QString> used_;
    std::map<QString, long long> nextNumber_;  // the last number tried on a base
};

} // namespace garmin
