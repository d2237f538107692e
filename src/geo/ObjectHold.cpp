#include "geo/ObjectHold.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The holds alive now: a handful of open dialogs. Objects may die on a worker
// (a target's recording), so the table is locked.
struct Holds {
    std::mutex lock;
    std::vector<ObjectHoldBase*> all;
};

Holds& Table()
{
    static Holds table;
    return table;
}

} // namespace

ObjectHoldBase::~ObjectHoldBase()
{
    Hold(nullptr);
}

void ObjectHoldBase::Hold(const GeoObject* object)
{
    Holds& table = Table();
    std::lock_guard guard(table.lock);
    std::erase(table.all, this);
    object_ = object;
    lost_ = false;
    if (object)
        table.all.push_back(this);
}

void ObjectDestroyed(const GeoObject* object)
{
    Holds& table = Table();
    std::lock_guard guard(table.lock);
    if (table.all.empty())
        return;
    std::erase_if(table.all, [object](ObjectHoldBase* hold) {
        if (hold->object_ != object)
            return false;
        hold->object_ = nullptr;
        hold->lost_ = true;
        return true;
    });
}
