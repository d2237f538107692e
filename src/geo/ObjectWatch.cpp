/*
 * Keeps one process-wide list of live watches, which each watch joins on construction and leaves
 * on destruction. A dying object's notice walks that list under a single lock, which also guards
 * every watch's set of objects.
 */
#include "geo/ObjectWatch.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The watches alive: a handful of open windows at most.
struct WatchRegistry {
    // Recursive because handlers run with it held: one that calls Unwatch or destroys a watch
    // locks it again on the same thread.
    std::recursive_mutex lock;
    std::vector<ObjectWatch*> watches;
};

WatchRegistry& Registry()
{
    static WatchRegistry registry;
    return registry;
}

} // namespace

ObjectWatch::ObjectWatch(std::function<void(GeoObject*)> gone) : gone_(std::move(gone))
{
    WatchRegistry& r = Registry();
    const std::lock_guard<std::recursive_mutex> guard(r.lock);
    r.watches.push_back(this);
}

ObjectWatch::~ObjectWatch()
{
    WatchRegistry& r = Registry();
    // Waits for a notice under way on another thread, so that no handler starts on a destroyed
    // watch.
    const std::lock_guard<std::recursive_mutex> guard(r.lock);
    std::erase(r.watches, this);
}

void ObjectWatch::Watch(const GeoObject* object)
{
    if (!object)
        return;
    const std::lock_guard<std::recursive_mutex> guard(Registry().lock);
    objects_.insert(object);
}

void ObjectWatch::Unwatch(const GeoObject* object)
{
    const std::lock_guard<std::recursive_mutex> guard(Registry().lock);
    objects_.erase(object);
}

void ObjectWatch::UnwatchAll()
{
    const std::lock_guard<std::recursive_mutex> guard(Registry().lock);
    objects_.clear();
}

bool ObjectWatch::Watches(const GeoObject* object) const
{
    const std::lock_guard<std::recursive_mutex> guard(Registry().lock);
    return objects_.count(object) != 0;
}

void ObjectWatch::Removed(GeoObject* object)
{
    // Runs under the lock taken by NoticeObjectRemoval; erasing first means the handler already
    // finds the object unwatched.
    if (objects_.erase(object) != 0 && gone_)
        gone_(object);
}

void NoticeObjectRemoval(GeoObject* object)
{
    WatchRegistry& r = Registry();
    const std::lock_guard<std::recursive_mutex> guard(r.lock);
    if (r.watches.empty())
        return;
    // a handler may end a watch (a dialog closing): walk a copy, skip the ended
    const std::vector<ObjectWatch*> watches = r.watches;
    for (ObjectWatch* watch : watches)
        if (std::find(r.watches.begin(), r.watches.end(), watch) != r.watches.end())
            watch->Removed(object);
}
