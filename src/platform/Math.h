/*
 * Small value types for positions, colours and screen rectangles, with scalar helpers for
 * conversion and interpolation. Arithmetic operators return new values, apart from += and -=,
 * which change the left side. Lengths go through Magnitude, which Normalized and Distance both
 * build on, and Intersect works from the edges that xMax and yMax give.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace platform {

// The bits of a double (std::bit_cast is missing from the browser build's library).
inline uint64_t BitsOf(double v) {
    uint64_t b;
    // Copying the bytes is the defined way to reinterpret them; reading the double through a
    // uint64_t pointer would break the aliasing rules.
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Truncation toward zero, saturating at the 32-bit limits; NaN gives 0.
inline int32_t TruncateToInt(double v) {
    if (std::isnan(v)) return 0;
    // The limits are tested before the cast because converting an out-of-range double to int32_t
    // is undefined. So 3e9 gives 2147483647, while -3.7 reaches the cast and becomes -3.
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    // Componentwise product (a scale applied to a position).
    constexpr Vec3 Scaled(Vec3 s) const { return {x * s.x, y * s.y, z * s.z}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float m = Magnitude();
        // Lengths up to 1e-5 give the zero vector, which avoids dividing by zero, so callers can't
        // count on a length of 1.
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // Channelwise product (a tint applied to a colour).
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Screen rectangle: x, y of the lower-left corner, width, height (screen y grows upwards).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool Contains(Vec2 p) const {
        // All four edges count as inside, so a point on the shared border of two touching
        // rectangles is in both.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // The overlap of two rectangles (zero size when they do not meet).
    constexpr Rect Intersect(const Rect& o) const {
        // {0, 0, 10, 10} and {6, 4, 10, 10} give x0 = 6, y0 = 4, x1 = 10, y1 = 10, hence {6, 4, 4,
        // 6}.
        float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
        float x1 = xMax() < o.xMax() ? xMax() : o.xMax(), y1 = yMax() < o.yMax() ? yMax() : o.yMax();
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }
};

constexpr float Lerp(float a, float b, float t) {
    // t is not clamped: Lerp(10, 20, 1.5) gives 25.
    return a + (b - a) * t;
}
constexpr float Clamp01(float v) {
    // NaN fails both comparisons and comes back as NaN.
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace platform
