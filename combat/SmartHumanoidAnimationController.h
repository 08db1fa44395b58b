#pragma once
// The animation driver of a fighting character: each frame the combat behaviour hands it a
// movement record; it passes that on to the body's locomotion controller (the same one the hero
// and the pedestrians run), which turns it into turning, ground contact, friction, root-motion
// speed and the animator's walk, aim and attack parameters. On top it keeps what only a fighter
// needs: the look target, the pulled-out-of-a-vehicle animation that holds the body still, and
// the smash blast.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/AttackState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine
namespace Game::Character {
class HitEntity;
namespace CharacterController {
class AnimationController;
}
}  // namespace Game::Character

namespace Game::Enemy {

class BaseNPC;

class SmartHumanoidAnimationController : public engine::Behaviour {
public:
    // The movement record, filled by the behaviour every frame.
    struct Input {
        engine::Vec3 CamMove{0.f};   // world: move direction times speed
        engine::Vec3 InputMove{0.f};  // x the sideways amount, y the eased forward speed
        engine::Vec3 LookPos{0.f};
        bool SmoothAimRotation = false;
        bool AimTurn = false;
        Game::Character::AttackState AttackState;
        // The time the record stands for; 0 is the frame's own step.
        float StepTime = 0.f;
    };

    // Layers the body stands on and the behaviour's view is blocked by; the locomotion
    // controller's ground layers when left 0.
    uint32_t GroundLayerMask = 0;
    // Template of the blast of a smash attack (carries an Explosion), or empty.
    std::string SmashPrefab;
    // Where the blast goes, ahead of the body.
    float SmashDistance = 1.5f;

    void Init(BaseNPC* controlledNPC);
    void DeInit();
    void Move(const Input& newInput);
    // True while the animator's "ForceGet" is set (a driver pulled out of a vehicle).
    bool CantMove() const;
    void Smash(Game::Character::HitEntity* owner, const std::vector<engine::GameObject*>& ignored);
    void StartInCar(int vehicleType, bool force, bool driverDead);
    void SetLookTarget(engine::GameObject* target);

    const Input& LastInput() const { return input_; }
    Game::Character::CharacterController::AnimationController* Locomotion() const { return locomotion_.Get(); }
    engine::Animator* BodyAnimator() const { return animator_.Get(); }

private:
    Input input_;
    engine::Weak<BaseNPC> npc_;
    engine::Weak<Game::Character::CharacterController::AnimationController> locomotion_;
    engine::Weak<engine::Animator> animator_;
    uint32_t ownMask_ = 0;
};

}  // namespace Game::Enemy
