#pragma once
// The scene's one blood emitter, registered when created.
#include "combat/BaseHitEffect.h"
#include "engine/scene/Object.h"

namespace Game::Character::Extras {

class BloodHitEffect : public BaseHitEffect {
public:
    static BloodHitEffect* Instance() { return Slot().Get(); }
    void Awake() override { Slot() = this; }

private:
    static engine::Weak<BloodHitEffect>& Slot() {
        static engine::Weak<BloodHitEffect> slot;
        return slot;
    }
};

}  // namespace Game::Character::Extras
