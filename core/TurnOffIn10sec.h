#pragma once
#include "engine/scene/Behaviour.h"

// Deactivates its object `timeDelay` seconds of game time after each enable.
class TurnOffIn10sec : public engine::Behaviour {
public:
    float timeDelay = 5.f;
    void OnEnable() override;
    void Update() override;

private:
    float remaining_ = 0.f;
};
