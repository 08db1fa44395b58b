#pragma once
#include "engine/scene/Behaviour.h"

// Destroys its object, or the top of its hierarchy, deadTime seconds after it is created.
class DeadTime : public engine::Behaviour {
public:
    float deadTime = 1.5f;
    bool destroyRoot = false;
    void Awake() override;
};
