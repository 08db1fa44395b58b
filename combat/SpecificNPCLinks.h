#pragma once
// The per-model links of a non-player character.
#include "combat/ActionType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace Game::Enemy {

class SpecificNPCLinks : public engine::Behaviour {
public:
    // The model's hands (found by their bone names when not set).
    engine::Weak<engine::GameObject> LeftHand;
    engine::Weak<engine::GameObject> RightHand;
    // Template of the weapon case the character fights with (carries a WeaponForSmartHumanoidNPC).
    engine::Weak<engine::GameObject> UsingWeapons;
    ActionType SmartActionType = ActionType::Neutral;
    float SmartSprintTime = 2.f;
};

}  // namespace Game::Enemy
