#include "camera/effects/FireKick.h"

#include "camera/utils/Interpolation.h"
#include "engine/math/Scalar.h"

#include <algorithm>

namespace Game::Character::Effects {

using Utils::Interpolation;

void FireKick::OnPlay() { KickTime = std::clamp(KickTime, 0.f, std::max(Length, 0.f)); }

float FireKick::KickAt(float t) const {
    if (t < KickTime) return Interpolation::LerpS2(0, KickAngle, engine::math::Clamp01(t / KickTime));
    // No time left to return in: the kick is over (a zero span would divide by zero).
    float back = Length - KickTime;
    if (back <= 1e-6f) return 0;
    return Interpolation::LerpS(KickAngle, 0, engine::math::Clamp01((t - KickTime) / back));
}

void FireKick::OnUpdate() { ApplyRotationOffset({-KickAt(timeout), 0, 0}); }

}  // namespace Game::Character::Effects
