/*
 * Swings the camera's pitch or yaw on a sine while holding its position at the point stored by
 * OnPlay.
 */
#include "camera/effects/NodShake.h"

#include "camera/utils/Interpolation.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Game::Character::Effects {

void NodShake::OnPlay() {
    if (engine::Transform* t = CameraTransform()) origPos = t->Position();
}

void NodShake::OnUpdate() {
    engine::Transform* t = CameraTransform();
    if (!t) return;
    size = FadeSize(Angle);
    currPos = origPos;
    // Blends from the pinned point to where the camera stands now, so the pin does not end in a
    // jump.
    if (fadeState == FadeState::FadeOut) {
        engine::Vec3 p = t->Position();
        currPos = {Utils::Interpolation::LerpS2(origPos.x, p.x, fadeOutNormalized),
                   Utils::Interpolation::LerpS2(origPos.y, p.y, fadeOutNormalized),
                   Utils::Interpolation::LerpS2(origPos.z, p.z, fadeOutNormalized)};
    }
    // With Speed 10 the first peak comes at about 0.157 seconds, where the sine's argument is near
    // 1.57.
    float offset = std::sin(timeout * Speed) * size;
    t->SetPosition(currPos);
    if (Local()) {
        ApplyRotationOffset({0, offset, 0}, true);
    } else {
        ApplyRotationOffset({offset, 0, 0}, false);
    }
}

}  // namespace Game::Character::Effects
