// Small value types shared by the whole engine: vectors, colours, rectangles.
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    bool operator==(const Vec3&) const = default;
};

// RGBA, each component 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    Color() = default;
    Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // "#RRGGBB" or "#RRGGBBAA"; returns false and leaves out untouched on a bad string.
    static bool FromHex(const char* hex, Color& out);
};

// Axis-aligned rectangle. Inside transforms y points up and (x, y) is the bottom-left corner;
// rects handed to drawing and to the scene dump are top-left based with y down (noted where used).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Rect Intersect(const Rect& o) const {
        float x0 = std::fmax(x, o.x), y0 = std::fmax(y, o.y);
        float x1 = std::fmin(x + w, o.x + o.w), y1 = std::fmin(y + h, o.y + o.h);
        return {x0, y0, std::fmax(0.f, x1 - x0), std::fmax(0.f, y1 - y0)};
    }
};

}  // namespace engine
