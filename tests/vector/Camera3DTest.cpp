// The 3-D view's camera and controls, without a window: turning, flying,
// the pitch limit, the re-centring move, the keys, the frame clock and the
// caption.
#include <QString>
#include <cmath>
#include <gtest/gtest.h>

#include "ClockDouble.h"
#include "vector/Camera3D.h"
#include "vector/TerrainMesh.h"
#include "vector/View3DControls.h"
#include "platform/Numbers.h"

namespace {

// Compares each component within an absolute tolerance. Floats near 1000 are about 0.00006 apart,
// so the default leaves little more than one step of rounding at the start camera's coordinates.
void ExpectVector(const Vector3& actual, const Vector3& expected, const char* what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(Camera3D, DefaultStartAndStrafeVector)
{
    const Camera3D fresh;
    ExpectVector(fresh.Position, {0, 0, 0}, "default position");
    ExpectVector(fresh.View, {0, 1, 0.5f}, "default view point");
    ExpectVector(fresh.Up, {0, 0, 1}, "default up");

    Camera3D camera = StartCamera();
    ExpectVector(camera.Position, {-425.7f, 1019.8f, 255.8f}, "start position");
    ExpectVector(camera.View, {-425.0f, 1019.1f, 256.0f}, "start view point");
    // The strafe vector is not kept up to date by itself here; it is worked out from the present
    // position, view point and up vector on this call.
    camera.UpdateStrafe();
    // (0.7, -0.7, 0.2) x (0, 1, 0) = (-0.2, 0, 0.7), made unit
    const float length = std::sqrt(0.2f * 0.2f + 0.7f * 0.7f);
    // The expected vector is about (-0.275, 0, 0.962). The tolerance is wider because the line of
    // sight is a small difference between coordinates in the hundreds, and their rounding weighs
    // more once it is made unit length.
    ExpectVector(camera.StrafeVector, {-0.2f / length, 0, 0.7f / length}, "strafe", 1e-3f);
}

TEST(Camera3D, RotateMoveAndStrafe)
{
    struct Case {
        const char* what;
        Vector3 position, view;
        // The lambdas capture nothing, so they convert to plain function pointers and each row can
        // carry its own action.
        void (*act)(Camera3D&);
        Vector3 position2, view2;
    };
    // Turning moves only the view point, while moving and strafing shift both points alike. For
    // the move by 10, the line of sight (0, 3, 4) has length 5, so both points gain (0, 6, 8).
    const Case cases[] = {
        {"a quarter turn about y takes +x to -z, the position stays", {5, 6, 7}, {6, 6, 7},
         [](Camera3D& c) { c.RotateView(static_cast<float>(M_PI / 2), 0, 1, 0); }, {5, 6, 7}, {5, 6, 6}},
        {"a quarter turn about x takes +y to +z", {0, 0, 0}, {0, 2, 0},
         [](Camera3D& c) { c.RotateView(static_cast<float>(M_PI / 2), 1, 0, 0); }, {0, 0, 0}, {0, 0, 2}},
        {"move goes along the line of sight, in all three axes", {0, 0, 0}, {0, 3, 4},
         [](Camera3D& c) { c.Move(10); }, {0, 6, 8}, {0, 9, 12}},
        {"move back", {1, 1, 1}, {1, 1, 3}, [](Camera3D& c) { c.Move(-2); }, {1, 1, -1}, {1, 1, 1}},
        {"strafe keeps the height although the strafe vector has one", {1, 2, 3}, {1, 5, 3},
         [](Camera3D& c) {
             // Set by hand, since a cross product with the up vector (0, 1, 0) has no height part.
             // Strafing by 10 must then add 6 to x and 8 to z, and leave y alone despite the 0.5.
             c.StrafeVector = {0.6f, 0.5f, 0.8f};
             c.Strafe(10);
         },
         {7, 2, 11}, {7, 5, 11}},
    };
    for (const Case& c : cases) {
        Camera3D camera;
        camera.Set(c.position, c.view, {0, 1, 0});
        c.act(camera);
        ExpectVector(camera.Position, c.position2, c.what);
        ExpectVector(camera.View, c.view2, c.what);
    }
}

TEST(Camera3D, VectorHelpers)
{
    // The order of the operands fixes the sign, and with it which way a strafe goes.
    ExpectVector(CrossProduct({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, "x cross y");
    ExpectVector(CrossProduct({0, 1, 0}, {1, 0, 0}), {0, 0, -1}, "y cross x");
    EXPECT_FLOAT_EQ(VectorLength({3, 4, 12}), 13);
    ExpectVector(Normalize({0, 3, 4}), {0, 0.6f, 0.8f}, "unit");
    // nothing to divide by: no NaN flies on into the camera
    ExpectVector(Normalize({0, 0, 0}), {0, 0, 0}, "zero");
}

TEST(View3DControls, MouseLookCentreTurnAndPitchLimit)
{
    const int cx = 329, cy = 251;
    Camera3D camera = StartCamera();
    // The pitch is held by the caller and carried from one call to the next, so the steps below
    // depend on their order.
    float pitch = 0;

    // the move the re-centring causes does nothing at all
    EXPECT_FALSE(MouseLook(camera, pitch, cx, cy, cx, cy));
    ExpectVector(camera.View, StartCamera().View, "centre move");
    EXPECT_EQ(pitch, 0);

    // 50 pixels to the left: a yaw of 0.1 rad about y, the position stays
    EXPECT_TRUE(MouseLook(camera, pitch, cx, cy, cx - 50, cy));
    ExpectVector(camera.Position, StartCamera().Position, "yaw keeps the position");
    const Vector3 before = StartCamera().View - StartCamera().Position;
    const Vector3 after = camera.View - camera.Position;
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    // Angle about y, counted positive from +x towards -z, the same sense as RotateView.
    const float turned = std::atan2(-after.z, after.x) - std::atan2(-before.z, before.x);
    EXPECT_NEAR(turned, 0.1f, 1e-4f);
    EXPECT_EQ(pitch, 0);

    // 100 pixels up: pitch 0.2 down from the accumulated angle, the view tilts up
    camera = StartCamera();
    // A level line of sight of unit length makes the rise easy to check: tilting it by 0.2 rad
    // lifts the view point by sin 0.2, about 0.199.
    camera.View = camera.Position + Vector3{1, 0, 0};
    EXPECT_TRUE(MouseLook(camera, pitch, cx, cy, cx, cy - 100));
    EXPECT_NEAR(pitch, -0.2f, 1e-6f);
    EXPECT_GT(camera.View.y - camera.Position.y, 0.19f);
    EXPECT_NEAR(VectorLength(camera.View - camera.Position), 1, 1e-4f);

    // past the limit: pitch stops at -1 and nothing turns, sideways neither
    const Camera3D held = camera;
    // The pitch would reach -0.2 - 1.0 = -1.2 and is held at -1. The call still returns true, so
    // the result tells that the mouse left the centre, not that the view turned.
    EXPECT_TRUE(MouseLook(camera, pitch, cx, cy, cx + 300, cy - 500));
    EXPECT_EQ(pitch, -1);
    ExpectVector(camera.View, held.View, "no turn past the limit");
    // One more pixel up would give -1.002, so the limit holds again and the 40 pixels sideways are
    // dropped with it.
    EXPECT_TRUE(MouseLook(camera, pitch, cx, cy, cx - 40, cy - 1));
    EXPECT_EQ(pitch, -1);
    ExpectVector(camera.View, held.View, "still held");
    // the other way turns again
    EXPECT_TRUE(MouseLook(camera, pitch, cx, cy, cx - 40, cy + 10));
    // Ten pixels down bring the pitch back inside the limit, -1 + 0.02, and the sideways turn
    // works again.
    EXPECT_NEAR(pitch, -0.98f, 1e-6f);
    EXPECT_GT(VectorLength(camera.View - held.View), 0.01f);

    // and the lower limit
    pitch = 0.99f;
    const Camera3D low = camera;
    // 0.99 + 0.02 would be 1.01, so the pitch stops at 1 and the view stays.
    EXPECT_TRUE(MouseLook(camera, pitch, cx, cy, cx, cy + 10));
    EXPECT_EQ(pitch, 1);
    ExpectVector(camera.View, low.View, "held at +1");
}

TEST(View3DControls, KeysFlyAndEscapeCloses)
{
    struct Case {
        int key;
        View3DKeyResult result;
        Vector3 position;
    };
    // looking along +x, strafe along +z
    const Case cases[] = {
        {Qt::Key_Left, View3DKeyResult::Moved, {0, 0, -4}},
        {Qt::Key_Right, View3DKeyResult::Moved, {0, 0, 4}},
        {Qt::Key_Up, View3DKeyResult::Moved, {4, 0, 0}},
        {Qt::Key_Down, View3DKeyResult::Moved, {-4, 0, 0}},
        {Qt::Key_Escape, View3DKeyResult::Close, {0, 0, 0}},
        {Qt::Key_A, View3DKeyResult::Ignored, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Camera3D camera;
        camera.Set({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        // Left and Right travel along the strafe vector, so it must be worked out for this view
        // first: (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
        camera.UpdateStrafe();
        // The last argument is the distance for one key press, hence the 4 in the expected
        // positions. Escape and unknown keys leave the camera where it was.
        EXPECT_EQ(View3DKey(camera, c.key, 4), c.result) << c.key;
        ExpectVector(camera.Position, c.position, "key");
    }
}

TEST(View3DControls, FrameClockAndCaption)
{
    ClockDouble clock;
    View3DFrameClock frames;
    clock.Advance(40);
    EXPECT_DOUBLE_EQ(frames.FrameDone(), 0.04);
    // The speed is 100 units per second times the last frame's duration, so flying covers the same
    // ground at different frame rates: 0.04 s gives 4 and 0.25 s gives 25.
    EXPECT_DOUBLE_EQ(frames.MoveSpeed(), 4);
    clock.Advance(250);
    frames.FrameDone();
    EXPECT_DOUBLE_EQ(frames.MoveSpeed(), 25);
    // No time has passed since the previous frame, so the step is zero; durations do not add up
    // from frame to frame.
    frames.FrameDone();
    EXPECT_DOUBLE_EQ(frames.MoveSpeed(), 0);

    // the caption is read on the screen: the user's decimal mark
    EXPECT_EQ(View3DCaption(StartCamera()),
              DisplayDecimalPoint(QStringLiteral("P -425.7 1019.8 255.8  V -425.0 1019.1 256.0  U 0.0 1.0 0.0")));
}

TEST(View3DControls, HeightColours)
{
    // The values follow height / 256 - 0.15: 128 gives 0.5 - 0.15 = 0.35 and 255 gives about
    // 0.846. The result is not cut off at zero, so low heights come out negative.
    EXPECT_FLOAT_EQ(HeightGreen(0), -0.15f);
    EXPECT_NEAR(HeightGreen(255), 0.846f, 0.0005f);
    EXPECT_FLOAT_EQ(HeightGreen(128), 0.35f);
}

} // namespace
