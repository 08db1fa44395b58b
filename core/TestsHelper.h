#pragma once
// Developer tool: hits a target once, or turns it into a ragdoll, or makes help offers due at once.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Game::Character {
class HitEntity;
}

namespace Game::Tools {

class TestsHelper : public engine::Behaviour {
public:
    engine::Weak<Game::Character::HitEntity> CurrentHitEntity;
    float dmg = 100.f;
    bool CanWakeUp = true;

    // Without a target, the current player is the target.
    void Start() override;
    // Throws "Don't have hit entity for set damage" without a target.
    void SetDamage();
    // Throws "Don't have hit entity for change on ragdoll" without a target and "Can't change on
    // ragdoll" for a target that has no humanoid body.
    void ChangeOnRagdoll();
    void HelpfulAds();
};

}  // namespace Game::Tools
