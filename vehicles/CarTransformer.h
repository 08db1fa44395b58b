#pragma once
// On a transformer car of the traffic: the robot the car unfolds into. When the car object is
// made, its status takes its own copy of the robot's health, defence and kill reward, so two
// transformer cars never share one health.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

class CarTransformer : public engine::Behaviour {
public:
    // Template of the robot character (a humanoid status, a character and a Transformer).
    engine::Weak<engine::GameObject> NPCRobotPrefab;

    void Awake() override;
    // The health maximum of the robot template, 0 without one.
    float RobotMaxHealth() const;
};
