#pragma once
// An index by identifier kept beside a list of targets, so that a report for
// a listed target finds it at once however many are listed. The list keeps
// its own order and its owners change it as they always did; the index
// follows: it takes in the targets appended since it last looked, and is made
// again when the list changed otherwise (a removal, an insertion, a
// replacement), which the list's revision tells. So every target it holds is
// still listed, and a hit is checked only against the identifier, so a
// target renamed since is never returned; a report costs no look-up in the
// target registry.
//
// The table holds each key's hash beside its target, in one array probed in
// line: taking a target in allocates nothing (only a doubling of the array,
// now and then), and making it again reuses the array, so a new target costs
// the same beside 50 or 20,000 listed ones.
//
// A target's identifier is set before the index is next asked (the code
// that lists a target names it at once).
#include "geo/Linkedlist.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Target;

class TargetIdIndex
{
public:
    explicit TargetIdIndex(const FastLinkedList<Target>& list) : list_(list) {}

    // The first listed target whose identifier is this one, case ignored
    // (as a walk of the list finds it); null when none.
    Target* Find(std::string_view identifier);

    // Whether a listed target has its radar flag set: only then can a new
    // target make a radar target a duplicate.
    bool AnyRadarTarget();

    // The key an identifier is indexed by: its text folded to one case.
    static std::string Key(std::string_view identifier);

private:
    struct Entry
    {
        Target* target = nullptr;  // null: a free slot
        std::uint64_t handle = 0;
        std::size_t hash = 0;
    };
    static bool Alive(const Entry& entry);
    static std::size_t HashOf(const std::string& key);
    // The slot holding this key (a target whose key it is now), or the free
    // slot that ends its run; a slot holding it under a renamed target sets stale.
    Entry& SlotOf(const std::string& key, std::size_t hash, bool& stale);
    void Grow();
    void CatchUp();
    void Rebuild();
    void Take(Target* target);

    const FastLinkedList<Target>& list_;
    std::vector<Entry> slots_;  // a power of two long, at most half used
    std::size_t used_ = 0;
    std::vector<Entry> radar_;
    int indexed_ = 0;                   // list items taken in
    unsigned long long revision_ = 0;   // the list's revision when made
};
