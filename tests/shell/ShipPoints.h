#pragma once
// A ship's points, to take its position away (a vessel always starts with one).
#include "traffic/Vessel.h"

struct ShipPoints : Vessel {
    static GeoRegion& Of(Vessel& ship)
    {
        GeoRegion& (GeoObject::*region)() = &ShipPoints::Region;
        return (ship.*region)();
    }
};
