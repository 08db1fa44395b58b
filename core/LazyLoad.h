#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

// Keeps GO off until TimeDelay seconds after each enable (named call "LazyEnable").
class LazyLoad : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> GO;
    float TimeDelay = 0.3f;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
