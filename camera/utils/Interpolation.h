#pragma once
// Eased blends of the camera framework. t is not clamped: outside 0..1 the blends extrapolate.
#include "engine/math/Types.h"

namespace Game::Character::Utils {

class Interpolation {
public:
    // (1 - t) a + t b.
    static float Lerp(float a, float b, float t);
    // Smoothstep factor 3t^2 - 2t^3.
    static float LerpS(float a, float b, float t);
    // Factor t + t^2 - t^3: leaves with slope 1 and arrives with slope 0 (62.5 % at t = 0.5).
    static float LerpS2(float a, float b, float t);
    static engine::Vec3 LerpS2(const engine::Vec3& a, const engine::Vec3& b, float t);
    static engine::Vec2 LerpS2(const engine::Vec2& a, const engine::Vec2& b, float t);
    // LerpS2(b, a, t): b at t = 0, a at t = 1 (fade-ins called with 1 - progress).
    static float LerpS3(float a, float b, float t);

    // The eased factors themselves.
    static float SmoothStepFactor(float t) { return t * t * (3 - 2 * t); }
    static float S2Factor(float t) { return t + t * t - t * t * t; }
};

}  // namespace Game::Character::Utils
