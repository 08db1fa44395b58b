#pragma once
// The interior of cars: the door animators, the exit time, engine and brake clips, taillights.
// Going back to its pool puts the animated parts back in their template pose, so the doors start
// closed on the next use.
#include "core/IInitable.h"
#include "engine/scene/Object.h"
#include "vehicles/VehicleSpecific.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class Renderer;
}  // namespace engine

namespace Game::Vehicle {

class CarSpecific : public VehicleSpecific, public IInitable {
public:
    static constexpr const char* LeftDoorOpenTrigger = "LeftOpen";
    static constexpr const char* RightDoorOpenTrigger = "RightOpen";
    static constexpr const char* EnterInCarAnimatorBool = "EnterInCar";

    engine::Weak<engine::Animator> CarAnimator;
    engine::Weak<engine::Animator> DoorAnim;
    float GetOutAnimationTime = 3.f;
    float PitchOffset = 0.f;
    std::vector<engine::Weak<engine::GameObject>> Taillights;
    std::shared_ptr<engine::AudioClip> GearShiftSound;
    std::vector<std::shared_ptr<engine::AudioClip>> EngineSounds;
    std::shared_ptr<engine::AudioClip> BrakeSound;
    std::vector<engine::Weak<engine::Renderer>> BodyRenderers;

    void Init() override;
    void DeInit() override;

private:
    engine::Weak<engine::GameObject> template_;  // the pool's template, known while in use
};

}  // namespace Game::Vehicle
