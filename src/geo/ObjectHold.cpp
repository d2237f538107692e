/*
 * Holds one object at a time; its removal notice nulls the pointer and marks it lost.
 */
#include "geo/ObjectHold.h"

ObjectHoldBase::ObjectHoldBase()
    : watch_([this](GeoObject*) {
          object_ = nullptr;
          lost_ = true;
      })
{
}

void ObjectHoldBase::Hold(const GeoObject* object)
{
    watch_.UnwatchAll();
    object_ = object;
    lost_ = false;
    watch_.Watch(object);
}
