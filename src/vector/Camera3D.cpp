/*
 * Supplies the vector arithmetic and the camera's steps, which shift the position and the
 * looked-at point together or turn that point round the position. Strafe uses the vector from the
 * last UpdateStrafe, so that must run after Set or a turn for sideways steps to match the new line
 * of sight.
 */
#include "vector/Camera3D.h"

#include <cmath>

Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 operator*(const Vector3& a, float k) { return {a.x * k, a.y * k, a.z * k}; }

Vector3 CrossProduct(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float VectorLength(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

Vector3 Normalize(const Vector3& a)
{
    const float length = VectorLength(a);
    // Negated so that a NaN length is caught as well.
    if (!(length > 0))
        return a;
    return {a.x / length, a.y / length, a.z / length};
}

void Camera3D::Set(const Vector3& position, const Vector3& view, const Vector3& up)
{
    Position = position;
    View = view;
    Up = up;
}

// The angle is in radians. A quarter turn about (0, 1, 0) takes the sight line (1, 0, 0) to (0, 0,
// -1).
void Camera3D::RotateView(float angle, float x, float y, float z)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const Vector3 v = View - Position;
    Vector3 turned;
    turned.x = (c + (1 - c) * x * x) * v.x + ((1 - c) * x * y - z * s) * v.y + ((1 - c) * x * z + y * s) * v.z;
    turned.y = ((1 - c) * x * y + z * s) * v.x + (c + (1 - c) * y * y) * v.y + ((1 - c) * y * z - x * s) * v.z;
    turned.z = ((1 - c) * x * z - y * s) * v.x + ((1 - c) * y * z + x * s) * v.y + (c + (1 - c) * z * z) * v.z;
    View = Position + turned;
}

void Camera3D::Strafe(float speed)
{
    Position.x += StrafeVector.x * speed;
    Position.z += StrafeVector.z * speed;
    View.x += StrafeVector.x * speed;
    View.z += StrafeVector.z * speed;
}

void Camera3D::Move(float speed)
{
    const Vector3 d = Normalize(View - Position) * speed;
    Position = Position + d;
    View = View + d;
}

// A sight line parallel to Up gives a zero vector, and Strafe then stands still.
void Camera3D::UpdateStrafe() { StrafeVector = Normalize(CrossProduct(View - Position, Up)); }

Camera3D StartCamera()
{
    Camera3D camera;
    camera.Set({-425.7f, 1019.8f, 255.8f}, {-425.0f, 1019.1f, 256.0f}, {0, 1, 0});
    return camera;
}
