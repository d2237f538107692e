/*
 * Finds targets by case-folded identifier through a linearly probed hash table that follows the
 * list. Find and AnyRadarTarget both start with CatchUp, which takes in appended targets or hands
 * over to Rebuild when the list changed otherwise. A rename does not pass through here: SlotOf
 * notices it while probing and reports it as stale, and Find then rebuilds and looks once more.
 */
#include "traffic/TargetIdIndex.h"

#include "traffic/Target.h"

#include <algorithm>
#include <functional>

std::string TargetIdIndex::Key(std::string_view identifier)
{
    // Plain ASCII is lowered byte by byte without making a QString; one byte of 0x80 or above
    // sends the whole text through Unicode case folding.
    const bool ascii = std::all_of(identifier.begin(), identifier.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        const QByteArray folded = QString::fromUtf8(identifier.data(), static_cast<qsizetype>(identifier.size()))
                                      .toCaseFolded()
                                      .toUtf8();
        return std::string(folded.constData(), static_cast<std::size_t>(folded.size()));
    }
    std::string key(identifier);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

bool TargetIdIndex::Alive(const Entry& entry)
{
    // The stored pointer is only compared, not followed, so this may be asked about a target
    // already deleted.
    return ResolveTarget(TargetHandle{entry.handle}) == entry.target;
}

std::size_t TargetIdIndex::HashOf(const std::string& key)
{
    return std::hash<std::string>{}(key);
}

TargetIdIndex::Entry& TargetIdIndex::SlotOf(const std::string& key, std::size_t hash, bool& stale)
{
    stale = false;
    const std::size_t mask = slots_.size() - 1;
    // Needs a power-of-two size for the mask and a free slot to end the loop. With 64 slots, hash
    // 130 starts at slot 2 and goes on to 3, 4 and so on, wrapping from 63 to 0.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Entry& slot = slots_[i];
        if (!slot.target)
            return slot;
        if (slot.hash != hash)
            continue;
        // every target taken in is still listed (the list has only grown
        // since), but it may have been renamed
        if (Key(slot.target->Identifier.view()) != key) {
            // Two different keys with the same full hash set this too, which costs Find one
            // rebuild.
            stale = true;
            continue;
        }
        return slot;
    }
}

void TargetIdIndex::Grow()
{
    // The first call makes 64 slots, the next 128. Entries are placed again by their stored hash,
    // so no identifier is read or folded here.
    std::vector<Entry> old(std::max<std::size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Entry& entry : old) {
        if (!entry.target)
            continue;
        std::size_t i = entry.hash & mask;
        while (slots_[i].target)
            i = (i + 1) & mask;
        slots_[i] = entry;
    }
}

void TargetIdIndex::Take(Target* target)
{
    if (!target)
        return;
    // Tested before the insert: with 64 slots the 32nd entry fits and the 33rd doubles the table,
    // which keeps free slots for SlotOf to stop at.
    if (2 * (used_ + 1) > slots_.size())
        Grow();
    const std::string key = Key(target->Identifier.view());
    const std::size_t hash = HashOf(key);
    bool stale = false;
    Entry& slot = SlotOf(key, hash, stale);
    // the first of a repeated identifier is the one found, as a walk finds it
    if (!slot.target) {
        slot = Entry{target, target->Handle().id, hash};
        ++used_;
    }
    if (target->IsTtm)
        radar_.push_back(Entry{target, target->Handle().id, hash});
}

void TargetIdIndex::Rebuild()
{
    std::fill(slots_.begin(), slots_.end(), Entry{});
    used_ = 0;
    radar_.clear();
    indexed_ = 0;
    // Set before CatchUp is called, or its revision test would call Rebuild again without end.
    revision_ = list_.Revision();
    CatchUp();
}

void TargetIdIndex::CatchUp()
{
    const int count = list_.Count();
    // anything but appends since: a target taken in may be gone
    if (list_.Revision() != revision_ || indexed_ > count) {
        Rebuild();
        return;
    }
    for (; indexed_ < count; ++indexed_)
        Take(list_.Get(indexed_));
}

Target* TargetIdIndex::Find(std::string_view identifier)
{
    CatchUp();
    if (slots_.empty())
        return nullptr;
    const std::string key = Key(identifier);
    const std::size_t hash = HashOf(key);
    // The second attempt sees a table filed under the present identifiers, so a renamed target is
    // found by its new name.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool stale = false;
        const Entry& slot = SlotOf(key, hash, stale);
        if (slot.target)
            return slot.target;
        if (!stale)
            return nullptr;
        Rebuild();
    }
    return nullptr;
}

bool TargetIdIndex::AnyRadarTarget()
{
    CatchUp();
    // Alive is tested first, so IsTtm is read only through a pointer the registry still gives.
    radar_.erase(std::remove_if(radar_.begin(), radar_.end(),
                                [](const Entry& e) { return !Alive(e) || !e.target->IsTtm; }),
                 radar_.end());
    return !radar_.empty();
}
