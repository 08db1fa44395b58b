/*
 * A plain value of four floats for clearing, tinting and blending. Components are not clamped:
 * constructors, products and scaling keep whatever results, and only Lerp limits its t.
 */
#pragma once
// Linear RGBA colour with components in 0..1 (HDR values above 1 are allowed for emission).
#include "engine/math/Types.h"

namespace engine {

// Starts as opaque white, which leaves a colour unchanged when multiplied with it.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color(const Vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    Vec4 ToVec4() const { return {r, g, b, a}; }
    Vec3 Rgb() const { return {r, g, b}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Compares the floats exactly, so colours computed in different ways may be unequal though
    // they look alike.
    bool operator==(const Color&) const = default;

    static Color Lerp(const Color& x, const Color& y, float t);
    // 0xRRGGBB or 0xRRGGBBAA with `hasAlpha`.
    static Color FromHex(uint32_t hex, bool hasAlpha = false);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

inline Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Scales alpha too: opaque white times 0.5 is half transparent. WithAlpha puts a chosen alpha
// back.
inline Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }

}  // namespace engine
