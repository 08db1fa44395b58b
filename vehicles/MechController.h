#pragma once
// The pooled controller of a walking mech. It applies no forces: each physics step the move stick
// and the turn buttons become parameters and triggers of the mech's animator, whose clips carry
// the body. It plays the footsteps (their pace follows the stick), the idle hum, a stand-up sound
// on entry and a sit-down sound on exit, and puts the player out at once in deep water.
#include "vehicles/MechInputs.h"
#include "vehicles/VehicleController.h"

#include <memory>

namespace engine {
class AudioClip;
}
namespace Game::Mech {
class DrivableMech;
class MechAnimationController;
}  // namespace Game::Mech

namespace TorvaleGames::Mech {

class MechController : public Game::Vehicle::VehicleController {
public:
    uint32_t GroundMask = 0;
    std::shared_ptr<engine::AudioClip> FootStepsClip, IdleClip, StadUp, SitDown;
    float IdlePitch = 0.8f;
    float minMovePitch = 0.4f;
    float maxMovePitch = 1.2f;
    // Seconds left of a turn sound; the footsteps wait while it runs.
    float timerForSpecialSound = 0.f;

    Game::Vehicle::VehicleType GetVehicleType() const override { return Game::Vehicle::VehicleType::Mech; }
    void Init(Game::Vehicle::DrivableVehicle* vehicle) override;
    void DeInit(std::function<void()> finished) override;
    void FixedUpdate() override;
    void SetCameraFollowTarget(Game::Vehicle::DrivableVehicle* vehicle) override;
    virtual void Footsteps();

    // Reads the stick and the buttons and hands them to the animator driver.
    void Inputs();
    void EffectForEnableOrDisable(bool enable);
    // Turns the view to look over the mech's front.
    void LookOverFront();
    static float NormalizeValue(float value, float minNew, float maxNew, float minOld, float maxOld);

    const Game::Mech::MechInputs& inputs() const { return inputs_; }
    Game::Mech::DrivableMech* drivableMech() const { return drivableMech_.Get(); }
    Game::Mech::MechAnimationController* animationController() const { return animationController_.Get(); }
    // The footstep source's next scheduled start (audio clock), while one waits.
    bool StepScheduled() const;

protected:
    // Starts the engine source on `clip` at `pitch`, `delay` seconds on, unless it plays or waits.
    void Schedule(const std::shared_ptr<engine::AudioClip>& clip, float pitch, double delay, double now);

    Game::Mech::MechInputs inputs_;
    engine::Weak<Game::Mech::DrivableMech> drivableMech_;
    engine::Weak<Game::Mech::MechAnimationController> animationController_;
    double scheduledStart_ = -1.0;
};

}  // namespace TorvaleGames::Mech
