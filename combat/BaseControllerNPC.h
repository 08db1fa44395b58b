#pragma once
// Base of the pooled behaviours a non-player body holds one at a time (calm, pedestrian, combat).
#include "combat/HumanoidBehaiviour.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Game::Enemy {

class BaseNPC;

class BaseControllerNPC : public engine::Behaviour {
public:
    HumanoidBehaiviour behaiviour = HumanoidBehaiviour::Walk;
    // The board or small bicycle ridden (shown while riding) and the template of the one left
    // lying when the rider gets off.
    engine::Weak<engine::GameObject> behvObject;
    engine::Weak<engine::GameObject> dummyPropObject;
    engine::Weak<BaseNPC> CurrentControlledNpc;
    bool IsInited = false;

    // The body takes the behaviour (after it was placed under the body) and gives it back.
    virtual void Init(BaseNPC* controlledNPC);
    virtual void DeInit();
    // No caller: a walker stands still.
    void ChangeBehaviour() { behaiviour = HumanoidBehaiviour::Idel; }
};

}  // namespace Game::Enemy
