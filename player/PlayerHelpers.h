#pragma once
// Small components on player models and their ragdolls: hiding parts while the player drives,
// wings that flap with the body's flight, and a ragdoll part pinned to its pose.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Game::Character {

// Hides its models while the player sits in a vehicle; switches only on a change.
class HideMe : public engine::Behaviour {
public:
    std::vector<engine::Weak<engine::GameObject>> Models;
    bool isHiden = false;

    void Update() override;
};

// Keeps a wings model's flight and sprint in step with the body's animator.
class WingsFly : public engine::Behaviour {
public:
    engine::Weak<engine::Animator> MainAnimator;
    engine::Weak<engine::Animator> WingsAnimator;

    void Update() override;
};

// A ragdoll part that keeps its pose relative to its parent whatever the physics did to it.
class RagdollWingsHelper : public engine::Behaviour {
public:
    engine::Vec3 IniPos{0.f};
    engine::Quat IniRot{1.f, 0.f, 0.f, 0.f};

    void Start() override;
    void LateUpdate() override;
};

}  // namespace Game::Character
