#pragma once
// The base of the route tests: their units and the own ship at 23° S 43° W
// at a speed (RouteUnits.h), the clock fixed at 13/12/2026 08:00 (now, in
// days) and a chart view; the object lists emptied and the ship stopped after
// each test.
#include "geo/Geoobject.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "ClockDouble.h"
#include "ObjectListsReset.h"
#include "ObjectsFixture.h"
#include "RouteUnits.h"

#include <gtest/gtest.h>

class RouteFixture : public ::testing::Test
{
protected:
    explicit RouteFixture(double shipSpeed) : shipSpeed_(shipSpeed) {}

    void SetUp() override { UseRouteUnits(shipSpeed_); }
    void TearDown() override
    {
        testsupport::EmptyObjectLists();
        OwnVessel.SetSpeed(0.0);
    }

    DefaultObjectSettings settings;
    ClockDouble clock{QDateTime(QDate(2026, 12, 13), QTime(8, 0, 0))};
    ViewServices services;
    GeoCanvas canvas{services};
    double now = DateTimeToDays(QDateTime(QDate(2026, 12, 13), QTime(8, 0, 0)));

private:
    double shipSpeed_;
};
