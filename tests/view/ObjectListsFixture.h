#pragma once
// A chart view over the world grid with the program-wide object lists empty
// and the own ship at a known position; everything is emptied again after
// each test.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ViewFakes.h"
#include "geo/Linkedlist.h"
#include "objects/Track.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"

struct ObjectListsFixture : ::testing::Test, viewfakes::FakeScene {
    static constexpr double ShipLat = -23.0;
    static constexpr double ShipLon = -43.0;

    void SetUp() override
    {
        view = MakeView(400, 300);
        ASSERT_TRUE(view->CenterOn(ShipLat, ShipLon));
        OwnVessel.SetPosition(ShipLat, ShipLon, 4);
        OwnVessel.SetName(QStringLiteral("Navio"));
        OwnVessel.ClearLegOrigin();
        ASSERT_TRUE(dir.isValid());
    }

    void TearDown() override
    {
        TrackRecorder.Detach();
        view->ClearAll();
        PreviousWaypoint = nullptr;
        CpaMarker.SetShown(false);
    }

    // The position under a screen point (objects convert with the datum shift).
    GeoPoint At(double x, double y) const
    {
        double lat = 0, lon = 0;
        EXPECT_TRUE(view->ScreenToGeo(x, y, lat, lon, view->ClientRect(), DatumShift::On));
        return GeoPoint(lat, lon);
    }

    ViewPoint ScreenOf(double lat, double lon) const
    {
        ViewPoint p;
        EXPECT_TRUE(view->GeoToScreen(lat, lon, p, view->ClientRect(), DatumShift::On));
        return p;
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    std::unique_ptr<GeoCanvas> view;
    QTemporaryDir dir;
};

// The names of a list's items, in order.
template <class T>
QStringList NamesOf(LinkedList<T>& list)
{
    QStringList names;
    for (auto* node = list.NodeAt(0); node; node = node->Next)
        names << node->Item->GetName();
    return names;
}
