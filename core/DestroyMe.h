#pragma once
#include "engine/scene/Behaviour.h"

// Destroys its object DestroyTime seconds after it starts.
class DestroyMe : public engine::Behaviour {
public:
    int DestroyTime = 0;
    void Start() override;
};
