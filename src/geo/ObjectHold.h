#pragma once
// A chart object held across the event loop: the navigation cycle may remove
// and destroy it (a silent target, a per-chart work area unloaded) while a
// dialog that shows it is open. Get gives the object while it exists and null
// once it was destroyed; the objects' removal notice (ObjectWatch) tells it.
#include "geo/ObjectWatch.h"

class ObjectHoldBase
{
public:
    ObjectHoldBase();
    ObjectHoldBase(const ObjectHoldBase&) = delete;
    ObjectHoldBase& operator=(const ObjectHoldBase&) = delete;

protected:
    void Hold(const GeoObject* object);
    const GeoObject* Held() const { return object_; }
    bool Lost() const { return lost_; }

private:
    const GeoObject* object_ = nullptr;
    bool lost_ = false;
    ObjectWatch watch_;
};

template <class T>
class ObjectHold final : public ObjectHoldBase
{
public:
    ObjectHold() = default;
    explicit ObjectHold(T* object) { Reset(object); }

    void Reset(T* object)
    {
        object_ = object;
        Hold(object);
    }
    T* Get() const { return Held() ? object_ : nullptr; }
    // It was held and has been destroyed since.
    bool Gone() const { return Lost(); }

private:
    T* object_ = nullptr;
};
