/*
 * Turns t into a weight for the two ends, so the blends give a at t = 0 and b at t = 1, except
 * LerpS3, which swaps them.
 */
#include "camera/utils/Interpolation.h"

namespace Game::Character::Utils {

float Interpolation::Lerp(float a, float b, float t) {
    return (1 - t) * a + t * b;
}

float Interpolation::LerpS(float a, float b, float t) {
    float s = SmoothStepFactor(t);
    return (1 - s) * a + s * b;
}

float Interpolation::LerpS2(float a, float b, float t) {
    float s = S2Factor(t);
    return (1 - s) * a + s * b;
}

engine::Vec3 Interpolation::LerpS2(const engine::Vec3& a, const engine::Vec3& b, float t) {
    float s = S2Factor(t);
    return a * (1 - s) + b * s;
}

engine::Vec2 Interpolation::LerpS2(const engine::Vec2& a, const engine::Vec2& b, float t) {
    float s = S2Factor(t);
    return a * (1 - s) + b * s;
}

float Interpolation::LerpS3(float a, float b, float t) {
    // With a = 0, b = 10 and t = 0.25 the factor is 0.296875 and the result about 7.03.
    return LerpS2(b, a, t);
}

}  // namespace Game::Character::Utils
