/*
 * Maps ids to live targets behind one mutex, so a stored id can be turned back into a pointer, or
 * into null once that id is unregistered. The counter is raised before use, so the first id is 1
 * and 0 stays free to mean unset.
 */
#include "traffic/TargetHandle.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Registry {
    std::mutex lock;
    std::uint64_t last = 0;
    std::unordered_map<std::uint64_t, Target*> targets;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

Target* ResolveTarget(TargetHandle handle)
{
    if (!handle.IsSet())
        return nullptr;
    Registry& r = TheRegistry();
    // Covers the look-up only; the caller uses the returned pointer after the lock is released.
    const std::lock_guard<std::mutex> hold(r.lock);
    const auto it = r.targets.find(handle.id);
    return it == r.targets.end() ? nullptr : it->second;
}

std::uint64_t RegisterTarget(Target* target)
{
    Registry& r = TheRegistry();
    const std::lock_guard<std::mutex> hold(r.lock);
    const std::uint64_t id = ++r.last;
    r.targets.emplace(id, target);
    return id;
}

void UnregisterTarget(std::uint64_t id)
{
    Registry& r = TheRegistry();
    const std::lock_guard<std::mutex> hold(r.lock);
    r.targets.erase(id);
}
