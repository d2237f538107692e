#pragma once
// ObjectWatch: the objects a window holds, watched through the removal
// notice that every object gives as it is destroyed (removed from its list,
// a per-chart unload, a list cleared), so that the window never keeps a
// pointer across the event loop. The handler runs inside the object's
// destructor: it may compare the pointer and drop it, never read through it;
// the watch forgets the object by itself. Watches live on the user-interface
// thread; objects may die on any thread.
#include <functional>
#include <unordered_set>

class GeoObject;

class ObjectWatch
{
public:
    explicit ObjectWatch(std::function<void(GeoObject*)> gone);
    ~ObjectWatch();
    ObjectWatch(const ObjectWatch&) = delete;
    ObjectWatch& operator=(const ObjectWatch&) = delete;

    // Watching an object twice watches it once; null is ignored.
    void Watch(const GeoObject* object);
    void Unwatch(const GeoObject* object);
    void UnwatchAll();
    bool Watches(const GeoObject* object) const;

private:
    friend void NoticeObjectRemoval(GeoObject* object);
    void Removed(GeoObject* object);

    std::function<void(GeoObject*)> gone_;
    std::unordered_set<const GeoObject*> objects_;
};

// Given by every object's destructor: tells the watches holding it.
void NoticeObjectRemoval(GeoObject* object);
