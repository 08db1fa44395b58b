#pragma once
// Point-and-click driving of a humanoid body along the navigation mesh. A clicked point (the
// WaypointPos slot) becomes the agent's destination and an enemy near it the attack target; in
// the role-play preset the Move slot steers the destination relative to the camera. Each frame
// the agent's path becomes the same input record the player's body gets from its stick: the
// locomotion controller moves the body, the agent only plans and steers.
#include "camera/input/InputFilter.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/AnimationController.h"

namespace engine {
class NavMeshAgent;
}

namespace Game::Character {

class HitEntity;
class Human;
class InputManager;

class AIController : public engine::Behaviour {
public:
    AIController();

    // The body attacks its target within this distance.
    float AttackDistance = 5.f;
    // A new destination closer than this to the current one is ignored.
    float TargetChangeTolerance = 1.f;
    // Height above the body at which it looks while walking.
    float TargetLookOffset = 1.4f;

    void Awake() override;
    void Update() override;

    // Enables or disables both this component and the agent; the destination becomes the body's
    // own position.
    void Activate(bool status);
    void SetTarget(const engine::Vec3& target);
    // Adds (v.x, v.z) to the velocity filter; the unit vector of its mean, flat.
    engine::Vec3 SmoothVelocityVector(const engine::Vec3& v);
    void UpdateInput();
    void UpdateEnemyTarget();

    const engine::Vec3& TargetPos() const { return targetPos; }
    HitEntity* EnemyTarget() const { return enemyTarget.Get(); }
    bool AttackEnemy() const { return attackEnemy; }
    bool StickMove() const { return stickMove; }
    engine::NavMeshAgent* Agent() const { return agent.Get(); }
    // The record handed to the locomotion controller this frame.
    const CharacterController::AnimationController::Input& LastInput() const { return lastInput; }

private:
    void Move();

    engine::Weak<engine::NavMeshAgent> agent;
    engine::Weak<CharacterController::AnimationController> animController;
    engine::Weak<Human> human;
    engine::Weak<InputManager> inputManager;
    engine::Vec3 targetPos{0.f};
    InputFilter velocityFilter{10, 1.f};
    engine::Weak<HitEntity> enemyTarget;
    bool attackEnemy = false;
    bool stickMove = false;
    CharacterController::AnimationController::Input lastInput;
};

}  // namespace Game::Character
