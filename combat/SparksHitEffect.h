#pragma once
// The scene's one sparks emitter, registered when created.
#include "combat/BaseHitEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Game::Character::Extras {

class SparksHitEffect : public BaseHitEffect {
public:
    int countEmit = 1;

    static SparksHitEffect* Instance() { return Slot().Get(); }
    void Awake() override { Slot() = this; }

    // Moves to the point and emits countEmit particles from each system.
    void Emit(const engine::Vec3& position) override {
        transform().SetPosition(position);
        for (auto* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>())
            system->Emit(countEmit);
    }

private:
    static engine::Weak<SparksHitEffect>& Slot() {
        static engine::Weak<SparksHitEffect> slot;
        return slot;
    }
};

}  // namespace Game::Character::Extras
