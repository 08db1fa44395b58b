#pragma once
#include "engine/scene/Behaviour.h"

// On each enable, deactivates the object after `time` seconds of game time (named call "Delay"),
// putting it back under its home parent first when it has a BackToParent.
class DisableWithTime : public engine::Behaviour {
public:
    float time = 0.f;
    void OnEnable() override;
};
