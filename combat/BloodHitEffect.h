#pragma once
// The scene's one blood emitter, registered when created. With effect templates it shows a pooled
// copy of a random one at the hit for a few seconds; without, its own particle systems play there.
#include "combat/BaseHitEffect.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace Game::Character::Extras {

class BloodHitEffect : public BaseHitEffect {
public:
    static constexpr float DestructPrefabTime = 5.f;
    std::vector<engine::Weak<engine::GameObject>> BloodSFXPrefabs;

    static BloodHitEffect* Instance() { return Slot().Get(); }
    void Awake() override { Slot() = this; }
    void Emit(const engine::Vec3& position) override;

private:
    static engine::Weak<BloodHitEffect>& Slot() {
        static engine::Weak<BloodHitEffect> slot;
        return slot;
    }
};

}  // namespace Game::Character::Extras
