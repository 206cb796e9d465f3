#pragma once
// Plain value types shared by the engine and the game: vectors, colours, rotations.
#include <algorithm>
#include <cmath>

namespace rt {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }

constexpr float kPi = 3.14159265358979323846f;
inline float radians(float degrees) { return degrees * kPi / 180.0f; }
inline float degrees(float rad) { return rad * 180.0f / kPi; }

// Rotates v counterclockwise by an angle in degrees.
inline Vec2 rotated(Vec2 v, float angleDegrees) {
    if (angleDegrees == 0) return v;  // the common case: most nodes never turn
    const float r = radians(angleDegrees), c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
};

// A rotation as a unit quaternion (the orientation sensor's reading).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;
};

inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float lerpf(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

}  // namespace rt

namespace rt {
// Rotation angles of a node in degrees; z is the turn in the plane, x and y flip what is drawn.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vec3&) const = default;
};
}  // namespace rt
