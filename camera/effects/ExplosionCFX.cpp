/*
 * Adds a spring push toward the blast to rotation noise, both shaped by the base class's fades.
 */
#include "camera/effects/ExplosionCFX.h"

#include "camera/effects/SmoothRandom.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

namespace Game::Character::Effects {

void ExplosionCFX::OnPlay() {
    SpringShake::OnPlay();
    engine::Transform* t = CameraTransform();
    // Worked out once per Play, so position must be set before it; without a camera the push is
    // zero.
    direction = t ? engine::math::Normalized(position - t->Position()) : engine::Vec3(0.f);
}

void ExplosionCFX::OnUpdate() {
    float d = Step();
    float w = SpringWeight(d);
    size = FadeSize(Size);
    ApplyRotationOffset(SmoothRandom::GetVector3(Speed) * size);
    ApplyPositionOffset(direction * (d * w));
}

}  // namespace Game::Character::Effects
