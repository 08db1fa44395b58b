#pragma once
// A demonstration object: drifts along the world forward axis and takes the colour of an
// "explosion"-tagged trigger it enters.
#include "engine/scene/Behaviour.h"

class ChangeColor : public engine::Behaviour {
public:
    float Speed = 0.f;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
