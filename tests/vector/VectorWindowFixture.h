#pragma once
// A chart window over the catalogued cells of the data root, quilting over
// the world grid alone, and its painting.
#include <QImage>

#include "VectorFixture.h"
#include "config/SettingsTable.h"
#include "platform/DeviceContext.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"

// A chart window quilting over the world grid only, so that whatever it holds
// in its quilt came from the vector cells.
class VectorCellsInView : public CataloguedCells {
protected:
    void SetUp() override
    {
        CataloguedCells::SetUp();
        if (IsSkipped())
            return;
        FillSettingsDefaults(Settings);
        Settings.ChartQuilt = true;
        Settings.GridVisible = false;
        Settings.PaintScale = false;
        Settings.VectorLayerVisible = true;
        services.Charts = &charts;
        services.Tiles = &tiles;
        view = std::make_unique<GeoCanvas>(services);
        view->SetClientRect(0, 0, Width, Height);
        ASSERT_TRUE(view->SetQuilt(true));
        view->UpdateScrollLimits(view->ClientRect());
        ASSERT_TRUE(view->CenterOn(70.4, -150.5));
        // about 60 nautical miles from top to bottom
        ASSERT_EQ(view->ZoomByResampling(100, Width / 2.0, Height / 2.0, DatumShift::Off), 0);
    }
    // The window over another place, zoomed by a factor from the world grid.
    void Show(double latitude, double longitude, double zoomOut)
    {
        ASSERT_EQ(view->ZoomByResampling(zoomOut / view->Resampling(), Width / 2.0, Height / 2.0,
                                          DatumShift::Off), 0);
        ASSERT_TRUE(view->CenterOn(latitude, longitude));
    }
    QImage Paint()
    {
        view->SetForceRender();
        DeviceContext dc(Width, Height);
        EXPECT_TRUE(view->Paint(dc, view->ClientRect(), view->ClientRect(), false, false));
        dc.Flush();
        return dc.Image()->copy();
    }
    std::vector<const ViewChart*> VectorSlots() const
    {
        std::vector<const ViewChart*> cells;
        for (const auto& slot : view->QuiltSlots())
            if (slot.Chart && slot.Chart->GetKind() == KindVectorCell)
                cells.push_back(slot.Chart.get());
        return cells;
    }

    static constexpr int Width = 800, Height = 600;
    MapChartFactory charts;
    TileCache tiles;
    ViewServices services;
    std::unique_ptr<GeoCanvas> view;
};

