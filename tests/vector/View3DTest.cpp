// The 3-D view of US1AK90M's terrain at 16 x 16 in a real OpenGL window: the
// start camera filled and as wire frame, and after scripted keys and mouse
// moves. These need an X display (ctest runs them under xvfb-run); on the
// offscreen platform they are skipped.
#include <QGuiApplication>
#include <QTest>
#include <cmath>

#include "ClockDouble.h"
#include "MessagesDouble.h"
#include "PictureCheck.h"
#include "US1AK90MTerrain.h"
#include "platform/Numbers.h"
#include "vector/ui/TView3DFormDlg.h"
#include "vector/ui/View3DSurface.h"

namespace {

class View3D : public US1AK90MTerrain {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
            GTEST_SKIP() << "the OpenGL window needs an X display (xvfb-run)";
        US1AK90MTerrain::SetUp();
        if (IsSkipped())
            return;
        CameraPitch = 0;
        TerrainShipColumn = TerrainShipRow = -1;
    }
    void TearDown() override
    {
        CameraPitch = 0;
        TerrainShipColumn = TerrainShipRow = -1;
        US1AK90MTerrain::TearDown();
    }
    // The ship inside the terrain, off the coast west of Prudhoe Bay.
    std::function<void()> ShipPlacer(const TerrainPlan& plan)
    {
        return [geometry = plan.Geometry] {
            PlaceInTerrain(geometry, TerrainMeshStep, 70.62, -149.3, TerrainShipColumn, TerrainShipRow);
        };
    }
    static QImage Frame(TView3DFormDlg& view) { return view.GrabFrame().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(View3D, StartCameraFilledWireFrameAndFlight)
{
    const TerrainOutcome out = Generate(16, 32);
    ASSERT_TRUE(out.RawWritten);
    ClockDouble clock;
    MessagesDouble messages;
    TView3DFormDlg view(nullptr, ShipPlacer(PlanTerrain(area, 16, 32)));
    EXPECT_TRUE(messages.Questions().isEmpty());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.Surface->size(), QSize(658, 502));
    EXPECT_TRUE(view.Filled());

    const QImage start = Frame(view);
    EXPECT_GT(TerrainShipColumn, 0);
    EXPECT_LT(TerrainShipColumn, 1024);
    EXPECT_TRUE(testsupport::SamePicture(start, QStringLiteral("view3d_US1AK90M_16_start"), 12, 1500));
    // the caption is read on the screen: the user's decimal mark
    EXPECT_EQ(view.windowTitle(),
              DisplayDecimalPoint(QStringLiteral("P -425.7 1019.8 255.8  V -425.0 1019.1 256.0  U 0.0 1.0 0.0")));

    // a click: wire frame; another: filled again
    QTest::mouseClick(view.Surface, Qt::LeftButton, {}, QPoint(329, 251));
    EXPECT_FALSE(view.Filled());
    EXPECT_TRUE(testsupport::SamePicture(Frame(view), QStringLiteral("view3d_US1AK90M_16_wire"), 12, 1500));
    QTest::mouseClick(view.Surface, Qt::RightButton, {}, QPoint(329, 251));
    EXPECT_TRUE(view.Filled());

    // a frame of half a second: each key moves 50 units
    clock.Advance(500);
    Frame(view);
    for (int k = 0; k < 6; ++k)
        QTest::keyClick(view.Surface, Qt::Key_Up);
    QTest::keyClick(view.Surface, Qt::Key_Right);
    QTest::keyClick(view.Surface, Qt::Key_Right);
    // 150 pixels to the left, 60 down: the view turns left and looks lower
    view.FormMouseMove(329 - 150, 251 + 60);
    EXPECT_NEAR(CameraPitch, 0.12f, 1e-6f);
    const Camera3D flown = view.Camera();
    // 300 along the line of sight (0.7, -0.7, 0.2), 100 along the strafe (-0.2, 0, 0.7), each made unit
    const float sight = std::sqrt(1.02f), side = std::sqrt(0.53f);
    EXPECT_NEAR(flown.Position.x, -425.7f + 300 * 0.7f / sight - 100 * 0.2f / side, 0.05f);
    EXPECT_NEAR(flown.Position.y, 1019.8f - 300 * 0.7f / sight, 0.05f);
    EXPECT_NEAR(flown.Position.z, 255.8f + 300 * 0.2f / sight + 100 * 0.7f / side, 0.05f);
    EXPECT_TRUE(testsupport::SamePicture(Frame(view), QStringLiteral("view3d_US1AK90M_16_flown"), 12, 1500));
    // frames with no time passed move nothing
    QTest::keyClick(view.Surface, Qt::Key_Up);
    EXPECT_EQ(view.Camera().Position.x, flown.Position.x);

    // Escape closes
    QTest::keyClick(view.Surface, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
}

// Without a terrain file the view says so and shows a flat black mesh.
TEST_F(View3D, MissingHeightMapIsFlatAndSaysSo)
{
    ClockDouble clock;
    MessagesDouble messages;
    TView3DFormDlg view(nullptr);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text, QStringLiteral("Can't find the height map!"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage frame = Frame(view);
    // green -0.15 clamps to black: nothing but black
    int lit = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            lit += (frame.pixel(x, y) & 0xffffff) != 0;
    EXPECT_EQ(lit, 0);
}

} // namespace
