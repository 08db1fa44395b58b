#pragma once
// Flies a thrown power's effect to its target, or straight ahead without one.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Game::Weapons {

class PowerGuidedMove : public engine::Behaviour {
public:
    float speed = 1.f;
    engine::Weak<engine::GameObject> spawnPoint;
    engine::Weak<engine::GameObject> target;
    engine::Vec3 Offset{0.f};

    void Update() override;
};

}  // namespace Game::Weapons
