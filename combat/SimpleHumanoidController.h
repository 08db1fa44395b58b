#pragma once
// The calm character that stands, or walks to one point and stands there, through its body's
// locomotion controller. Any hit, whoever struck, makes it fight (or flee) its attacker.
#include "combat/BaseControllerNPC.h"
#include "combat/LocomotionRate.h"
#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "player/Multicast.h"

namespace Game::Character {
class HitEntity;
namespace CharacterController {
class AnimationController;
}
}  // namespace Game::Character

namespace Game::Enemy {

class BaseStatusNPC;
class DummyNPCSensor;

class SimpleHumanoidController : public BaseControllerNPC {
public:
    float StoppingDistance = 1.f;
    // Turning towards the move point, in the facing's spherical steps per second.
    float RotateSpeed = 1.f;
    // The locomotion input's size: a brisk walk (about 1.8 m/s), so crossings clear quickly.
    float WalkInput = 0.6f;
    // On a board or a small bicycle: metres per second along the facing.
    float speed = 1.f;
    // The way ahead (found on the behaviour's object when not set); without one the way is free.
    engine::Weak<DummyNPCSensor> ObstacleSensor;

    void Awake() override;
    void Update() override;

    // Stands where the body is until given a move point.
    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;

    void SetMovePoint(const engine::Vec3& newPoint) { movePoint_ = newPoint; }
    const engine::Vec3& MovePoint() const { return movePoint_; }
    bool IsMoving() const { return isMoving_; }
    bool WayAheadFree() const;

protected:
    engine::Vec3 movePoint_{0.f};
    bool isMoving_ = false;

    bool Riding() const { return behaiviour != HumanoidBehaiviour::Walk && behaiviour != HumanoidBehaiviour::Idel; }

private:
    void BecomeSmartOnHit(Game::Character::HitEntity* disturber);
    // Turns the body toward the point over `dt`, more slowly the more it must turn.
    void LerpLookToPoint(const engine::Vec3& point, float dt);

    engine::Weak<Game::Character::CharacterController::AnimationController> locomotion_;
    engine::Weak<BaseStatusNPC> status_;
    LocomotionRate locomotionRate_;
    engine::Vec3 handedPoint_{0.f};
    Game::Character::Multicast<Game::Character::HitEntity*>::Handle hitHandle_ = 0;
};

}  // namespace Game::Enemy
