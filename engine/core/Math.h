/*
 * Plain value types for positions, directions and colours, with the angle and range helpers that
 * go with them. Operators return new values and work component by component, and the lengths and
 * distances build on them. Vector2 and Vector3 convert into each other implicitly, so either can
 * be passed where the other is expected. Equality is exact, without a tolerance, so results of
 * float arithmetic may differ in the last bit and compare unequal.
 */
#pragma once
// Small value types shared by every layer: 2D/3D vectors, colours, angle helpers.
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 57.29578f;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared; the limit must then be squared too.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        float m = magnitude();
        // A length of 1e-6 or less gives the zero vector, which avoids dividing by zero; callers
        // cannot count on a unit result.
        return m > 1e-6f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engines we model
    // Drops z without notice: {1, 2, 3} turned into a Vector2 and back is {1, 2, 0}.
    constexpr operator Vector2() const { return {x, y}; }   // NOLINT
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // Moves current towards target by at most maxDelta without passing it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Returning target itself makes the arrival exact, so callers may test for it with ==. The
        // zero test matters for a negative maxDelta, where the division below would be 0 / 0.
        if (m <= maxDelta || m == 0.0f) return target;
        // From the origin towards {3, 4, 0} with maxDelta 2, m is 5 and the result is {1.2, 1.6,
        // 0}.
        return current + d / m * maxDelta;
    }
    // t is not clamped: 1.5 lands half the distance beyond b.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

namespace Mathf {
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// floor rounds down, so negative input wraps upward as well: Repeat(-1, 3) is -1 + 3 = 2. length
// must not be zero.
inline float Repeat(float t, float length) { return t - std::floor(t / length) * length; }
// Angle normalised into [0, 360).
inline float NormalizeAngle360(float deg) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below.
    float a = std::fmod(deg, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle such as -1e-6 plus 360 rounds to exactly 360 in a float; this brings
    // it back to 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace Mathf

}  // namespace eng
