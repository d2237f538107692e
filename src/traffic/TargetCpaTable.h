#pragma once
// TargetCpaTable: the closest point of approach of every target, computed once
// per navigation update and read by every window that shows one (target list,
// approach panel, plot). Thousands of targets cost tens of milliseconds to
// compute, so windows never compute them per repaint.
//
// Rule of every figure here: a speed below the cut speed (strictly) counts as
// 0, for the own ship and the target alike; a target without a valid course
// or speed has no closest point (its motion is unknown). The alarm monitor's
// own check keeps its stricter rule (targets at speed 0 skipped) and does not
// read this table.
#include "geo/Geopoint.h"
#include "traffic/PerTargetMemo.h"
#include "traffic/TargetHandle.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class Target;
template <class T> class FastLinkedList;

struct TargetCpa {
    TargetHandle handle;
    // A closest point ahead: Utilities::ComputeCPA succeeded (not opening,
    // within its time limit). TCPA 0 means equal motion or passing now.
    bool approaching = false;
    double cpaNm = 0.0;       // distance at the closest point, nautical miles
    double tcpaSeconds = 0.0; // time to it
    double rangeNm = 0.0;     // rhumb distance own ship to target now
    double bearing = 0.0;     // rhumb bearing own ship to target now, true degrees
    GeoPoint ownAtCpa;        // the own ship at the closest point
    double ownRunNm = 0.0;    // the own ship's run to it
};

class TargetCpaTable
{
public:
    // Own motion as the table takes it.
    struct Own {
        GeoPoint position;
        double course = 0.0;
        double speed = 0.0;
    };

    // Fills every entry: one per listed target with a position, in list
    // order. An entry is computed again only when the own motion, the cut
    // speed or the target's position or motion changed since the last fill;
    // otherwise it is the one that fill found. Without an own position (own
    // null) the table is emptied. The revision grows by one on every fill.
    void Fill(const Own* own, const FastLinkedList<Target>& targets, double cutSpeed);
    // The entry of a target at the last fill; null when it had none (no
    // position, added since, or gone).
    const TargetCpa* Find(TargetHandle handle) const;
    const std::vector<TargetCpa>& Entries() const { return entries_; }
    bool HasOwnPosition() const { return hasOwn_; }
    // Whether the last fill took exactly this own motion (a window asking
    // between updates may hold another).
    bool WasFilledFor(const Own& own) const;
    std::uint64_t Revision() const { return revision_; }

    // One target's entry under the table's rule, for callers that need one
    // between fills.
    static TargetCpa Compute(const Own& own, const Target& target, double cutSpeed);
    // The cut speed rule: speeds below cutSpeed count as 0.
    static double CutSpeed(double speed, double cutSpeed) { return speed < cutSpeed ? 0.0 : speed; }

private:
    // What an entry is computed from.
    struct Inputs {
        double ownLatitude = 0, ownLongitude = 0, ownCourse = 0, ownSpeed = 0, cutSpeed = 0;
        double latitude = 0, longitude = 0, course = 0, speed = 0;
        bool courseValid = false, speedValid = false;
        bool operator==(const Inputs&) const = default;
    };

    PerTargetMemo<Inputs, TargetCpa> memo_;
    std::vector<TargetCpa> entries_;
    std::unordered_map<std::uint64_t, std::size_t> index_;
    // The targets of the entries in order, this fill's and the one index_
    // was made for: the index is made again only when they differ.
    std::vector<std::uint64_t> ids_, indexedIds_;
    bool hasOwn_ = false;
    Own own_;
    std::uint64_t revision_ = 0;
};

// The targets' closest points of approach, filled once per navigation update
// for the target list, the approach panel and the plot.
extern TargetCpaTable TargetCpas;
