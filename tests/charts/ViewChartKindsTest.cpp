// Every chart kind of the chart family opened and painted by a chart view.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ChartFixtures.h"
#include "config/SettingsTable.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"

// Writes one Maptech and one NOS chart to a temporary folder, then opens, centres and paints each
// in its own view, the chart factory and tile cache being shared through the services. A last view
// opens the world grid, which leaves no current chart.
TEST(ViewChartKinds, MaptechAndNosChartsOpenAndPaint)
{
    QTemporaryDir dir;
    fixtures::MaptechSpec maptech;
    const QString header = fixtures::WriteMaptechChart(dir.path(), maptech);
    fixtures::NosSpec nos;
    const QString nosPath = fixtures::WriteNosChart(dir.path(), nos);
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    // services keeps only the addresses of these two, so they are declared before the views and
    // destroyed after them.
    MapChartFactory charts;
    TileCache tiles;
    ViewServices services;
    services.Charts = &charts;
    services.Tiles = &tiles;
    struct Case {
        QString path;
        int kind;
    };
    for (const Case& c : {Case{header, KindMaptech}, Case{nosPath, KindSoftChart}}) {
        SCOPED_TRACE(c.path.toStdString());
        GeoCanvas view(services);
        view.SetClientRect(0, 0, 320, 240);
        ASSERT_TRUE(view.OpenChart(c.path, true));
        ASSERT_NE(view.CurrentChart(), nullptr);
        EXPECT_EQ(view.CurrentChart()->GetKind(), c.kind);
        view.UpdateScrollLimits(view.ClientRect());
        ASSERT_TRUE(view.CenterOnChart());
        DeviceContext dc(320, 240);
        ASSERT_TRUE(view.Paint(dc, view.ClientRect(), view.ClientRect(), false, false));
        dc.Flush();
        // Every fourth pixel each way gives 80 x 60 = 4800 samples. The mask drops alpha, so a
        // sample counts unless it is pure black; 1000 is about a fifth of them.
        int coloured = 0;
        for (int y = 0; y < 240; y += 4)
            for (int x = 0; x < 320; x += 4)
                coloured += (dc.Image()->pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        EXPECT_GT(coloured, 1000) << "the chart's image is drawn";
        EXPECT_GT(tiles.TileCount(), 0u);
    }
    // the world grid by name
    GeoCanvas view(services);
    EXPECT_TRUE(view.OpenChart(QStringLiteral("Grid"), false));
    EXPECT_EQ(view.CurrentChart(), nullptr);
    EXPECT_EQ(view.BaseGrid()->GetKind(), KindGrid);
    // Settings is global: without this the quilt switch set above would carry into later tests.
    FillSettingsDefaults(Settings);
}
