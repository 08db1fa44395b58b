/*
 * Turns a target noticed by the trigger callbacks into a delayed kick. Fixed steps refresh the
 * ground and distance flags and run down the lockout; each frame shows or hides the button from
 * those flags and reads the input. An accepted press starts the animation and schedules Kick,
 * which looks at the target afresh, picks a branch by the components it finds, and in most
 * branches hands a body to Push. The weak lastTarget links these stages, while the static
 * isInKickState is one flag shared by all instances.
 */
#include "player/SuperKick.h"

#include "combat/BaseNPC.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/RagdollDamageReciever.h"
#include "combat/RagdollWakeUper.h"
#include "combat/SmartHumanoidController.h"
#include "combat/WeaponNameList.h"
#include "core/PseudoDynamicObject.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "hud/PointSoundManager.h"
#include "player/AbilityVehicleHit.h"
#include "player/AnimationController.h"
#include "player/Human.h"
#include "player/Player.h"
#include "vehicles/DrivableVehicle.h"

namespace Game::Character {

using engine::Vec3;
namespace m = engine::math;
using GlobalComponent::TypeOfSound;

namespace {
constexpr float kKickLockout = 3.f;
// Replaces kickDamage for a ragdoll part that has a damage receiver: ten times the default 100.
constexpr float kKillingBlowToRagdoll = 1000.f;

void Sound(const Vec3& at, TypeOfSound type) {
    if (auto* sounds = GlobalComponent::PointSoundManager::Instance()) sounds->PlaySoundAtPoint(at, type);
}

// Something the kick can act on: a damageable, a body, or a street prop.
bool Kickable(const engine::Collider& c) {
    // A damageable may sit on a parent, but a prop must be on the collider's own object, which is
    // also where Kick looks for it.
    const engine::GameObject& go = c.gameObject();
    return c.AttachedRigidbody() || go.GetComponentInParent<HitEntity>() || go.GetComponent<PseudoDynamicObject>();
}

// The first body named as hips among the object and its parents.
engine::Rigidbody* HipsOf(engine::GameObject& go) {
    // The walk starts at the object itself. A matching name without a rigidbody does not end it,
    // so a parent further up can still answer.
    for (engine::Transform* t = &go.transform(); t; t = t->Parent()) {
        const std::string& n = t->gameObject().Name();
        if (n == "hips" || n == "mixamorig:Hips")
            if (auto* rb = t->gameObject().GetComponent<engine::Rigidbody>()) return rb;
    }
    return nullptr;
}

// A ragdoll's hips, or its first body.
engine::Rigidbody* RagdollBody(engine::GameObject* ragdoll) {
    if (!ragdoll) return nullptr;
    // This is a path from the ragdoll's root; a skeleton laid out otherwise falls through to the
    // first body among the children.
    if (engine::Transform* hips = ragdoll->transform().Find("metarig/mixamorig:Hips"))
        if (auto* rb = hips->gameObject().GetComponent<engine::Rigidbody>()) return rb;
    return ragdoll->GetComponentInChildren<engine::Rigidbody>();
}

// The kicked character turns on the hero.
void Provoke(Enemy::HumanoidStatusNPC& status, HitEntity* hero) {
    Enemy::BaseNPC* npc = status.BaseNPC.Get();
    if (!npc || status.Dead) return;
    // The cast gives null when the change yields another kind of controller, and then no target is
    // set.
    if (auto* smart = dynamic_cast<Enemy::SmartHumanoidController*>(
            npc->ChangeController(Enemy::BaseNPC::NPCControllerType::Smart))) {
        smart->AddTarget(hero);
        smart->InitBackToDummyLogic();
    }
}
}  // namespace

Player* SuperKick::CurrentPlayer() const {
    if (Player* p = player.Get()) return p;
    return Player::Current();
}

void SuperKick::Start() {
    animationController = GetComponentInParent<CharacterController::AnimationController>();
    player = GetComponentInParent<Player>();
    if (!player) player = Player::Current();
    Reset();
}

void SuperKick::Reset() {
    // The lockout timer and the last target are left alone, so a reset does not shorten the wait
    // between kicks.
    isAbleToKick = false;
    isInKickState = false;
    if (engine::GameObject* b = SuperKickButton.Get()) b->SetActive(false);
}

void SuperKick::OnTriggerStay(engine::Collider& other) {
    // The first target noticed is held: others are ignored until OnTriggerExit, DistanceCheck or
    // Reset clears the flag.
    if (isAbleToKick || !Kickable(other)) return;
    // Never the hero's own parts.
    if (Player* p = CurrentPlayer())
        for (engine::Transform* t = &other.transform(); t; t = t->Parent())
            if (t == &p->transform()) return;
    isAbleToKick = true;
    lastTarget = &other.gameObject();
    hitPosition = other.transform().Position();
}

void SuperKick::OnTriggerExit(engine::Collider& other) {
    // Only the held target's exit counts, not that of a neighbour. lastTarget stays set, so a Kick
    // already scheduled can still find it.
    if (&other.gameObject() != lastTarget.Get()) return;
    isAbleToKick = false;
    isInKickState = false;
}

void SuperKick::GroundCheck() {
    const auto* c = animationController.Get();
    const Player* p = CurrentPlayer();
    // Without an animation controller the hero counts as off the ground, and no kick is possible.
    isGrounded = c && c->OnGround() && !(p && p->IsSwiming);
}

void SuperKick::DistanceCheck() {
    engine::GameObject* target = lastTarget.Get();
    const Player* p = CurrentPlayer();
    if (!target || !p) return;
    // Measured between the two objects' origins, not their surfaces. Exactly 5 units still passes;
    // 5.1 drops the target.
    distance = m::Distance(target->transform().Position(), p->transform().Position());
    isEnoughClose = distance <= MaxKickDistance;
    // Dropping the target here lets OnTriggerStay pick another. If it happens between the press
    // and the blow, Kick finds nothing and just ends.
    if (!isEnoughClose || !target->ActiveInHierarchy()) {
        lastTarget.Reset();
        isAbleToKick = false;
    }
}

void SuperKick::FixedUpdate() {
    GroundCheck();
    DistanceCheck();
    // The timer runs on below zero, as only its sign matters. KickConditions wants it strictly
    // negative, so the initial 0 passes only after a fixed step.
    kickTimer -= static_cast<float>(engine::Time::DeltaTime());
}

void SuperKick::Update() {
    // The button is judged with the stamina flag left by the previous frame, since the refresh
    // comes last; TryKick refreshes the flag itself before deciding.
    EnableButton();
    KickProcessing();
    StaminaProcessing(false);
}

bool SuperKick::KickConditions() const {
    const Player* p = CurrentPlayer();
    return isAbleToKick && isGrounded && isEnoughStamina && isEnoughClose && p && !p->MoveToCar &&
           p->IsActiveAndEnabled() && kickTimer < 0;
}

void SuperKick::EnableButton() {
    if (engine::GameObject* b = SuperKickButton.Get()) {
        const bool show = KickConditions();
        if (b->ActiveSelf() != show) b->SetActive(show);
    }
}

void SuperKick::StaminaProcessing(bool spendStamina) {
    Player* p = CurrentPlayer();
    if (!p) return;
    // The flag is taken before any spending, so it can stay true after a kick until the next call.
    // At a cost of 50, a stamina of 50 is enough and 49 spends nothing.
    isEnoughStamina = p->stats.stamina.Current >= static_cast<float>(staminaForKick);
    if (isEnoughStamina && spendStamina) p->stats.stamina.SetAmount(-static_cast<float>(staminaForKick));
}

void SuperKick::KickProcessing() {
    if (engine::Input::GetButtonDown(SuperKickAxisName)) TryKick();
}

bool SuperKick::TryKick() {
    StaminaProcessing(false);
    if (!KickConditions()) return false;
    // Set at the press rather than at the blow, so a second press during the wind-up is refused.
    kickTimer = kKickLockout;
    isInKickState = true;
    StartAnim();
    Invoke("Kick", TimeOffsetForAnimation, [this] { Kick(); });
    // Stamina is paid now, so a kick whose target vanishes before the blow still costs it.
    StaminaProcessing(true);
    ++kicks;
    return true;
}

void SuperKick::StartAnim() {
    if (auto* c = animationController.Get())
        if (engine::Animator* a = c->MainAnimator.Get()) a->SetTrigger("DoAbility");
}

void SuperKick::Push(engine::Rigidbody* body, float multiplier) {
    // Cleared before the null check, so a branch that found no body still ends the kick state.
    isInKickState = false;
    const Player* p = CurrentPlayer();
    if (!body || !p) return;
    const Vec3 facing = p->transform().Forward();
    // With IgnoreMass the force grows with the mass, so light and heavy bodies gain the same
    // speed. At multiplier 1, a mass of 2 gets 1400 forward and 500 up, which is again 700 and 250
    // per unit of mass.
    const Vec3 force = (facing * HorizontalPushForce + Vec3{0.f, 1.f, 0.f} * VerticalPushForce) *
                       (IgnoreMass ? body->Mass() : 1.f) * multiplier;
    body->AddForceAtPosition(force, transform().Position() + Vec3{0.f, 1.f, 0.f});
    body->AddTorque(Vec3{0.f, -1.f, 0.f});
}

void SuperKick::Kick() {
    engine::GameObject* target = lastTarget.Get();
    Player* p = CurrentPlayer();
    // The target was chosen before the animation delay and may since have been destroyed, dropped
    // or switched off.
    if (!target || !target->ActiveInHierarchy() || !p) {
        isInKickState = false;
        return;
    }
    hitPosition = target->transform().Position();
    const Vec3 facing = p->transform().Forward();
    // The credit is written before the damage is dealt, so it is already in place when OnHit runs.
    // Only an entity on the target object itself is handled here.
    if (auto* entity = target->GetComponent<HitEntity>(); entity && entity->DeadByDamage(kickDamage))
        entity->KilledByAbillity = static_cast<int>(Shop::WeaponNameList::SuperKick);

    // A person: down as a ragdoll, hit and sent flying.
    if (auto* human = target->GetComponent<Human>()) {
        currentMultipler = multipliers.human;
        const bool kills = human->DeadByDamage(kickDamage);
        human->ReplaceOnRagdoll(!kills, false);
        human->OnHit(DamageType::MeleeHit, p, kickDamage, hitPosition, facing, 0.f);
        // Looked up after ReplaceOnRagdoll, so that the push reaches the ragdoll; the main
        // rigidbody serves when there is none.
        engine::Rigidbody* rb = RagdollBody(human->CurrentRagdoll());
        Push(rb ? rb : human->MainRigidbody(), currentMultipler);
        Sound(transform().Position(), TypeOfSound::KickHumen);
        return;
    }
    // A character, kicked on itself or through one of its parts.
    if (auto* status = target->GetComponentInParent<Enemy::HumanoidStatusNPC>()) {
        // Comes before OnHit because Provoke does nothing for a character already dead.
        Provoke(*status, p);
        currentMultipler = multipliers.human;
        // A status on the target itself was credited above; this covers one found on a parent.
        const bool throughPart = &status->gameObject() != target;
        if (throughPart && status->DeadByDamage(kickDamage))
            status->KilledByAbillity = static_cast<int>(Shop::WeaponNameList::Ability);
        engine::Rigidbody* hips = nullptr;
        if (status->Ragdollable) {
            // Passes the health that would remain: 80 against a kick of 100 gives -20.
            status->ReplaceOnRagdoll(status->Health.Current - kickDamage);
            if (engine::Transform* t = status->GetRagdollHips()) hips = t->gameObject().GetComponent<engine::Rigidbody>();
        }
        status->OnHit(DamageType::MeleeHit, p, kickDamage, hitPosition, facing, 0.f);
        if (!hips) hips = RagdollBody(status->CurrentRagdoll());
        Push(hips ? hips : status->GetComponent<engine::Rigidbody>(), currentMultipler);
        Sound(transform().Position(), TypeOfSound::KickHumen);
        return;
    }
    // A loose body of its own: a ragdoll part takes the blow at its hips.
    if (auto* own = target->GetComponent<engine::Rigidbody>()) {
        // This path never reaches Push, so it clears the kick state itself.
        if (auto* receiver = target->GetComponent<Enemy::RagdollDamageReciever>()) {
            if (engine::Transform* root = receiver->rootParent)
                if (auto* wake = root->gameObject().GetComponent<Enemy::RagdollWakeUper>();
                    wake && wake->CurrentState != Enemy::RagdollState::Ragdolled)
                    wake->SetRagdollWakeUpStatus(false);
            receiver->OnHit(DamageType::MeleeHit, p, kKillingBlowToRagdoll, hitPosition, facing, 0.f);
            Sound(transform().Position(), TypeOfSound::KickHumen);
            isInKickState = false;
            return;
        }
        engine::Rigidbody* hips = HipsOf(*target);
        if (hips) Sound(transform().Position(), TypeOfSound::KickHumen);
        currentMultipler = multipliers.ragdoll;
        Push(hips ? hips : own, currentMultipler);
        return;
    }
    // A vehicle: cars roll away with their brakes off, riders come off their motorcycles.
    if (auto* body = target->GetComponentInParent<engine::Rigidbody>()) {
        // Stays in force when the body found above the target belongs to no vehicle.
        currentMultipler = multipliers.none;
        if (auto* vehicle = target->GetComponentInParent<Vehicle::DrivableVehicle>()) {
            const Vehicle::VehicleType type = vehicle->GetVehicleType();
            currentMultipler = type == Vehicle::VehicleType::Motorbike ? multipliers.motorcycle : multipliers.car;
            KnockVehicle(*vehicle, p);
        }
        Sound(transform().Position(), TypeOfSound::KickCar);
        Push(body, currentMultipler);
        return;
    }
    // A street prop.
    if (auto* prop = target->GetComponent<PseudoDynamicObject>()) {
        // Zero vectors go in because the motion comes from Push, and Body is asked for only after
        // the switch to dynamic.
        prop->ReplaceOnDynamic(Vec3{0.f}, Vec3{0.f});
        Sound(transform().Position(), TypeOfSound::KickObj);
        currentMultipler = multipliers.PDO;
        Push(prop->Body(), currentMultipler);
        return;
    }
    // No branch matched, so Push was not there to clear the state.
    isInKickState = false;
}

}  // namespace Game::Character
