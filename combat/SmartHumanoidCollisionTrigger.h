#pragma once
// A collision sensor of a fighting character (ahead, right or left of it): every contact that
// stays in it tells the combat behaviour that the way is blocked on that side this frame. The
// character's own colliders do not count.
#include "combat/SmartHumanoidController.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Game::Enemy {

class SmartHumanoidCollisionTrigger : public engine::Behaviour {
public:
    HumanoidSensorType SensorType = HumanoidSensorType::Front;
    // Found among the parents when not set.
    engine::Weak<SmartHumanoidController> HumanoidController;

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace Game::Enemy
