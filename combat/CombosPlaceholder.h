#pragma once
// A holder of combo rewards: at its start it goes under the combo manager's object, so what it
// holds outlives the weapon that brought it.
#include "engine/scene/Behaviour.h"

class CombosPlaceholder : public engine::Behaviour {
public:
    void Start() override;
};
