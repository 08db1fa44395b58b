#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

// Makes `parentTran` the object's parent, at zero local position.
class BackToParent : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> parentTran;
    void SetParent();
};
