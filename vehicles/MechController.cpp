/*
 * Runs a mech's physics step: it chooses the step or idle sound, reads the controls and passes
 * them to the animation controller. Init clears what an earlier ride left and makes the mech stand
 * up; DeInit sits it down and then drops the references. Footsteps runs before Inputs, so the
 * sounds follow the stick as read one step earlier, while the animator gets the fresh reading. The
 * special sound timer and the scheduled start keep the sounds sharing one audio source from
 * cutting into each other.
 */
#include "vehicles/MechController.h"

#include "camera/CameraManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "camera/input/InputManager.h"
#include "hud/Controls.h"
#include "hud/PointSoundManager.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/DrivableMech.h"
#include "vehicles/MechAnimationController.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace TorvaleGames::Mech {

using Game::Mech::DrivableMech;
using Game::Mech::MechAnimationController;

// Maps a value linearly from the old range to the new one: 5 in 0 to 10 becomes 0.5 in 0 to 1. The
// result is not clamped, and the old range must not have zero width.
float MechController::NormalizeValue(float value, float minNew, float maxNew, float minOld, float maxOld) {
    return (maxNew - minNew) * (value - minOld) / (maxOld - minOld) + minNew;
}

void MechController::Init(Game::Vehicle::DrivableVehicle* vehicle) {
    VehicleController::Init(vehicle);
    drivableMech_ = dynamic_cast<DrivableMech*>(vehicle);
    inputs_ = {};
    timerForSpecialSound = 0.f;
    // A negative time means that no start is waiting.
    scheduledStart_ = -1.0;
    animationController_ = GetComponentInParent<MechAnimationController>();
    if (MechAnimationController* a = animationController_.Get()) {
        a->SetEnabled(true);
        a->StandUp();
    }
    EffectForEnableOrDisable(true);
    LookOverFront();
}

void MechController::SetCameraFollowTarget(Game::Vehicle::DrivableVehicle* vehicle) {
    VehicleController::SetCameraFollowTarget(vehicle);
    auto* mech = dynamic_cast<DrivableMech*>(vehicle);
    auto* cameras = Game::Character::CameraManager::Instance();
    // This comes after the base call, so the mech's own camera point is the last target set here.
    if (mech && mech->CameraPoint && cameras) cameras->SetCameraTarget(mech->CameraPoint.Get());
}

void MechController::LookOverFront() {
    // The models face their negative forward axis: the view turns to look the way the mech walks,
    // a little down, and the camera keeps orbiting from there.
    DrivableMech* mech = drivableMech_.Get();
    engine::Camera* cam = Game::Character::CameraManager::ViewCameraOrMain();
    if (!mech || !cam) return;
    engine::Vec3 front = -mech->transform().Forward();
    front.y = 0.f;
    // A mech pointing straight up or down has no level heading to normalize.
    if (glm::length(front) < 1e-4f) return;
    // Lowering a unit vector by 0.25 tilts the view about 14 degrees below the horizon.
    front = glm::normalize(front) + engine::Vec3(0.f, -0.25f, 0.f);
    cam->transform().SetRotation(engine::math::LookRotation(glm::normalize(front)));
}

void MechController::EffectForEnableOrDisable(bool enable) {
    auto* sounds = Game::GlobalComponent::PointSoundManager::Instance();
    const auto& clip = enable ? StadUp : SitDown;
    if (sounds && clip) sounds->PlayCustomClipAtPoint(transform().Position(), clip);
}

void MechController::FixedUpdate() {
    // Replaces the base step: a mech neither regenerates its driver nor shows the drowning banner.
    if (!IsInitialized) return;
    if (DrivableMech* mech = drivableMech_.Get(); mech && mech->DeepInWater) {
        if (auto* access = Game::Character::PlayerInteractionsManager::Instance()) access->GetOutFromVehicle(false);
        // Getting out may end this controller's ride within the call, so the flag is read again
        // before going on.
        if (!IsInitialized) return;
    }
    Footsteps();
    Inputs();
}

void MechController::Inputs() {
    using Game::GlobalComponent::Controls;
    // The stick is zeroed first, so without an input manager the mech stands still.
    inputs_.move = engine::Vec2(0.f);
    if (auto* hub = Game::Character::InputManager::TryInstance())
        inputs_.move = hub->GetInput<engine::Vec2>(Game::Character::InputType::Move, engine::Vec2(0.f));
    inputs_.fire = Controls::GetButton("Fire");
    inputs_.right90 = Controls::GetButton("TurnRight");
    inputs_.left90 = Controls::GetButton("TurnLeft");
    if (MechAnimationController* a = animationController_.Get()) a->Move(inputs_);
}

bool MechController::StepScheduled() const { return scheduledStart_ >= 0.0 && engine::Time::Now() < scheduledStart_; }

void MechController::Schedule(const std::shared_ptr<engine::AudioClip>& clip, float pitch, double delay, double now) {
    engine::AudioSource* source = EngineAudioSource.Get();
    if (!source || !clip) return;
    // Clip and pitch are set before the playing test, so the pitch follows the stick even when no
    // new start is made.
    source->SetClip(clip);
    source->pitch = pitch;
    // A start still waiting counts as playing, so it is not put off again every step.
    if (source->isPlaying() || (scheduledStart_ >= 0.0 && now < scheduledStart_)) return;
    source->PlayDelayed(delay);
    scheduledStart_ = now + delay;
}

void MechController::Footsteps() {
    const float dt = float(engine::Time::FixedDeltaTime());
    // While a turn sound lasts, the step only counts down and schedules nothing.
    if (timerForSpecialSound > 0.f) {
        timerForSpecialSound -= dt;
        return;
    }
    const double now = engine::Time::Now();
    const float ax = std::fabs(inputs_.move.x), ay = std::fabs(inputs_.move.y);
    const float m = glm::length(inputs_.move);
    // A mostly sideways stick quickens the pace, and a long diagonal is damped: (1, 1) has length
    // 1.41, which times 0.7 comes to about 0.99, close to a straight push.
    const float f = ay <= 0.45f && ax >= 0.75f ? 1.2f : (m >= 1.25f ? 0.7f : 1.f);
    if (ax <= 0.2f && ay <= 0.2f) {
        MechAnimationController* a = animationController_.Get();
        if (a && a->IsActiveAndEnabled()) Schedule(IdleClip, IdlePitch, IdlePitch, now);
        return;
    }
    // With the default pitches, a full forward push gives 0.4 + 1 * 0.8 / 1.2, about 1.07, and a
    // full sideways one gives 1.2. The same number is the delay in seconds before the sound
    // starts.
    const float p = minMovePitch + m * f * (maxMovePitch - minMovePitch) / 1.2f;
    Schedule(FootStepsClip, p, p, now);
}

void MechController::DeInit(std::function<void()> finished) {
    if (engine::Rigidbody* body = MainRigidbody.Get()) body->ResetInertiaTensor();
    // The zeroed stick is sent once more before sitting down, or the animator would keep the last
    // walking values. This needs the animation controller, so the references are reset only
    // afterwards.
    inputs_.move = engine::Vec2(0.f);
    if (MechAnimationController* a = animationController_.Get()) {
        a->Move(inputs_);
        a->Down();
    }
    EffectForEnableOrDisable(false);
    if (engine::AudioSource* source = EngineAudioSource.Get()) source->Stop();
    scheduledStart_ = -1.0;
    drivableMech_.Reset();
    animationController_.Reset();
    VehicleController::DeInit(std::move(finished));
}

}  // namespace TorvaleGames::Mech
