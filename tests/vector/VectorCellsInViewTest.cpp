/*
 * Tests how loaded vector cells reach the chart window, using the view, window size and data root
 * of the shared fixture. The first test follows the list of loaded cells into the window's slots
 * across repaints; the second projects the light positions of one cell to the screen and compares
 * them with the coloured pixels of the painted image.
 */
#include <QImage>
#include <cmath>
#include <ogr_geometry.h>

#include "VectorWindowFixture.h"
#include "vector/S57portrayal.h"

namespace {

// The cells the shared view loaded join the window's quilt as charts of their
// own (also while the layer is hidden), so a position finds its cell.
TEST_F(VectorCellsInView, LoadedCellsJoinTheQuilt)
{
    Paint();
    const QStringList loaded = S57LoadedCells();
    ASSERT_FALSE(loaded.isEmpty());
    std::vector<const ViewChart*> cells = VectorSlots();
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(loaded.size()));
    EXPECT_EQ(cells[0]->GetFilePath(), loaded[0]);
    const ViewChart* here = view->ChartAt(70.4, -150.5);
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->GetKind(), KindVectorCell);
    EXPECT_EQ(here->GetChartId(), QStringLiteral("US1AK90M"));
    EXPECT_EQ(here->GetScale(), 1587870);
    GeoBounds box;
    ASSERT_TRUE(here->GetOutlineBox(box));
    EXPECT_NEAR(box.North, 74.0, 1e-7);
    EXPECT_NEAR(box.West, -178.99979, 1e-7);

    Settings.VectorLayerVisible = false;
    Paint();
    EXPECT_EQ(VectorSlots().size(), static_cast<std::size_t>(loaded.size()));

    // no view, no cells to add
    S57EndView();
    Paint();
    EXPECT_TRUE(VectorSlots().empty());
}

// The lights are drawn where the window puts their positions, turned or not:
// the centre of each light's ring within a pixel of the window's transform.
TEST_F(VectorCellsInView, LightsWhereTheWindowPutsThem)
{
    const QString path = root + "/noaa/ENC_ROOT/US1AK90M/US1AK90M.000";
    const auto cell = S57Kernel.Cell(path.toStdString());
    ASSERT_TRUE(cell);
    const QColor light = S57SchemeColour(0, S57Colour::Light);
    Show(70.6, -150.5, 250);
    for (const double rotation : {0.0, 30.0, 270.0}) {
        view->SetRotation(rotation);
        view->UpdateScrollLimits(view->ClientRect());
        ASSERT_TRUE(view->CenterOn(70.6, -150.5));
        const QImage image = Paint();
        std::vector<ViewPoint> at;
        for (const S57Feature& f : cell->Features) {
            const auto* point = dynamic_cast<const OGRPoint*>(f.Geometry.get());
            ViewPoint p;
            if (f.Class == "LIGHTS" && point
                && view->GeoToScreen(point->getY(), point->getX(), p, view->ClientRect()))
                at.push_back(p);
        }
        int checked = 0;
        for (const ViewPoint& p : at) {
            // The margin of 10 keeps the search window, 6 pixels each way around the light, inside
            // the image.
            if (p.X < 10 || p.Y < 10 || p.X > Width - 10 || p.Y > Height - 10)
                continue;
            bool alone = true;
            // A neighbour nearer than 14 pixels could put its own pixels into the window and shift
            // the mean. Addresses are compared, so two lights on one position rule each other out.
            for (const ViewPoint& q : at)
                if (&q != &p && std::hypot(q.X - p.X, q.Y - p.Y) < 14)
                    alone = false;
            if (!alone)
                continue;
            // Sums for the mean position of the matching pixels, taken as the drawn centre.
            double sx = 0, sy = 0;
            int n = 0;
            const int cx = static_cast<int>(std::lround(p.X)), cy = static_cast<int>(std::lround(p.Y));
            for (int y = cy - 6; y <= cy + 6; ++y)
                for (int x = cx - 6; x <= cx + 6; ++x)
                    if (image.pixelColor(x, y) == light) {
                        sx += x;
                        sy += y;
                        ++n;
                    }
            // No pixel of the exact light colour means the light was not drawn; stopping here also
            // keeps n = 0 out of the division.
            ASSERT_GT(n, 0) << rotation << " at " << p.X << "," << p.Y;
            EXPECT_LE(std::hypot(sx / n - p.X, sy / n - p.Y), 1.0) << rotation << " at " << p.X << "," << p.Y;
            ++checked;
        }
        // Without this the filters above could drop every light and the test would pass with
        // nothing compared.
        EXPECT_GE(checked, 3) << rotation;
    }
}

} // namespace
