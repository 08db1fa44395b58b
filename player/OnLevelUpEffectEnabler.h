#pragma once
// Shows the level-up effect on every level-up; the effect hides itself after playing.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace Game::Character::Stats {

class OnLevelUpEffectEnabler : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> Effect;

    void Awake() override;
    void OnDestroy() override;

private:
    void Activate();
    uint64_t subscription = 0;
};

}  // namespace Game::Character::Stats
