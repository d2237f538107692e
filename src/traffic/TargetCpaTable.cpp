/*
 * Keeps one closest-approach entry per positioned target, for windows to look up by handle. Fill
 * walks the list, reuses a remembered entry where the inputs are unchanged and calls Compute where
 * they are not, then maintains an index from target id to entry. Find relies on that index, so ids
 * and entries must stay in the same order.
 */
#include "traffic/TargetCpaTable.h"

#include "geo/Linkedlist.h"
#include "geo/Utilities.h"
#include "traffic/Target.h"

TargetCpa TargetCpaTable::Compute(const Own& own, const Target& target, double cutSpeed)
{
    TargetCpa entry;
    entry.handle = target.Handle();
    GeoPoint position;
    if (!target.GetPosition(position))
        return entry;
    entry.rangeNm = own.position.RhumbDistance(position);
    entry.bearing = own.position.RhumbBearing(position);
    // Range and bearing need only positions, so they are kept; approaching stays false and the
    // closest-point figures stay 0.
    if (!target.CourseValid || !target.SpeedValid)
        return entry;
    const Utilities util;
    double cpa = 0.0, tcpa = 0.0, run = 0.0;
    // Both speeds pass the cut first: with a cut of 0.5, 0.4 counts as 0 while 0.5 stays 0.5.
    entry.approaching = util.ComputeCPA(entry.ownAtCpa, own.position, own.course, CutSpeed(own.speed, cutSpeed),
                                        position, target.GetCourse(), CutSpeed(target.GetSpeed(), cutSpeed),
                                        &run, nullptr, &cpa, nullptr, &tcpa);
    if (entry.approaching) {
        entry.cpaNm = cpa;
        entry.tcpaSeconds = tcpa;
        entry.ownRunNm = run;
    }
    return entry;
}

void TargetCpaTable::Fill(const Own* own, const FastLinkedList<Target>& targets, double cutSpeed)
{
    ++revision_;
    entries_.clear();
    ids_.clear();
    hasOwn_ = own != nullptr;
    if (own) {
        own_ = *own;
        entries_.reserve(static_cast<std::size_t>(targets.Count()));
        for (int i = 0; i < targets.Count(); ++i) {
            const Target* target = targets.Get(i);
            GeoPoint position;
            if (!target || !target->GetPosition(position))
                continue;
            const std::uint64_t id = target->Handle().id;
            // Must hold everything Compute reads, or a remembered entry would outlive a change.
            // The values are matched by position, so their order has to follow the struct.
            const Inputs inputs{own->position.Lat.Degrees(), own->position.Lon.Degrees(), own->course, own->speed,
                                cutSpeed, position.Lat.Degrees(), position.Lon.Degrees(), target->GetCourse(),
                                target->GetSpeed(), target->CourseValid, target->SpeedValid};
            ids_.push_back(id);
            entries_.push_back(memo_.Get(id, inputs, [&] { return Compute(*own, *target, cutSpeed); }));
        }
        memo_.EndPass();
    }
    // Same ids in the same order means each index still points at the right entry, even if the
    // figures changed.
    if (ids_ == indexedIds_)
        return;
    index_.clear();
    index_.reserve(ids_.size());
    for (std::size_t i = 0; i < ids_.size(); ++i)
        index_.emplace(ids_[i], i);
    indexedIds_ = ids_;
}

// The pointer leads into the entries vector, so it must not be kept across the next Fill.
const TargetCpa* TargetCpaTable::Find(TargetHandle handle) const
{
    const auto it = index_.find(handle.id);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

bool TargetCpaTable::WasFilledFor(const Own& own) const
{
    // hasOwn_ is needed because a fill without an own position leaves the earlier motion in own_.
    return hasOwn_ && own.position.Lat.Degrees() == own_.position.Lat.Degrees()
           && own.position.Lon.Degrees() == own_.position.Lon.Degrees() && own.course == own_.course
           && own.speed == own_.speed;
}

TargetCpaTable TargetCpas;
