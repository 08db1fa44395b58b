#pragma once
// Drives a mech's animator from the controller's inputs: "Forward" and "Turn", and for the
// big-foot the one-shot turns ("Right90", "Left90", "Turn180"), fired once per press and armed
// again only when the buttons are released and the stick is not pulled back; "MakeShoot" while it
// stands firing where the guns may aim. It takes the clips' root motion onto the body (the only
// thing that moves a mech), keeping the fall.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "vehicles/MechInputs.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace Game::Mech {

class DrivableMech;

class MechAnimationController : public engine::Behaviour {
public:
    static constexpr float turnBackInputValue = -0.9f;
    static constexpr double DisableAnimatorDelay = 2.8;
    static constexpr double ParkedPoseDelay = 0.3;

    bool isSpider = false;
    engine::Weak<engine::Animator> animator;
    engine::Weak<DrivableMech> drivableMech;
    bool makeShoot = false;
    bool buttonsAvailableForUse = true;

    void Awake() override;
    void OnAnimatorMove() override;

    void Move(const MechInputs& inputs);
    void StandUp();
    void Down();
    void ResetMechPosition();
    void DisableAnimator();
    // Taken from the pool: sitting, its animator at rest once the pose is in.
    void Park();

private:
    int forward_ = 0, turn_ = 0, up_ = 0, down_ = 0, right90_ = 0, left90_ = 0, turn180_ = 0, makeShootHash_ = 0;
};

}  // namespace Game::Mech
