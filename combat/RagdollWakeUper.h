#pragma once
// The get-up of a knocked-down character. It lives on the ragdoll, which lies where the
// character fell; once every bone has come to rest it blends the lying pose into the get-up
// animation on the ragdoll's own skeleton, then hands control back to the character, which
// reappears where the ragdoll stands. A hit during the get-up drops it again; a ragdoll whose
// health runs out ends the character instead.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
class Transform;
}  // namespace engine

namespace Game::Character {
class HitEntity;
class Human;
class Defence;
}  // namespace Game::Character

namespace Game::Factions {
enum class Faction;
}

namespace Game::Enemy {

class HumanoidStatusNPC;
class RagdollStatus;

enum class RagdollState { Animated = 0, Ragdolled = 1, BlendToAnim = 2 };

class RagdollWakeUper : public engine::Behaviour {
public:
    struct BodyPart {
        engine::Transform* Transform = nullptr;
        engine::Vec3 StoredPosition{0.f};
        engine::Quat StoredRotation{1.f, 0.f, 0.f, 0.f};
    };

    static constexpr float getUpTransTime = 0.05f;
    static constexpr float ForceWakeupTime = 10.f;
    static constexpr float PushRigidbodiesRadius = 10.f;
    static constexpr float PushForce = 500.f;
    static constexpr float PeriodicDamage = 10.f;
    static constexpr float ResistTimeout = 3.f;

    float BlendTime = 0.5f;
    // The ground under a body that gets up.
    uint32_t RayLayerMask = 0;
    // The get-up animations, on the bools "GetUpFromBack" and "GetUpFromChest".
    std::shared_ptr<engine::AnimatorController> WakeUpAnimController;
    float WakeUpFromChestAnimLength = 1.4f;
    float WakeUpFromBackAnimationLength = 1.4f;

    RagdollState CurrentState = RagdollState::Ragdolled;

    // The ragdoll stands for `rootObject` (the character, now switched off) from here on, with
    // the character's health, defence and faction.
    void Init(engine::GameObject* rootObject, float maxHp, float currentHp,
              const Game::Character::Defence& newDefence, Game::Factions::Faction newFaction);
    // true: the bones are at rest, the get-up begins (from lying only); false: knocked down
    // again (only while the get-up animation plays).
    void SetRagdollWakeUpStatus(bool wakeUp);
    void OnHealthChange(float amount);
    // The pinned player pushes heavy bodies off, loses health and relaxes its limbs.
    void TryWakeup();
    // Ends the ragdoll: the character dead where the hips lie, or alive where the ragdoll stands.
    // Nothing happens when the character is gone.
    void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly);
    // The character left the game while lying (its body went back to the pool): the ragdoll
    // stands for nobody any more and goes back too.
    void Release();
    // A character's ragdoll in water stays down and floats.
    void Drowning(float waterDepth);
    void SetupRagdollMark(engine::GameObject* objectForAttaching);

    bool IsPlayer() const { return mainHuman_.Get() != nullptr; }
    Game::Character::HitEntity* OriginHitEntity() const { return mainHitEntity_.Get(); }
    engine::GameObject* MainObject() const { return mainObject_.Get(); }
    RagdollStatus* Status() const { return rdStatus_.Get(); }
    engine::Transform* RootTransform() const { return rootTransform_; }
    double KnockdownTime() const { return knockdownTime_; }
    float CurrentReplaceTime() const { return currentReplaceTime_; }
    const std::vector<BodyPart>& BodyParts() const { return bodyParts_; }

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Routine ReplaceOnNpcWithDelay(float time);
    void Blend();
    engine::Transform* Bone(int humanBone) const;

    engine::Weak<engine::Animator> anim_;
    engine::Transform* rootTransform_ = nullptr;
    engine::Weak<engine::GameObject> mainObject_;
    engine::Weak<Game::Character::HitEntity> mainHitEntity_;
    engine::Weak<Game::Character::Human> mainHuman_;
    engine::Weak<HumanoidStatusNPC> humanoidNPC_;
    engine::Weak<RagdollStatus> rdStatus_;
    std::vector<BodyPart> bodyParts_;
    engine::Vec3 rdHipPosition_{0.f}, rdHeadPosition_{0.f}, rdFeetPosition_{0.f};
    float currentReplaceTime_ = 0.f;
    float ragDollDestroyTime_ = 0.f;
    double rdEndTime_ = -100.0;
    double knockdownTime_ = 0.0;
    double resistTime_ = 0.0;
};

}  // namespace Game::Enemy
