/*
 * Plays a humanoid's animation from a timed script or from fixed values and moves its body itself.
 * Update turns the mode into animator parameters; OnAnimatorMove applies the clip's motion or its
 * own ballistic fall; the climb's events switch the climbing flag. The two sides meet in the
 * grounded and launch flags: Update requests a jump, and OnAnimatorMove carries it out once the
 * take-off clip is nearly done.
 */
#include "content/MannequinDemoDriver.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Operations.h"
#include "engine/scene/Time.h"

#include <cmath>

namespace content {

namespace {
// Each phase lasts until the next one's start, so the table must stay in ascending order and begin
// at 0.
struct Phase {
    double start;  // seconds into the period
    float forward, turn;
    enum Action { None, Jump, Climb } action;
};
// The script: a gentle walking curve, run, sprint, a turn on the spot, a jump, a climb (which ends
// in a drop from the top), then walking again.
constexpr Phase kPhases[] = {{0.0, 0.5f, 0.15f, Phase::None}, {4.0, 1.0f, 0.2f, Phase::None},
                             {7.0, 1.5f, 0.f, Phase::None},   {9.0, 0.f, -1.f, Phase::None},
                             {11.0, 0.6f, 0.f, Phase::Jump},  {13.5, 0.f, 0.f, Phase::None},
                             {14.5, 0.f, 0.f, Phase::Climb},  {18.0, 0.5f, -0.2f, Phase::None}};
constexpr float kDamp = 0.2f;
}  // namespace

void MannequinDemoDriver::RegisterOperations() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Operations::Register<MannequinDemoDriver>("ClimbStart", &MannequinDemoDriver::ClimbStart);
    engine::Operations::Register<MannequinDemoDriver>("ClimbEnd", &MannequinDemoDriver::ClimbEnd);
}

void MannequinDemoDriver::Awake() {
    animator_ = GetComponent<engine::Animator>();
    forwardKey_ = engine::Animator::StringToHash("Forward");
    turnKey_ = engine::Animator::StringToHash("Turn");
    groundKey_ = engine::Animator::StringToHash("OnGround");
    takeOffKey_ = engine::Animator::StringToHash("TakeOff");
    climbKey_ = engine::Animator::StringToHash("ClimbMedium");
}

void MannequinDemoDriver::Update() {
    if (!animator_) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    float wantForward = 0, wantTurn = 0;
    if (mode == Mode::Walk) {
        wantForward = forward;
        wantTurn = turn;
    } else if (mode == Mode::Script) {
        clock_ += dt;
        // At clock 34 the remainder is 12, which falls in the phase started at 11, the jump.
        double t = std::fmod(clock_, kScriptPeriod);
        int phase = 0;
        for (int i = 0; i < static_cast<int>(std::size(kPhases)); ++i)
            if (t >= kPhases[i].start) phase = i;
        const Phase& p = kPhases[phase];
        wantForward = p.forward;
        wantTurn = p.turn;
        // Acts on entry to a phase, not on each frame of it. The phase is marked as seen even when
        // the body is off the ground, so that pass skips its action.
        if (phase != lastPhase_) {
            lastPhase_ = phase;
            if (p.action == Phase::Jump && grounded_) {
                animator_->SetTrigger(takeOffKey_);
                launchPending_ = true;
            }
            if (p.action == Phase::Climb && grounded_) animator_->SetTrigger(climbKey_);
        }
    }
    animator_->SetFloat(forwardKey_, wantForward, kDamp, dt);
    animator_->SetFloat(turnKey_, wantTurn, kDamp, dt);
    animator_->SetBool(groundKey_, grounded_);
}

void MannequinDemoDriver::OnAnimatorMove() {
    if (!animator_) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    engine::Transform& t = transform();
    engine::Vec3 pos = t.Position();
    // The take-off clip ends in the push: leave the ground as it finishes.
    if (launchPending_ && animator_->GetCurrentAnimatorStateInfo(0).IsName("TakeOff") &&
        animator_->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.9f) {
        launchPending_ = false;
        grounded_ = false;
        // The jump keeps the clip's ground speed and replaces its vertical part; 4.2 against a
        // gravity of 9.81 rises about 0.9.
        airVelocity_ = animator_->velocity();
        airVelocity_.y = jumpSpeed;
    }
    // Tested first because grounded_ may still be true during a climb, and the ground branch would
    // pin the height to 0.
    if (climbing_) {
        pos += animator_->deltaPosition();
    } else if (grounded_) {
        engine::Vec3 d = animator_->deltaPosition();
        pos += engine::Vec3{d.x, 0.f, d.z};
        pos.y = 0;
    } else {
        airVelocity_.y -= gravity * dt;
        pos += airVelocity_ * dt;
        // The body lands only when it is no longer rising, so a launch step that gains no height
        // doesn't end the jump.
        if (pos.y <= 0 && airVelocity_.y <= 0) {
            pos.y = 0;
            grounded_ = true;
            airVelocity_ = engine::Vec3{0.f};
        }
    }
    t.SetPositionAndRotation(pos, animator_->rootRotation());
}

void MannequinDemoDriver::OnAnimatorIK(int) {
    engine::GameObject* target = lookTarget.Get();
    if (!animator_ || !target) return;
    animator_->SetLookAtPosition(target->transform().Position() + engine::Vec3{0, 1.6f, 0});
    animator_->SetLookAtWeight(1.f, 0.2f, 0.9f, 0.f, 0.5f);
}

void MannequinDemoDriver::ClimbStart() {
    climbing_ = true;
}

void MannequinDemoDriver::ClimbEnd() {
    // A climb that ends at 0.05 or lower leaves grounded_ as it was, and a following ground step
    // sets the height to 0.
    climbing_ = false;
    // There is no ledge to stand on in the demonstration: the body drops from the top.
    if (transform().Position().y > 0.05f) {
        grounded_ = false;
        airVelocity_ = engine::Vec3{0.f};
    }
}

}  // namespace content
