#pragma once
// The 3-D view's controls, apart from any window: the mouse looks around,
// the arrow keys fly, Escape closes; every move is scaled by the time the
// last frame took.
#include <QString>
#include <QtGlobal>

#include "vector/Camera3D.h"

// Radians per pixel of mouse travel.
constexpr float MouseTurnPerPixel = 0.002f;

// A mouse move to (x, y) with the cursor kept at the centre. Returns false
// when (x, y) is the centre: the move the re-centring itself causes, which
// does nothing. Otherwise the caller puts the cursor back on the centre; the
// vertical part accumulates in pitch, which stays within -1..1: a move that
// would take it past a limit stops there and turns nothing, sideways neither.
bool MouseLook(Camera3D& camera, float& pitch, int centreX, int centreY, int x, int y);

enum class View3DKeyResult { Ignored, Moved, Close };

// Left and right strafe, up and down move by the speed; Escape closes.
View3DKeyResult View3DKey(Camera3D& camera, int key, float speed);

// The frame clock: each frame's duration from the program's monotonic clock,
// and the distance a key press moves (100 units per second of frame time).
class View3DFrameClock
{
public:
    View3DFrameClock();
    // At the end of a frame: the seconds since the previous one.
    double FrameDone();
    double MoveSpeed() const { return moveSpeed_; }

private:
    qint64 last_;
    double moveSpeed_ = 0;
};

// "P x y z  V x y z  U x y z", one decimal each.
QString View3DCaption(const Camera3D& camera);

// The terrain's mesh step (8 or 16 height-map cells between samples) and the
// own ship's place in the height map (-1 when it has none).
extern int TerrainMeshStep;
extern double TerrainShipColumn, TerrainShipRow;
// The 3-D view's accumulated look up or down (radians, -1..1), kept from one
// opening of the view to the next.
extern float CameraPitch;
