#pragma once
// The super kick: a trigger volume in front of the hero notices what stands there; within five
// units, on the ground and with the stamina for it, the kick button shows, and pressing it kicks
// the target away half a second later with damage: people fall, cars roll with their brakes off,
// props fly. A kill by the kick is credited to the kick (or to an ability, through a body part).
#include "combat/Explosion.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace Game::Character {

class Player;
namespace CharacterController {
class AnimationController;
}

class SuperKick : public engine::Behaviour {
public:
    static constexpr const char* SuperKickAxisName = "SuperKick";
    static constexpr float MaxKickDistance = 5.f;
    // A kick is under way (vehicle entry waits meanwhile).
    static inline bool isInKickState = false;

    engine::Weak<engine::GameObject> SuperKickButton;
    float TimeOffsetForAnimation = 0.5f;
    float kickDamage = 100.f;
    float HorizontalPushForce = 700.f;
    float VerticalPushForce = 250.f;
    bool IgnoreMass = true;
    int staminaForKick = 50;
    Effects::ForceMultipliers multipliers{1.5f, 2.f, 1.5f, 5.f, 5.f, 1.5f, 0.3f};
    bool debug = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool KickConditions() const;
    void Reset();
    void EnableButton();
    void KickProcessing();
    void StaminaProcessing(bool spendStamina);
    void GroundCheck();
    void DistanceCheck();
    void StartAnim();
    void Kick();
    void Push(engine::Rigidbody* body, float multiplier);
    // Presses the kick as the button would (the scripted player and checks).
    bool TryKick();

    engine::GameObject* LastTarget() const { return lastTarget.Get(); }
    int Kicks() const { return kicks; }

private:
    Player* CurrentPlayer() const;

    engine::Weak<engine::GameObject> lastTarget;
    engine::Vec3 hitPosition{0.f};
    float distance = 0;
    float currentMultipler = 0;
    float kickTimer = 0;
    bool isAbleToKick = false, isGrounded = false, isEnoughStamina = false, isEnoughClose = false;
    engine::Weak<CharacterController::AnimationController> animationController;
    engine::Weak<Player> player;
    int kicks = 0;
};

}  // namespace Game::Character
