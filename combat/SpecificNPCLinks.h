#pragma once
// The per-model links of a non-player character.
#include "combat/ActionType.h"
#include "engine/scene/Behaviour.h"

namespace Game::Enemy {

class SpecificNPCLinks : public engine::Behaviour {
public:
    ActionType SmartActionType = ActionType::Neutral;
    float SmartSprintTime = 2.f;
};

}  // namespace Game::Enemy
