/*
 * Maps a progress value to an eased one for a chosen curve, statelessly. Evaluate clamps the input
 * to 0..1 and switches to a formula; the power and bounce curves go through shared helpers, the
 * rest are computed inline. Every curve runs from 0 to 1 up to float rounding, but the back and
 * elastic ones leave that range on the way.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float InPow(float t, float n) { return std::pow(t, n); }
// The in-curve turned by half a turn: time and result are both flipped, so the fast part comes
// first.
float OutPow(float t, float n) { return 1.f - std::pow(1.f - t, n); }
float InOutPow(float t, float n) {
    return t < 0.5f ? std::pow(2.f, n - 1.f) * std::pow(t, n) : 1.f - std::pow(-2.f * t + 2.f, n) / 2.f;
}

// Four parabola pieces that each reach 1 where the next begins, since n equals d * d. At t = 2/d
// the second piece gives 7.5625 * (0.5/2.75)^2 + 0.75 = 1. Changing n, d or an offset alone breaks
// the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Keeps the square roots in the circular curves from getting negative arguments.
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine: return std::sin(t * kPi / 2.f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // The power alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
        case Ease::InExpo: return t == 0.f ? 0.f : std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo: return t == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            if (t == 0.f || t == 1.f) return t;
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
        case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
        // Negative until t = kBack / (kBack + 1), about 0.63, with a low near -0.1, so callers
        // must accept values outside 0..1.
        case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2.f * t;
            return t < 0.5f ? u * u * ((kBackInOut + 1.f) * u - kBackInOut) / 2.f
                            : ((u - 2.f) * (u - 2.f) * ((kBackInOut + 1.f) * (u - 2.f) + kBackInOut) + 2.f) / 2.f;
        }
        case Ease::InElastic:
            if (t == 0.f || t == 1.f) return t;
            return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * (2.f * kPi / 3.f));
        case Ease::OutElastic:
            if (t == 0.f || t == 1.f) return t;
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
        case Ease::InOutElastic: {
            if (t == 0.f || t == 1.f) return t;
            // At t = 0.5 the sine is -1, so both halves give 0.5.
            const float s = std::sin((20.f * t - 11.125f) * (2.f * kPi / 4.5f));
            return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * s) / 2.f
                            : std::pow(2.f, -20.f * t + 10.f) * s / 2.f + 1.f;
        }
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half replays the full bounce at double speed and half height: t = 0.25 gives (1
            // - OutBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    // A value matching no case acts as linear, on the clamped t.
    return t;
}

}  // namespace engine
