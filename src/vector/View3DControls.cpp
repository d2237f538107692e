/*
 * Turns mouse offsets and key presses into turns and moves of a Camera3D, and times frames so that
 * movement can follow real time: FrameDone works out the distance that View3DKey can take as its
 * speed. The globals at the end carry the mesh step and the ship's place from the terrain dialog.
 */
#include "vector/View3DControls.h"

#include <QStringList>

#include "platform/Clock.h"
#include "platform/Numbers.h"

bool MouseLook(Camera3D& camera, float& pitch, int centreX, int centreY, int x, int y)
{
    if (x == centreX && y == centreY)
        return false;
    const float yaw = static_cast<float>(centreX - x) * MouseTurnPerPixel;
    const float up = static_cast<float>(centreY - y) * MouseTurnPerPixel;
    // Window y grows downwards: 10 pixels below the centre gives up = -0.02, so pitch 0.99 becomes
    // 1.01, is cut to 1 and returns before any rotation.
    pitch -= up;
    if (pitch > 1) {
        pitch = 1;
        return true;
    }
    if (pitch < -1) {
        pitch = -1;
        return true;
    }
    // The axis is taken before either turn; the yaw then goes about the fixed y axis, not
    // camera.Up.
    const Vector3 axis = Normalize(CrossProduct(camera.View - camera.Position, camera.Up));
    camera.RotateView(up, axis.x, axis.y, axis.z);
    camera.RotateView(yaw, 0, 1, 0);
    return true;
}

View3DKeyResult View3DKey(Camera3D& camera, int key, float speed)
{
    switch (key) {
    case Qt::Key_Left:
        camera.Strafe(-speed);
        return View3DKeyResult::Moved;
    case Qt::Key_Right:
        camera.Strafe(speed);
        return View3DKeyResult::Moved;
    case Qt::Key_Up:
        camera.Move(speed);
        return View3DKeyResult::Moved;
    case Qt::Key_Down:
        camera.Move(-speed);
        return View3DKeyResult::Moved;
    case Qt::Key_Escape:
        return View3DKeyResult::Close;
    default:
        return View3DKeyResult::Ignored;
    }
}

View3DFrameClock::View3DFrameClock() : last_(MonotonicMs()) {}

double View3DFrameClock::FrameDone()
{
    const qint64 now = MonotonicMs();
    const double seconds = static_cast<double>(now - last_) * 0.001;
    last_ = now;
    // A 20 ms frame gives 0.02 s and a speed of 2 units; until the first FrameDone the speed is 0.
    moveSpeed_ = seconds * 100;
    return seconds;
}

QString View3DCaption(const Camera3D& camera)
{
    const auto three = [](const Vector3& v) {
        return DisplayDecimalText(v.x, 1) + QLatin1Char(' ') + DisplayDecimalText(v.y, 1) + QLatin1Char(' ')
               + DisplayDecimalText(v.z, 1);
    };
    return QStringLiteral("P ") + three(camera.Position) + QStringLiteral("  V ") + three(camera.View)
           + QStringLiteral("  U ") + three(camera.Up);
}

int TerrainMeshStep = 16;
double TerrainShipColumn = -1, TerrainShipRow = -1;
float CameraPitch = 0;
