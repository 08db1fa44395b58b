#pragma once
// The status of a humanoid character: a hit by the player is a crime against the victim, and a
// killed character leaves a ragdoll posed from its model before its body goes back to the pool.
#include "combat/BaseStatusNPC.h"
#include "engine/scene/Object.h"

#include <string>

namespace engine {
class GameObject;
}

namespace Game::Enemy {

class HumanoidStatusNPC : public BaseStatusNPC {
public:
    bool Ragdollable = true;
    // The ragdoll template the model is swapped for.
    std::string Ragdoll;
    // Seconds a dead character's ragdoll lies before it is removed (0: it stays).
    float RagdollDestroyTime = 10.f;

    void DeInit() override;
    void OnHit(Game::Character::DamageType damageType, Game::Character::HitEntity* owner, float damage,
               const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction) override;
    void OnDie(Game::Character::DamageType damageType) override;

    // A copy of the ragdoll template posed bone by bone from the model, carrying on with the
    // body's velocity and pushed along the last hit; none without a template.
    engine::GameObject* ReplaceOnRagdoll(bool canWakeUp);
    engine::GameObject* CurrentRagdoll() const { return currentRagdoll_.Get(); }

private:
    engine::Weak<engine::GameObject> currentRagdoll_;
};

}  // namespace Game::Enemy
