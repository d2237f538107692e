#pragma once
// The camera of the 3-D terrain view: where it stands, the point it looks at,
// its up vector and the sideways (strafe) vector, all in floats, in the
// mesh's coordinates (x northwards, y height, z eastwards).

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(const Vector3& a, float k);

Vector3 CrossProduct(const Vector3& a, const Vector3& b);
float VectorLength(const Vector3& a);
// A vector of no length stays as it is (nothing to divide by).
Vector3 Normalize(const Vector3& a);

class Camera3D
{
public:
    Camera3D() = default;

    void Set(const Vector3& position, const Vector3& view, const Vector3& up);
    // Turns the view point about the unit axis through the position.
    void RotateView(float angle, float x, float y, float z);
    // Sideways along the strafe vector, on the ground plane only.
    void Strafe(float speed);
    // Along the line of sight, in all three axes.
    void Move(float speed);
    void UpdateStrafe();

    Vector3 Position{0, 0, 0};
    Vector3 View{0, 1, 0.5f};
    Vector3 Up{0, 0, 1};
    Vector3 StrafeVector{0, 0, 0};
};

// Where every opening of the view starts.
Camera3D StartCamera();
