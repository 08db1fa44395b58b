#pragma once
#include "engine/scene/Behaviour.h"

// Destroys its object `time` seconds after it starts.
class DestroyObject : public engine::Behaviour {
public:
    float time = 3.f;
    void Start() override;
};
