#pragma once
// Drives a mannequin's demonstration controller without player input: a scripted loop of walk,
// run, sprint, turn on the spot, jump and climb, or a steady walk or an idle look for the
// bystanders. It takes the root motion itself (OnAnimatorMove): along the ground from the
// clips, in the air with its own gravity, up the climb from the clip.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace content {

class MannequinDemoDriver : public engine::Behaviour {
public:
    enum class Mode { Script, Walk, Idle };

    Mode mode = Mode::Script;
    // Walk mode: the "Forward" and "Turn" values held.
    float forward = 0.5f;
    float turn = 0.3f;
    // Where the head looks (IK), when set.
    engine::Weak<engine::GameObject> lookTarget;
    float gravity = 9.81f;
    float jumpSpeed = 4.2f;
    // The script's period in seconds; each phase's share is fixed in the .cpp.
    static constexpr double kScriptPeriod = 22.0;

    void Awake() override;
    void Update() override;
    void OnAnimatorMove() override;
    void OnAnimatorIK(int layer) override;

    // Animation events of the climb.
    void ClimbStart();
    void ClimbEnd();
    static void RegisterOperations();

    bool Grounded() const { return grounded_; }
    bool Climbing() const { return climbing_; }

private:
    engine::Animator* animator_ = nullptr;
    int forwardKey_ = 0, turnKey_ = 0, groundKey_ = 0, takeOffKey_ = 0, climbKey_ = 0;
    double clock_ = 0;
    int lastPhase_ = -1;
    bool grounded_ = true;
    bool climbing_ = false;
    bool launchPending_ = false;
    engine::Vec3 airVelocity_{0.f};
};

}  // namespace content
