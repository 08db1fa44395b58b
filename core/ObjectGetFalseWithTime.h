#pragma once
#include "engine/scene/Behaviour.h"

// On each enable, deactivates the object after `disabledTime` seconds of real time, so also while
// the game is paused; disabling the component stops the wait.
class ObjectGetFalseWithTime : public engine::Behaviour {
public:
    float disabledTime = 0.f;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Wait(float seconds);
    engine::RoutineId routine_;
};
