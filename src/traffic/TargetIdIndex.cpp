#include "traffic/TargetIdIndex.h"

#include "traffic/Target.h"

#include <algorithm>

std::string TargetIdIndex::Key(std::string_view identifier)
{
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
    return ResolveTarget(TargetHandle{entry.handle}) == entry.target;
}

void TargetIdIndex::Take(Target* target)
{
    if (!target)
        return;
    const Entry entry{target, target->Handle().id};
    // the first of a repeated identifier is the one found, as a walk finds it
    byId_.try_emplace(Key(target->Identifier.view()), entry);
    if (target->IsTtm)
        radar_.push_back(entry);
}

void TargetIdIndex::Rebuild()
{
    byId_.clear();
    radar_.clear();
    byId_.reserve(static_cast<std::size_t>(list_.Count()));
    indexed_ = 0;
    lastHandle_ = 0;
    CatchUp();
}

void TargetIdIndex::CatchUp()
{
    const int count = list_.Count();
    if (indexed_ > count) {
        Rebuild();
        return;
    }
    if (indexed_ > 0) {
        // the last target taken in still stands where it stood: only appends since
        const Target* last = list_.Get(indexed_ - 1);
        if (!last || last->Handle().id != lastHandle_) {
            Rebuild();
            return;
        }
    }
    for (; indexed_ < count; ++indexed_)
        Take(list_.Get(indexed_));
    const Target* last = count > 0 ? list_.Get(count - 1) : nullptr;
    lastHandle_ = last ? last->Handle().id : 0;
}

Target* TargetIdIndex::Find(std::string_view identifier)
{
    CatchUp();
    const std::string key = Key(identifier);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto it = byId_.find(key);
        if (it == byId_.end())
            return nullptr;
        if (Alive(it->second) && Key(it->second.target->Identifier.view()) == key)
            return it->second.target;
        // removed or renamed since it was taken in
        Rebuild();
    }
    return nullptr;
}

bool TargetIdIndex::AnyRadarTarget()
{
    CatchUp();
    radar_.erase(std::remove_if(radar_.begin(), radar_.end(),
                                [](const Entry& e) { return !Alive(e) || !e.target->IsTtm; }),
                 radar_.end());
    return !radar_.empty();
}
