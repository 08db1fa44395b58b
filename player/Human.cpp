/*
 * Runs a humanoid body through knock-downs, death, water, footsteps and attacks. Hard impacts,
 * high horizontal speed and death can lead to ReplaceOnRagdoll, which poses a ragdoll from the
 * model, passes on the body's velocity and switches the body off; WakeUpFromRagdoll reverses this
 * after a delay if the body may get up. These steps share currentRagdoll, which
 * ClearCurrentRagdoll releases together with the pending get-up. A hit can run OnDie before OnHit
 * returns, so code that follows a hit has to check Dead.
 */
#include "player/Human.h"

#include "combat/EntityManager.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "missions/PickUpManager.h"
#include "player/AnimationController.h"
#include "player/SurfaceSensor.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>
#include <cmath>

namespace Game::Character {

using engine::Vec3;
namespace m = engine::math;

namespace {
constexpr const char* kMetarig = "metarig";
constexpr const char* kHipsPath = "metarig/mixamorig:Hips";
constexpr const char* kHipsName = "mixamorig:Hips";

// Every rigid body of a hierarchy.
void ForEachBody(engine::Transform& t, const std::function<void(engine::Rigidbody&)>& fn) {
    if (auto* rb = t.gameObject().GetComponent<engine::Rigidbody>()) fn(*rb);
    for (engine::Transform* c : t.Children()) ForEachBody(*c, fn);
}
}  // namespace

Human::Human() = default;

void Human::Awake() {
    HitEntity::Awake();
    // VelocityCheck relies on this object's DeltaTime for its elapsed time, and FixedUpdate drives
    // it.
    slowUpdateProc.emplace([this] { VelocityCheck(); }, 1.f);
    lastPosition = transform().Position();
    // The layer numbers are static, so a body that finds them by name spares the later ones the
    // lookup; a negative value means not found yet.
    if (chatacterLayerNumber < 0) chatacterLayerNumber = engine::Layers::NameToLayer("Character");
    if (bigDynamicLayerNumber < 0) bigDynamicLayerNumber = engine::Layers::NameToLayer("BigDynamic");
}

void Human::OnEnable() {
    // Starting from the current position with a full grace timer keeps a move made while the body
    // was inactive, such as a get-up or a respawn, from being read as running speed.
    lastPosition = transform().Position();
    checkSpeedTimer = CheckSpeedTime;
    if (!animController.Get()) animController = GetComponent<CharacterController::AnimationController>();
}

void Human::Initialization(bool setUpHealth) {
    HitEntity::Initialization(setUpHealth);
    if (!rootModel.Get()) {
        // The model is the last animator among the children that is not the body's own; a body
        // that animates itself is its own model.
        engine::Animator* model = nullptr;
        for (auto* a : gameObject().GetComponentsInChildren<engine::Animator>(true))
            if (&a->gameObject() != &gameObject()) model = a;
        rootModel = model ? &model->gameObject() : &gameObject();
    }
    InitializationWithoutHPAndAnimator();
    if (!AudioSource.Get()) {
        auto* src = GetComponent<engine::AudioSource>();
        AudioSource = src ? src : gameObject().AddComponent<engine::AudioSource>();
    }
}

// Looks the controllers up again without touching health or rootModel, so it can be called on its
// own.
void Human::InitializationWithoutHPAndAnimator() {
    animController = GetComponent<CharacterController::AnimationController>();
    weaponController = GetComponentInChildren<Weapons::WeaponController>();
}

// Makes the body alive again without repeating the component lookups of Initialization. DiedEvent
// is emptied, so subscribers have to be added after this call.
void Human::Init() {
    Health.Setup();
    DiedEvent.Clear();
    Dead = false;
    Extras::EntityManager::Instance()->Register(this);
}

void Human::DeInit() { ClearCurrentRagdoll(); }

engine::Rigidbody* Human::MainRigidbody() {
    // Kept as a plain pointer after the first successful lookup, so it relies on the rigid body
    // staying on this object.
    if (!mainRigidbody) mainRigidbody = GetComponent<engine::Rigidbody>();
    return mainRigidbody;
}

void Human::Drowning(float, float drowningDamageMult) {
    if (Dead) return;
    // DeltaTime turns DamagePerDrow into a rate per second: 10 with a multiplier of 1 and a step
    // of 0.02 s gives 0.2 per call. Water defence still applies, and the null owner means no alarm
    // is raised.
    OnHit(DamageType::Water, nullptr, DamagePerDrow * drowningDamageMult * static_cast<float>(engine::Time::DeltaTime()),
          transform().Position(), Vec3{0.f}, 0.f);
}

void Human::FixedUpdate() {
    if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
    auto* c = animController.Get();
    // Without a sensor the last value stays. CollisionDamage, Footsteps and OnDieSpecific all read
    // this flag.
    if (c && c->SurfaceSensor.Get()) IsInWater = c->SurfaceSensor.Get()->InWater();
    if (DestroyRagdollTime > 0 && engine::Time::Now() >= DestroyRagdollTime) {
        ClearCurrentRagdoll();
        DestroyRagdollTime = 0;
    }
}

void Human::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
                  float defenceReduction) {
    // The base may already have run OnDie and switched the body off, so the alarm below can come
    // from a body that this hit has just killed.
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    if (owner) Extras::EntityManager::Instance()->OverallAlarm(owner, this, transform().Position(), AlarmShoutRange);
}

void Human::OnDie(DamageType damageType) {
    // The base marks the body dead and notifies listeners first. Loot is placed from the body's
    // transform before OnDieSpecific swaps in the ragdoll.
    HitEntity::OnDie(damageType);
    // Pooled bodies are returned by their pool, which owns their tear-down.
    DropPickup();
    OnDieSpecific();
}

void Human::OnDieSpecific() {
    // A body that dies while knocked down keeps the ragdoll it has, and WakeUpFromRagdoll will not
    // raise it because Dead is set.
    if (!currentRagdoll.Get()) ReplaceOnRagdoll(false, IsInWater);
}

// ---------------------------------------------------------------------------------------------
// Collisions and speed

CollisionRecord CollisionRecord::From(const engine::Collision& collision) {
    // Only the first contact is used. With no contacts the normal stays zero, and CollisionImpact
    // then yields 0.
    CollisionRecord rec;
    rec.relativeVelocity = collision.relativeVelocity;
    if (!collision.contacts.empty()) {
        rec.normal = collision.contacts.front().normal;
        rec.point = collision.contacts.front().point;
    }
    rec.otherLayer = collision.gameObject ? collision.gameObject->Layer() : 0;
    if (collision.collider)
        if (auto* status = collision.collider->GetComponentInParent<Game::Vehicle::VehicleStatus>())
            rec.vehicleDriver = status->GetVehicleDriver();
    return rec;
}

float CollisionImpact(const CollisionRecord& c, const Vec3& forward, bool bigDynamicCounts) {
    // The factors multiply: 4 along the normal is 12 against a big dynamic body and 24 if that
    // also strikes from behind. At the default threshold of 10, the plain 4 does nothing.
    float value = m::Dot(c.relativeVelocity, c.normal);
    if (bigDynamicCounts && c.otherLayer == engine::PhysicsLayer::BigDynamic)
        value *= Human::OnBigDynamicCollisionForceCounter;
    // The length check keeps a zero vector out of Normalized. A dot above 0.2 accepts angles up to
    // about 78 degrees between the facing and the relative velocity, so a slanted blow from behind
    // counts too.
    if (m::SqrMagnitude(c.relativeVelocity) > 0 && m::Dot(forward, m::Normalized(c.relativeVelocity)) > 0.2f)
        value *= Human::OnBackCollisionRelativeForceCouter;
    return value;
}

void Human::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.contacts.empty()) return;
    CollisionDamage(CollisionRecord::From(collision));
}

float Human::CollisionDamage(const CollisionRecord& c) {
    // CanWakeUp gates the damage as well as the fall, because both follow from this method.
    if (!CanWakeUp || IsInWater) return 0.f;
    const float value = CollisionImpact(c, transform().Forward(), !IsPlayerBody());
    // The threshold is compared after the multipliers, so a slow vehicle can knock down where a
    // slow wall contact would not.
    if (std::fabs(value) < OnCollisionKnockingTreshold) return 0.f;
    // The impact's size hurts: a value signed the other way must not heal.
    const float damage = std::fabs(value);
    // The contact normal serves as the hit vector, and the vehicle's driver, if there is one, is
    // credited as owner. The value returned below is the one before defence.
    OnHit(DamageType::Collision, c.vehicleDriver, damage, c.point, m::Normalized(c.normal), 0.f);
    OnCollisionSpecific();
    return damage;
}

void Human::OnCollisionSpecific() {
    // CollisionDamage calls this after OnHit, so the blow may have been fatal; the Dead check
    // keeps a corpse from getting a ragdoll that is due to stand up.
    if (!Dead && !RDCollInvul()) ReplaceOnRagdoll(true, false);
}

void Human::VelocityCheck() {
    const Vec3 pos = transform().Position();
    const float elapsed = slowUpdateProc ? slowUpdateProc->DeltaTime() : 1.f;
    // Height is left out, so a long fall does not count as speed here.
    const Vec3 d{pos.x - lastPosition.x, 0.f, pos.z - lastPosition.z};
    // Updated before the grace check, so the first real measurement covers one interval and not
    // the whole grace period.
    lastPosition = pos;
    // With intervals of 1 s, the 2 s grace skips two checks and the third one measures.
    if (checkSpeedTimer > 0) {
        checkSpeedTimer -= elapsed;
        return;
    }
    // Covering 25 units in 1 s gives 25, above the limit of 22, and knocks the body down; 20 units
    // does not.
    const float speed = elapsed > 0 ? m::Magnitude(d) / elapsed : 0.f;
    if (speed > MinVelocityToFall && !RDCollInvul()) ReplaceOnRagdoll(true, false);
}

// ---------------------------------------------------------------------------------------------
// Ragdoll

engine::Transform* Human::GetHips() {
    // Looked up on first use and again if the stored bone has gone. Without a rootModel the body
    // itself is searched.
    if (!hips.Get())
        if (engine::GameObject* model = rootModel.Get() ? rootModel.Get() : &gameObject())
            if (engine::Transform* t = model->transform().Find(kHipsPath)) hips = &t->gameObject();
    return hips.Get() ? &hips.Get()->transform() : nullptr;
}

engine::Transform* Human::GetMetarig() {
    if (!metarig.Get())
        if (engine::GameObject* model = rootModel.Get() ? rootModel.Get() : &gameObject())
            if (engine::Transform* t = model->transform().Find(kMetarig)) metarig = &t->gameObject();
    return metarig.Get() ? &metarig.Get()->transform() : nullptr;
}

engine::Transform* Human::GetRagdollHips() const {
    engine::GameObject* r = currentRagdoll.Get();
    if (!r) return nullptr;
    // The hips may sit directly under the ragdoll's root or below its metarig, so both places are
    // tried.
    if (engine::Transform* t = r->transform().Find(kHipsName)) return t;
    return r->transform().Find(kHipsPath);
}

void Human::CopyTransformRecurse(const engine::Transform& source, engine::Transform& target, int layer) {
    // World poses are written from parent to child. The other order would let each parent move
    // bones that were already placed.
    target.SetPositionAndRotation(source.Position(), source.Rotation());
    target.SetLocalScale(source.LocalScale());
    target.gameObject().SetLayer(layer);
    // Bones must be non-kinematic for physics to move the ragdoll.
    if (auto* rb = target.gameObject().GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(false);
    for (engine::Transform* child : target.Children()) {
        // The first source child with the same name wins. A target bone without a match is left
        // alone with its whole branch, so it keeps its own layer and its pose relative to its
        // parent.
        for (engine::Transform* s : source.Children())
            if (s->gameObject().Name() == child->gameObject().Name()) {
                CopyTransformRecurse(*s, *child, layer);
                break;
            }
    }
}

void Human::ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) {
    // Such a body is not put down temporarily, but a swap with canWakeUp false, as on death, still
    // goes through.
    if (IsTransformer && canWakeUp) return;
    ReplaceOnRagdoll(canWakeUp, Vec3{0.f}, isDrowning);
}

void Human::ReplaceOnRagdoll(bool canWakeUp, const Vec3& forceVector, bool) {
    if (RagdollTemplate.empty() || !engine::Templates::Has(RagdollTemplate)) return;
    // The swap switches the body off at the end, so a second call while it is down stops here and
    // cannot restart the fall.
    if (!gameObject().ActiveSelf()) return;
    engine::Rigidbody* body = MainRigidbody();
    // Read now because the body's velocity is zeroed further down, after the ragdoll has received
    // it.
    const Vec3 bodyVelocity = body ? body->Velocity() : Vec3{0.f};
    engine::GameObject* ragdoll = currentRagdoll.Get();
    if (!ragdoll) {
        ragdoll = engine::Templates::Instantiate(RagdollTemplate, transform().Position() + Vec3{0.f, 0.5f, 0.f},
                                                 transform().Rotation());
        if (!ragdoll) return;
        currentRagdoll = ragdoll;
    }
    // Kept inactive while it is posed, so physics does not act on bones that are only half placed.
    ragdoll->SetActive(false);
    // The pose: the model's bones onto the ragdoll's, by name.
    engine::GameObject* model = rootModel.Get() ? rootModel.Get() : &gameObject();
    // The root goes first, so bones without a counterpart in the model still land near the body.
    ragdoll->transform().SetPositionAndRotation(transform().Position(), transform().Rotation());
    if (engine::Transform* rig = model->transform().Find(kMetarig))
        if (engine::Transform* target = ragdoll->transform().Find(kMetarig)) CopyTransformRecurse(*rig, *target, LayerNumber);
    ragdoll->SetActive(true);
    ragdoll->transform().SetParent(transform().Parent(), true);
    // The ragdoll keeps the body's momentum, plus the push.
    ForEachBody(ragdoll->transform(), [&](engine::Rigidbody& rb) { rb.SetVelocity(bodyVelocity); });
    // VelocityChange ignores mass, so forceVector is a speed added to the hips: a body moving at
    // (3, 0, 0) with a push of (0, 4, 0) leaves them at (3, 4, 0). The other bones get it only
    // through their joints.
    if (engine::Transform* h = GetRagdollHips())
        if (auto* rb = h->gameObject().GetComponent<engine::Rigidbody>()) rb->AddForce(forceVector, engine::ForceMode::VelocityChange);
    // Otherwise the old motion could resume when the body is switched on again.
    if (body) body->SetVelocity(Vec3{0.f});
    if (auto* c = animController.Get()) c->Reset();
    ++ragdollCount;
    ragdollFinal = !canWakeUp;
    gameObject().SetActive(false);
    if (!canWakeUp) {
        if (DestroyTime > 0) DestroyRagdollTime = engine::Time::Now() + DestroyTime;
        return;
    }
    // The get-up: named delayed calls go on while the body is inactive.
    Invoke("RagdollWakeUp", WakeUpDelay, [this] { WakeUpFromRagdoll(); });
}

void Human::WakeUpFromRagdoll() {
    engine::GameObject* ragdoll = currentRagdoll.Get();
    // The ragdoll may have been cleared or the body may have died during the delay; either way
    // there is nobody to stand up.
    if (!ragdoll || Dead) return;
    engine::Transform* h = GetRagdollHips();
    // The hips are read instead of the ragdoll's root because the simulated bones can travel away
    // from it.
    Vec3 standAt = h ? h->Position() : ragdoll->transform().Position();
    // Stand where the hips lie, facing along the hips' forward flattened.
    Vec3 facing = h ? h->Forward() : transform().Forward();
    facing.y = 0;
    // Hips that point almost straight up or down leave nothing after flattening, and normalizing
    // that would give no usable direction.
    if (m::SqrMagnitude(facing) < 1e-6f) facing = transform().Forward();
    // On the ground under the hips, not where the hips lie.
    uint32_t ground = engine::Physics::kDefaultRaycastLayers;
    if (auto* c = animController.Get()) ground = c->advancedSettings.GroundLayerMask;
    engine::RaycastHit hit;
    // The ray starts 1 above the hips and reaches 3 below them. Hips at 0.3 over ground at 0 put
    // the body at 0.02, just clear of the surface; with no ground in reach it is set 0.3 below the
    // hips.
    if (engine::Physics::Raycast(standAt + Vec3{0.f, 1.f, 0.f}, Vec3{0.f, -1.f, 0.f}, &hit, 4.f, ground,
                                 engine::QueryTriggerInteraction::Ignore))
        standAt.y = hit.point.y + 0.02f;
    else
        standAt.y -= 0.3f;
    if (engine::Rigidbody* body = MainRigidbody()) {
        body->SetPosition(standAt);
        body->SetRotation(engine::math::LookRotation(m::Normalized(facing)));
        body->SetVelocity(Vec3{0.f});
    }
    // The transform is set along with the rigid body, which also covers a body that has none.
    transform().SetPositionAndRotation(standAt, engine::math::LookRotation(m::Normalized(facing)));
    // The pose had to be read before this, since the hips go away with the ragdoll. Clearing
    // before activation keeps the two from colliding.
    ClearCurrentRagdoll();
    gameObject().SetActive(true);
    if (auto* a = GetComponent<engine::Animator>()) a->SetTrigger("Reset");
}

void Human::ClearCurrentRagdoll() {
    engine::GameObject* r = currentRagdoll.Get();
    // Cancelled ahead of the null check, so a pending get-up is dropped even if the ragdoll has
    // already gone.
    CancelInvoke("RagdollWakeUp");
    if (!r) return;
    ForEachBody(r->transform(), [](engine::Rigidbody& rb) { rb.SetIsKinematic(true); });
    engine::World::Get().Destroy(r);
    // An empty reference makes the next knock-down create a new ragdoll and lets OnDieSpecific do
    // its swap.
    currentRagdoll = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Water, sounds, loot, attack

void Human::Swim() {
    auto* c = animController.Get();
    if (!c || !c->SurfaceSensor.Get()) return;
    engine::Rigidbody* body = MainRigidbody();
    if (!body) return;
    Vec3 p = body->Position();
    const float want = c->SurfaceSensor.Get()->CurrWaterSurfaceHeight() + SwimOffset;
    // Closes a share of the gap each call: at the default 5 and a step of 0.02 s that is a tenth,
    // so a body 1 unit too low rises by 0.1. The clamp prevents overshoot on long frames.
    p.y = m::Lerp(p.y, want, m::Clamp01(SwimLerpMult * static_cast<float>(engine::Time::DeltaTime())));
    body->SetPosition(p);
    Vec3 v = body->Velocity();
    // Vertical speed is removed because the height is set directly; gravity would otherwise build
    // up and pull against it.
    v.y = 0;
    body->SetVelocity(v);
}

void Human::PlayClip(const std::shared_ptr<engine::AudioClip>& clip, bool oneShot) {
    engine::AudioSource* src = AudioSource.Get();
    if (!src || !clip) return;
    // A one-shot sounds over whatever the source is playing, while the other branch replaces the
    // source's clip.
    if (oneShot) {
        src->PlayOneShot(clip);
    } else {
        src->SetClip(clip);
        src->Play();
    }
}

void Human::Footsteps() {
    auto* c = animController.Get();
    if (!c) return;
    SurfaceSensor* sensor = c->SurfaceSensor.Get();
    if (!sensor || !(sensor->AboveGround() || sensor->InWater())) return;
    // Amounts are doubled, and a result up to 0.6 is then divided by 4: an input of 0.25 gives
    // 0.5, then 0.125, which is a slow step. An input of 0.1 ends at 0.05 and stays silent.
    float speed = 2.f * std::max(std::fabs(c->GetForwardAmount()), std::fabs(c->GetStrafeAmount()));
    if (speed <= 0.6f) speed /= lowInputMultiplier;
    if (speed <= 0.1f) return;
    engine::AudioSource* src = AudioSource.Get();
    if (!src || footsteps.empty()) return;
    // A silent source starts the current clip and reloads the timer without advancing the index;
    // later steps are laid over it as one-shots.
    if (!src->isPlaying()) {
        // The list is public and may have shrunk since the last step, so the index is wrapped
        // before use.
        footstepIndex %= footsteps.size();
        PlayClip(footsteps[footstepIndex], false);
        timeToClipEnd = static_cast<float>(footsteps[footstepIndex]->length());
        return;
    }
    // The timer runs faster with speed: a 0.5 s clip at speed 2 gives a step every 0.25 s.
    timeToClipEnd -= speed * static_cast<float>(engine::Time::DeltaTime());
    if (timeToClipEnd > 0) return;
    footstepIndex = (footstepIndex + 1) % footsteps.size();
    // Advances on dry steps too, so the splash sequence does not start over on entering water.
    if (!SwimSplashes.empty()) SplashIndex = (SplashIndex + 1) % SwimSplashes.size();
    timeToClipEnd = static_cast<float>(footsteps[footstepIndex]->length());
    // No splash clips: a wet step plays the footstep.
    if (IsInWater && !SwimSplashes.empty())
        PlayClip(SwimSplashes[SplashIndex], true);
    else
        PlayClip(footsteps[footstepIndex], true);
}

void Human::DropPickup() {
    if (!PickUps::PickUpManager::InstanceExists()) return;
    PickUps::PickUpManager* pickups = PickUps::PickUpManager::Instance();
    const Vec3 pos = transform().Position();
    const Vec3 fwd = transform().Forward();
    try {
        // Money falls one unit behind the body and the health pack one unit in front, so they do
        // not overlap. The pack appears only while the player has 50 health or less.
        pickups->GenerateMoneyOnPoint(pos - fwd);
        HitEntity* player = Extras::EntityManager::Instance()->Player();
        if (player && player->Health.Current <= MinPlayerHealthToHealthPack)
            pickups->GenerateHealthPackOnPoint(pos + fwd, PickUps::PickUpManager::HealthPackType::Random);
    } catch (const std::exception& e) {
        // A scene without pickup templates drops nothing.
        engine::Log::Warning("{}", e.what());
    }
}

void Human::Aim(bool status) {
    if (auto* w = weaponController.Get()) {
        if (status)
            w->Aim();
        else
            w->Hold();
    }
}

void Human::Attack() {
    if (auto* w = weaponController.Get()) w->Attack();
}

void Human::Attack(HitEntity* entity) {
    if (auto* w = weaponController.Get()) w->Attack(entity);
}

void Human::Attack(const Vec3& direction) {
    if (auto* w = weaponController.Get()) w->Attack(direction);
}

Weapons::WeaponArchetype Human::GetWeaponType() const {
    const auto* w = weaponController.Get();
    const Weapons::Weapon* current = w ? w->CurrentWeapon() : nullptr;
    // An unarmed body reports Melee, so callers cannot tell it from one holding a melee weapon.
    return current ? current->Archetype : Weapons::WeaponArchetype::Melee;
}

RangedWeaponType Human::GetRangedWeaponType() const {
    const auto* w = weaponController.Get();
    const auto* ranged = w ? dynamic_cast<const Weapons::RangedWeapon*>(w->CurrentWeapon()) : nullptr;
    return ranged ? ranged->RangedWeaponType : RangedWeaponType::None;
}

bool Human::ChangeTypeOfWeapon(Weapons::WeaponArchetype archetype) {
    auto* w = weaponController.Get();
    return w && w->ActivateWeaponByType(archetype);
}

bool Human::CheckWeaponAmmoExist() const {
    const auto* w = weaponController.Get();
    const auto* ranged = w ? dynamic_cast<const Weapons::RangedWeapon*>(w->CurrentWeapon()) : nullptr;
    // Without a ranged weapon there is no ammo to run out of, so the answer is true. A ranged one
    // needs a round loaded, a reserve or an unlimited supply.
    return !ranged || ranged->AmmoInCartridgeCount() > 0 || ranged->Reserve() > 0 || !ranged->IsFiniteAmmo;
}

void Human::CheckReloadOnWakeUp() {
    if (auto* w = weaponController.Get()) w->CheckReloadOnWakeUp();
}

AttackState& Human::UpdateAttackState(bool attack) {
    // One record is reused and returned by reference, so the next call overwrites what an earlier
    // caller still holds.
    attackState.Clear();
    auto* w = weaponController.Get();
    Weapons::Weapon* current = w ? w->CurrentWeapon() : nullptr;
    auto* ranged = dynamic_cast<Weapons::RangedWeapon*>(current);
    // Filled in before the early return, so the weapon type is known even when no attack is
    // requested.
    if (ranged) attackState.RangedWeaponType = ranged->RangedWeaponType;
    if (!attack || !current) return attackState;
    if (ranged) {
        attackState.Aim = true;
        attackState.RangedAttackState = ranged->GetRangedAttackState();
        // Aim is already set, so a gun in a state other than Shoot keeps aiming without firing.
        attackState.CanAttack = attackState.RangedAttackState == RangedAttackState::Shoot;
    } else if (auto* melee = dynamic_cast<Weapons::MeleeWeapon*>(current)) {
        attackState.MeleeWeaponType = melee->MeleeType;
        attackState.MeleeAttackState = melee->GetMeleeAttackState();
        // Idle only raises the aim. Another state with a value of 0 or more also permits the
        // attack, and a negative one leaves both flags cleared.
        if (attackState.MeleeAttackState == MeleeAttackState::Idle) {
            attackState.Aim = true;
        } else if (static_cast<int>(attackState.MeleeAttackState) >= 0) {
            attackState.CanAttack = true;
            attackState.Aim = true;
        }
    }
    return attackState;
}

}  // namespace Game::Character
