/*
 * Carries a ragdoll from lying, through its get-up, to the character taking over again. Init ties
 * the ragdoll to a switched-off character and starts the status's check for rest.
 * SetRagdollWakeUpStatus(true) then freezes the bodies and stores the lying pose, LateUpdate fades
 * that pose into the animation, and a delayed routine calls DeInitRagdoll. CurrentState runs
 * Ragdolled, BlendToAnim, Animated, and a hit in the last of these leads back to Ragdolled.
 * mainObject_ is the shared guard: once it is empty, the state changes, the blend and both ways of
 * ending the ragdoll do nothing.
 */
#include "combat/RagdollWakeUper.h"

#include "combat/HumanoidStatusNPC.h"
#include "combat/RagdollDrowning.h"
#include "combat/RagdollMark.h"
#include "combat/RagdollStatus.h"
#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "player/Human.h"

#include <algorithm>
#include <functional>

namespace Game::Enemy {

using engine::Vec3;
using B = engine::HumanBodyBones;
namespace m = engine::math;

namespace {

constexpr const char* kGetUpFromBack = "GetUpFromBack";
constexpr const char* kGetUpFromChest = "GetUpFromChest";

void ForEachBody(engine::Transform& t, const std::function<void(engine::Rigidbody&)>& fn) {
    for (engine::Rigidbody* rb : t.gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) fn(*rb);
}

// Parents go into the list before their children, and Blend relies on that: it writes world
// rotations, so a parent written after its child would turn the child again. An "Untweakable"
// transform is left out itself, but its children are still visited.
void CollectParts(engine::Transform& t, std::vector<RagdollWakeUper::BodyPart>& out) {
    if (!t.gameObject().CompareTag("Untweakable")) out.push_back({&t, t.Position(), t.Rotation()});
    for (engine::Transform* c : t.Children()) CollectParts(*c, out);
}

// Drops the height, so that two body directions are compared by heading alone.
Vec3 Flat(const Vec3& v) { return {v.x, 0.f, v.z}; }

}  // namespace

void RagdollWakeUper::Awake() {
    if (!rdStatus_) rdStatus_ = GetComponent<RagdollStatus>();
}

// Null without an animator as well as for an unmapped bone, so callers need a fallback for each
// bone they ask for.
engine::Transform* RagdollWakeUper::Bone(int humanBone) const {
    engine::Animator* a = anim_.Get();
    return a ? a->GetBoneTransform(static_cast<B>(humanBone)) : nullptr;
}

// Binds the ragdoll to a new character and resets the state of the previous use. The root has to
// be found first, because the status is given its object and the body parts are collected from it.
// The animator is switched off so that physics alone poses the bones while the body lies.
void RagdollWakeUper::Init(engine::GameObject* rootObject, float maxHp, float currentHp,
                           const Game::Character::Defence& newDefence, Game::Factions::Faction newFaction) {
    engine::Animator* a = GetComponentInParent<engine::Animator>(true);
    anim_ = a;
    if (a) {
        if (WakeUpAnimController) a->SetController(WakeUpAnimController);
        a->SetEnabled(false);
        rootTransform_ = &a->transform();
    } else {
        rootTransform_ = &transform().Root();
    }
    mainObject_ = rootObject;
    mainHitEntity_ = rootObject ? rootObject->GetComponent<Game::Character::HitEntity>() : nullptr;
    mainHuman_ = dynamic_cast<Game::Character::Human*>(mainHitEntity_.Get());
    humanoidNPC_ = dynamic_cast<HumanoidStatusNPC*>(mainHitEntity_.Get());
    // How long a dead body stays comes from the character's own settings. For any other kind of
    // character it is 0, which DeInitRagdoll takes as no timed return to the pool.
    if (Game::Character::Human* human = mainHuman_.Get())
        ragDollDestroyTime_ = human->DestroyTime;
    else if (HumanoidStatusNPC* npc = humanoidNPC_.Get())
        ragDollDestroyTime_ = npc->RagdollDestroyTime;
    else
        ragDollDestroyTime_ = 0.f;
    CurrentState = RagdollState::Ragdolled;
    rdEndTime_ = -100.0;
    if (!rdStatus_) rdStatus_ = GetComponent<RagdollStatus>();
    if (RagdollStatus* status = rdStatus_.Get()) {
        status->Init(maxHp, currentHp, newDefence, &rootTransform_->gameObject(), newFaction);
        status->CheckWakeUpAbility();
    }
    // Both clocks start together. TryWakeup waits for more than 10 s on the first and 3 s on the
    // second, so the first struggle let through also relaxes the limbs.
    knockdownTime_ = engine::Time::Now();
    resistTime_ = knockdownTime_;
    bodyParts_.clear();
    CollectParts(*rootTransform_, bodyParts_);
}

// Each direction is accepted from one state: true from Ragdolled, false from Animated. While the
// state is BlendToAnim both are ignored, so a blend that has begun runs to its end unless the
// ragdoll itself is ended.
void RagdollWakeUper::SetRagdollWakeUpStatus(bool wakeUp) {
    engine::Animator* a = anim_.Get();
    if (!mainObject_.Get() || !rootTransform_) return;
    if (wakeUp) {
        if (CurrentState != RagdollState::Ragdolled) return;
        rdEndTime_ = engine::Time::Now();
        // The animation moves the bones from here on: physics must not pull them back.
        ForEachBody(*rootTransform_, [](engine::Rigidbody& rb) {
            rb.SetVelocity(Vec3{0.f});
            rb.SetAngularVelocity(Vec3{0.f});
            rb.SetIsKinematic(true);
        });
        // The lying pose must be saved before the animator is enabled below, since from then on
        // the bones hold the animated pose.
        for (BodyPart& p : bodyParts_) {
            p.StoredPosition = p.Transform->Position();
            p.StoredRotation = p.Transform->Rotation();
        }
        engine::Transform* hips = Bone(static_cast<int>(B::Hips));
        engine::Transform* head = Bone(static_cast<int>(B::Head));
        engine::Transform* lToes = Bone(static_cast<int>(B::LeftToes));
        engine::Transform* rToes = Bone(static_cast<int>(B::RightToes));
        rdHipPosition_ = hips ? hips->Position() : rootTransform_->Position();
        rdHeadPosition_ = head ? head->Position() : rdHipPosition_;
        // Without both toe bones the hips stand in for the feet; head minus hips still gives Blend
        // a heading to turn the body to.
        rdFeetPosition_ = lToes && rToes ? (lToes->Position() + rToes->Position()) * 0.5f : rdHipPosition_;
        // Hips facing upwards mean the body lies on its back. Without a hips bone the chest
        // variant is used.
        const bool fromBack = hips && hips->Forward().y > 0.f;
        if (a) {
            a->SetBool(fromBack ? kGetUpFromBack : kGetUpFromChest, true);
            a->SetEnabled(true);
        }
        currentReplaceTime_ = fromBack ? WakeUpFromBackAnimationLength : WakeUpFromChestAnimLength;
        CurrentState = RagdollState::BlendToAnim;
        knockdownTime_ = engine::Time::Now();
        return;
    }
    if (CurrentState != RagdollState::Animated) return;
    // Cancels the pending ReplaceOnNpcWithDelay; otherwise it would still fire and hand control
    // back while the body is lying again.
    StopAllRoutines();
    ForEachBody(*rootTransform_, [](engine::Rigidbody& rb) { rb.SetIsKinematic(false); });
    if (a) {
        a->SetBool(kGetUpFromBack, false);
        a->SetBool(kGetUpFromChest, false);
        a->SetEnabled(false);
    }
    CurrentState = RagdollState::Ragdolled;
    if (RagdollStatus* status = rdStatus_.Get()) status->CheckWakeUpAbility();
}

void RagdollWakeUper::LateUpdate() {
    if (CurrentState == RagdollState::BlendToAnim && mainObject_.Get() && rootTransform_) Blend();
}

// For the first 0.05 s the root is placed under the stored pose and that pose is shown at full
// weight. After that the weight falls to 0 over BlendTime and the root stays put. It reads the
// bones' current pose as the animated one, so it has to run after the animator has written them.
void RagdollWakeUper::Blend() {
    const double now = engine::Time::Now();
    engine::Transform* hips = Bone(static_cast<int>(B::Hips));
    if (now <= rdEndTime_ + getUpTransTime) {
        // The animated body is moved under the lying one, onto the ground, facing its way.
        Vec3 root = rootTransform_->Position();
        // Shifts the root by the gap between the stored and the animated hips, so the animated
        // hips come to where the lying ones were.
        if (hips) root += rdHipPosition_ - hips->Position();
        float highest = -1000.f;
        bool found = false;
        // From above the lying hips: the animated hips stand higher than the lying ones, so the
        // shifted root may be under the ground, where a ray would start inside it.
        const Vec3 from{root.x, std::max(root.y, rdHipPosition_.y) + 0.2f, root.z};
        // The highest hit wins, whatever order the hits come in. The ragdoll's own colliders are
        // skipped, or the body would be stood on top of itself.
        for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from, Vec3{0.f, -1.f, 0.f}, 50.f, RayLayerMask,
                                                                         engine::QueryTriggerInteraction::Ignore)) {
            if (!hit.transform || hit.transform->IsChildOf(*rootTransform_)) continue;
            if (hit.point.y > highest) highest = hit.point.y, found = true;
        }
        // No ground under it: it stays at its height rather than dropping out of the world.
        if (found) root.y = highest;
        rootTransform_->SetPosition(root);
        engine::Transform* head = Bone(static_cast<int>(B::Head));
        engine::Transform* lFoot = Bone(static_cast<int>(B::LeftFoot));
        engine::Transform* rFoot = Bone(static_cast<int>(B::RightFoot));
        if (head && lFoot && rFoot) {
            const Vec3 animated = Flat(head->Position() - (lFoot->Position() + rFoot->Position()) * 0.5f);
            const Vec3 stored = Flat(rdHeadPosition_ - rdFeetPosition_);
            // A flat direction shorter than 0.01 has no usable heading, as with a body whose head
            // is right above its feet. The root then keeps its rotation.
            if (m::SqrMagnitude(animated) > 1e-4f && m::SqrMagnitude(stored) > 1e-4f)
                rootTransform_->SetRotation(m::FromToRotation(animated, stored) * rootTransform_->Rotation());
        }
    }
    // With BlendTime 0.5, the weight is 1 up to 0.05 s after the get-up began, 0.5 at 0.3 s and 0
    // from 0.55 s on.
    const float w = m::Clamp01(1.f - static_cast<float>(now - rdEndTime_ - getUpTransTime) / BlendTime);
    for (BodyPart& p : bodyParts_) {
        // The root was placed above and must not be pulled back to its stored rotation. Of the
        // bones, the hips alone also get a position; the others follow from their parents'
        // rotations.
        if (p.Transform == rootTransform_) continue;
        if (p.Transform == hips) p.Transform->SetPosition(m::Lerp(p.Transform->Position(), p.StoredPosition, w));
        p.Transform->SetRotation(m::Slerp(p.Transform->Rotation(), p.StoredRotation, w));
    }
    if (w > 0.f) return;
    // Only the turn about the vertical is kept, so the character, which takes over this rotation,
    // stands upright.
    const Vec3 e = m::EulerAngles(rootTransform_->Rotation());
    rootTransform_->SetRotation(m::Euler(0.f, e.y, 0.f));
    if (engine::Animator* a = anim_.Get()) {
        a->SetBool(kGetUpFromBack, false);
        a->SetBool(kGetUpFromChest, false);
    }
    CurrentState = RagdollState::Animated;
    // The wait starts when the blend is over, not when the get-up began: with the default lengths,
    // control returns about 0.55 + 1.4 = 1.95 s after the start. The animator stays enabled
    // meanwhile, and a hit in this time can still cancel the routine.
    StartRoutine(ReplaceOnNpcWithDelay(currentReplaceTime_));
}

engine::Routine RagdollWakeUper::ReplaceOnNpcWithDelay(float time) {
    co_await engine::WaitSeconds(time);
    // The character is alive, so the death flag passed here has no effect: it is read for a dead
    // one only.
    DeInitRagdoll(false, true, false);
}

// `amount` is the loss, hence the minus sign. The player's body takes it on its own health and its
// get-up goes on; for others the hit knocks the ragdoll down again if it was in the Animated
// state.
void RagdollWakeUper::OnHealthChange(float amount) {
    if (Game::Character::Human* human = mainHuman_.Get()) {
        if (human->IsPlayerBody()) {
            human->Health.Change(-amount);
            return;
        }
    }
    SetRagdollWakeUpStatus(false);
}

// IsPlayer holds for any Human, not just for the player's body. The 10 s count from the knockdown,
// or from the last get-up if one has begun since.
void RagdollWakeUper::TryWakeup() {
    if (!IsPlayer() || engine::Time::Now() - knockdownTime_ <= ForceWakeupTime) return;
    const Vec3 at = transform().Position();
    const int bigDynamic = engine::Layers::NameToLayer("BigDynamic");
    // A negative index means there is no such layer, and shifting by it would be undefined.
    if (bigDynamic >= 0)
        for (engine::Collider* c : engine::Physics::OverlapSphere(at, PushRigidbodiesRadius, 1u << bigDynamic,
                                                                 engine::QueryTriggerInteraction::Ignore))
            if (auto* rb = c->GetComponentInParent<engine::Rigidbody>())
                rb->AddExplosionForce(PushForce, at, PushRigidbodiesRadius);
    if (RagdollStatus* status = rdStatus_.Get())
        status->OnHit(Game::Character::DamageType::Instant, nullptr, PeriodicDamage, at, Vec3{0.f}, 0.f);
    if (engine::Time::Now() - resistTime_ > ResistTimeout) {
        // Turns each limb that has a body halfway to its unrotated local pose, which loosens a
        // twisted ragdoll step by step.
        for (BodyPart& p : bodyParts_)
            if (p.Transform->gameObject().GetComponent<engine::Rigidbody>())
                p.Transform->SetLocalRotation(m::Slerp(p.Transform->LocalRotation(), engine::Quat{1.f, 0.f, 0.f, 0.f}, 0.5f));
        resistTime_ = engine::Time::Now();
    }
}

// Moves the character to the body first, then settles its fate. A dead or instantly ended one is
// put at the hips, which may have drifted away from the root; one that got up is put at the root,
// which Blend has set on the ground.
void RagdollWakeUper::DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly) {
    engine::GameObject* main = mainObject_.Get();
    if (!main || !rootTransform_) return;
    // Forgotten first: the death handling below comes back here and must find nothing to end.
    mainObject_.Reset();
    StopAllRoutines();
    engine::Transform* hips = Bone(static_cast<int>(B::Hips));
    const Vec3 at = (mainObjectDead || instantly) && hips ? hips->Position() : rootTransform_->Position();
    main->transform().SetPositionAndRotation(at, rootTransform_->Rotation());
    if (auto* body = main->GetComponent<engine::Rigidbody>()) {
        body->SetPosition(at);
        body->SetRotation(rootTransform_->Rotation());
        body->SetVelocity(Vec3{0.f});
    }
    if (engine::Animator* a = anim_.Get()) {
        a->SetBool(kGetUpFromBack, false);
        a->SetBool(kGetUpFromChest, false);
        a->SetEnabled(false);
    }
    RagdollStatus* status = rdStatus_.Get();
    // Read before the status is shut down, because a living character gets this value back below.
    const float health = status ? status->Health.Current : 0.f;
    if (status) status->DeInit();
    Game::Character::HitEntity* entity = mainHitEntity_.Get();
    engine::GameObject* ragdoll = &rootTransform_->gameObject();
    PoolManager* pool = PoolManager::FindInstance();
    if (mainObjectDead) {
        // A dead body falls loose again, wherever its get-up had got to.
        ForEachBody(*rootTransform_, [](engine::Rigidbody& rb) { rb.SetIsKinematic(false); });
        CurrentState = RagdollState::Ragdolled;
        if (callOnDieEvent && entity) entity->OnDieEventCaller();
        // A Human's dead body gets no timed return here, and neither does one whose destroy time
        // is 0.
        if (ragDollDestroyTime_ > 0.f && !IsPlayer() && pool) pool->ReturnToPoolWithDelay(ragdoll, ragDollDestroyTime_);
    } else {
        // The health is handed over before the character is switched on, so it does not start with
        // the value from before its fall.
        if (entity) entity->Health.Current = health;
        if (Game::Character::Human* human = mainHuman_.Get()) human->ClearCurrentRagdoll();
        else if (pool) pool->ReturnToPool(ragdoll);
        main->SetActive(true);
    }
    SetupRagdollMark(transform().Parent() ? &transform().Parent()->gameObject() : &gameObject());
    // This component's own object may be a pooled one too; it goes back only if the pool counts it
    // as in use.
    if (pool && pool->IsInUse(&gameObject())) pool->ReturnToPool(&gameObject());
}

// Ends the ragdoll without touching the character: no move, no health handed back, no death event.
// mainObject_ is emptied first, so a second call returns at once.
void RagdollWakeUper::Release() {
    if (!mainObject_.Get() || !rootTransform_) return;
    mainObject_.Reset();
    StopAllRoutines();
    if (RagdollStatus* status = rdStatus_.Get()) status->DeInit();
    if (engine::Animator* a = anim_.Get()) a->SetEnabled(false);
    CurrentState = RagdollState::Ragdolled;
    if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(&rootTransform_->gameObject());
}

// Applies to humanoid NPCs only. Repeated calls reuse the one RagdollDrowning on the hips and just
// set it up again with the new depth.
void RagdollWakeUper::Drowning(float waterDepth) {
    if (!humanoidNPC_.Get()) return;
    SetRagdollWakeUpStatus(false);
    engine::Transform* hips = Bone(static_cast<int>(B::Hips));
    if (!hips) return;
    auto* drowning = hips->gameObject().GetComponent<RagdollDrowning>();
    if (!drowning) {
        drowning = hips->gameObject().AddComponent<RagdollDrowning>();
        // The component is removed before the ragdoll returns to the pool, so the next character
        // to use the body does not start out drowning. The weak pointer covers the case that it is
        // already gone.
        if (PoolManager* pool = PoolManager::FindInstance())
            pool->AddBeforeReturnEvent(&rootTransform_->gameObject(),
                                       {this, "RagdollDrowning", [drowning = engine::Weak<RagdollDrowning>(drowning)](
                                                                     engine::GameObject*) {
                                            if (RagdollDrowning* d = drowning.Get()) engine::Destroy(d);
                                        }});
    }
    drowning->Init(hips, waterDepth);
}

// Can be called repeatedly: an object that already carries a mark gets no second one.
void RagdollWakeUper::SetupRagdollMark(engine::GameObject* objectForAttaching) {
    if (objectForAttaching && !objectForAttaching->GetComponent<RagdollMark>())
        objectForAttaching->AddComponent<RagdollMark>();
}

}  // namespace Game::Enemy
