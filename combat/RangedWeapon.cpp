/*
 * Keeps a gun's ammunition, decides whether it may fire, and carries out hitscan shots. An attack
 * goes through PrepareAttack, which asks GetRangedAttackState and takes a round; then come the
 * casts, and ReportPellet deals the damage and raises the events. Rounds live in two places, the
 * cartridge and a reserve, and a recharge moves them from the second to the first. The reserve is
 * a shared container if one was found in Init, else the weapon's own count. Weapons with an energy
 * cost draw on the player's stamina instead when the player owns them.
 */
#include "combat/RangedWeapon.h"

#include "app/HelpfullAdsManager.h"
#include "camera/CameraManager.h"
#include "combat/AmmoManager.h"
#include "combat/CombatStats.h"
#include "combat/EntityManager.h"
#include "combat/FactionsManager.h"
#include "combat/JointAmmoContainer.h"
#include "combat/WeaponManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/HitEntity.h"
#include "player/StatsManager.h"
#include "player/TargetManager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Game::Weapons {

using Character::HitEntity;
using Character::CharacterController::RangedAttackState;
namespace Layer = engine::PhysicsLayer;

namespace {

Character::Stats::StatsManager* PlayerStats() { return Character::Stats::StatsManager::Instance(); }

// A stat of the player; a missing row (0) counts as 1, so it never zeroes a shot.
float PlayerStat(Character::Stats::StatsList stat) {
    const auto* stats = PlayerStats();
    const float v = stats ? stats->GetPlayerStat(stat) : 1.f;
    return v > 0.f ? v : 1.f;
}

// False if either side or the factions manager is missing, so unknown relations do not hold back a
// shot.
bool Friendly(const HitEntity* a, const HitEntity* b) {
    auto* factions = Factions::FactionsManager::TryInstance();
    return a && b && factions && factions->GetRelations(a->Faction, b->Faction) == Factions::Relations::Friendly;
}

}  // namespace

// Starts from the default raycast layers and takes out those a shot should pass through, such as
// water and sensors.
uint32_t RangedWeapon::ShootMask() {
    return engine::Layers::kDefaultRaycast &
           ~(engine::Layers::Bit(Layer::Water) | engine::Layers::Bit(Layer::UI) |
             engine::Layers::Bit(Layer::CollisionSensor) | engine::Layers::Bit(Layer::TrafficPseudoObstacles) |
             engine::Layers::Bit(Layer::AmbiantSound) | engine::Layers::Bit(Layer::MiniMap));
}

// `direction` has to be of unit length, as the end point is computed from it. On a miss, `hit`
// stays false while point and length describe the far end, so a trace can still be drawn. Walls
// and dead bodies stop the shot but leave `entity` empty. `enemy` means not friendly, so neutrals
// count as well.
RangedWeapon::ShotResult RangedWeapon::CastShot(const HitEntity* owner, const engine::Vec3& origin,
                                                const engine::Vec3& direction, float maxDistance, uint32_t mask) {
    ShotResult r;
    r.length = maxDistance;
    r.point = origin + direction * maxDistance;
    // Only the nearest hit off the owner is wanted: the walk looks past the owner's colliders and
    // stops short of everything beyond that hit.
    const engine::Physics::ColliderFilter offOwner = [owner](const engine::Collider& c) {
        return !owner || c.gameObject().GetComponentInParent<HitEntity>() != owner;
    };
    engine::RaycastHit h;
    if (!engine::Physics::Raycast(engine::Ray{origin, direction}, &h, maxDistance, mask,
                                  engine::QueryTriggerInteraction::Ignore, offOwner))
        return r;
    HitEntity* e = h.collider->gameObject().GetComponentInParent<HitEntity>();
    r.hit = true;
    r.point = h.point;
    r.length = h.distance;
    if (e && !e->Dead) {
        r.entity = e;
        r.enemy = !Friendly(e, owner);
    }
    return r;
}

// False means there is no ray to shoot along: the aiming service gave a zero direction, or there
// is no camera.
bool RangedWeapon::CrosshairRay(engine::Vec3& origin, engine::Vec3& direction) {
    if (auto* aim = Character::TargetManager::Get()) {
        const engine::Ray ray = aim->GetCameraScreenPointToRay();
        origin = ray.origin;
        direction = ray.direction;
        return glm::length(direction) > 0.f;
    }
    engine::Camera* cam = Character::CameraManager::ViewCameraOrMain();
    if (!cam) return false;
    // The crosshair sits at the centre of the screen.
    const engine::Ray ray = cam->ViewportPointToRay({0.5f, 0.5f});
    origin = ray.origin;
    direction = ray.direction;
    return true;
}

void RangedWeapon::Start() {
    Weapon::Start();
    // The scatter is a sideways offset at distance 1, hence the tangent: 5 degrees give about
    // 0.087. Init computes it too, so the value is there whichever of the two runs first.
    maxScatterRadius = std::tan(ScatterAngle * 3.14159265f / 180.f);
    if (DebugLog) engine::Log::Info("maxScatterRadius {}", maxScatterRadius);
    if (!Muzzle) {
        // Only direct children are searched, and the last one with the name wins. Without a
        // muzzle, MuzzleTransform falls back to the weapon's own transform.
        for (engine::Transform* ch : transform().Children())
            if (ch->gameObject().Name() == MuzzleName) Muzzle = &ch->gameObject();
        if (!Muzzle) engine::Log::Error("Can't find Muzzle");
    }
    Archetype = WeaponArchetype::Ranged;
    if (WeaponObjects.empty()) WeaponObjects.emplace_back(&gameObject());
}

// Keeps a big gun's models shown for a while after the state was last asked for. During a recharge
// there is nothing to do, as RechargeCall has already shown them.
void RangedWeapon::Update() {
    if (!BigGun || IsRecharging) return;
    if (engine::Time::Now() - LastGetStateTime <= TimeToDisableBigGunModel)
        for (auto& w : WeaponObjects)
            if (engine::GameObject* go = w.Get()) go->SetActive(true);
}

// The container has to be found before the cartridge is filled, because RechargeFinish draws on
// it. An empty weapon is filled here at once, without the recharge delay.
void RangedWeapon::Init() {
    Archetype = WeaponArchetype::Ranged;
    maxScatterRadius = std::tan(ScatterAngle * 3.14159265f / 180.f);
    Weapon::Init();
    if (IsPlayerOwned())
        if (AmmoManager* ammo = AmmoManager::Instance()) AmmoContainer = ammo->GetContainer(AmmoType);
    if (ammoInCartridgeCount <= 0) RechargeFinish();
}

// The remembered owner is cleared so that the next one does not get the old answer about friends
// ahead. The recharge has to be stopped, or it would finish later and fill a weapon that was put
// away.
void RangedWeapon::DeInit() {
    lookOwner_ = nullptr;
    AmmoChangedEvent = nullptr;
    RechargeStartedEvent = nullptr;
    if (recharge_) StopRoutine(recharge_);
    IsRecharging = false;
    Discharge();
    Weapon::DeInit();
}

int RangedWeapon::Reserve() const {
    if (const JointAmmoContainer* c = AmmoContainer.Get()) return c->AmmoCount();
    return AmmoOutOfCartridgeCount;
}

// For the player's energy weapons the count is how many shots the stamina pays for, rounded down:
// 50 stamina at a cost of 15 gives 3. Otherwise it is the real cartridge.
int RangedWeapon::AmmoInCartridgeCount() const {
    if (EnergyCost > 0.f && IsPlayerOwned())
        if (const auto* stats = PlayerStats()) return static_cast<int>(stats->stamina.Current / EnergyCost);
    return ammoInCartridgeCount;
}

int RangedWeapon::AmmoCount() const { return Reserve() + ammoInCartridgeCount; }

std::string RangedWeapon::AmmoCountText() const {
    if (IsFiniteAmmo) return std::to_string(AmmoInCartridgeCount()) + " / " + std::to_string(Reserve());
    return std::to_string(AmmoInCartridgeCount());
}

// The sign picks the stock. Zero or less is a shot, taken from the cartridge, or from stamina at
// one EnergyCost whatever the amount. A positive amount is a pickup and goes into the reserve, not
// the cartridge, so it takes a recharge before it can be fired.
void RangedWeapon::ChangeAmmo(int amount) {
    if (amount <= 0) {
        if (EnergyCost != 0.f && IsPlayerOwned()) {
            if (auto* stats = PlayerStats()) stats->stamina.Change(-EnergyCost);
        } else {
            ammoInCartridgeCount += amount;
        }
    } else if (JointAmmoContainer* c = AmmoContainer.Get()) {
        c->SetAmmoCount(c->AmmoCount() + amount);
    } else {
        AmmoOutOfCartridgeCount += amount;
    }
    if (AmmoChangedEvent) AmmoChangedEvent(this);
}

// Needs an owner; GetRangedAttackState checks that before the call. The player's line follows the
// crosshair and is cast on each call, others look straight ahead from the muzzle. The cast sees
// the Character layer alone, so a friend behind an obstacle on another layer still counts as being
// in the line.
bool RangedWeapon::AimsAtFriendly() {
    HitEntity* owner = WeaponOwner();
    engine::Vec3 origin, dir;
    const bool player = IsPlayer(owner);
    const double now = engine::Time::Now();
    if (player) {
        if (!CrosshairRay(origin, dir)) return false;
    } else {
        // Friends step into the line over seconds, not frames; the cast is a query of the world.
        if (!shooting_ && owner == lookOwner_ && now >= lookTime_ && now - lookTime_ < FriendlyLookPeriod)
            return friendAhead_;
        origin = MuzzlePosition();
        dir = owner->transform().Forward();
    }
    const ShotResult r = CastShot(owner, origin, dir, AttackDistance, engine::Layers::Bit(Layer::Character));
    const bool friendAhead = r.entity && Friendly(r.entity, owner);
    if (!player) {
        lookOwner_ = owner;
        lookTime_ = now;
        friendAhead_ = friendAhead;
    }
    return friendAhead;
}

// The order of the tests is the priority: a friend in the line outweighs cooldown, recharge and an
// empty cartridge. This is more than a query, since it stamps the time Update uses and starts a
// recharge when the weapon is empty.
RangedAttackState RangedWeapon::GetRangedAttackState() {
    LastGetStateTime = engine::Time::Now();
    if (WeaponOwner() && AimsAtFriendly()) return RangedAttackState::ShootInFriendly;
    if (IsOnCooldown()) return RangedAttackState::Idle;
    if (IsRecharging) return RangedAttackState::Recharge;
    if (AmmoInCartridgeCount() > 0) return RangedAttackState::Shoot;
    CheckRecharge();
    // An energy weapon reports Idle here rather than Recharge, since its shots come back with
    // stamina and not with the recharge.
    return IsRecharging && EnergyCost == 0.f ? RangedAttackState::Recharge : RangedAttackState::Idle;
}

// Two separate matters: a partly empty cartridge is refilled if there is anything to fill it from,
// and a player without any reserve is offered help. The offer can come even while a recharge is
// running.
void RangedWeapon::CheckRecharge() {
    const int reserve = Reserve();
    if (!IsRecharging && (reserve > 0 || !IsFiniteAmmo) && ammoInCartridgeCount < AmmoCartridgeCapacity)
        RechargeCall();
    if (reserve <= 0 && IsFiniteAmmo && IsPlayerOwned())
        if (auto* help = GlobalComponent::HelpfulAds::HelpfullAdsManager::Instance())
            help->OfferAssistance(EnergyCost != 0.f ? GlobalComponent::HelpfulAds::HelpfullAdsType::Stamina
                                                  : GlobalComponent::HelpfulAds::HelpfullAdsType::Ammo);
}

void RangedWeapon::RechargeCall() {
    // The flag is cleared by RechargeFinish and DeInit, so it is set only when the object is
    // active; a recharge already under way is not restarted.
    if (IsRecharging || !gameObject().ActiveInHierarchy()) return;
    IsRecharging = true;
    rechargeStartTime = engine::Time::Now();
    if (RechargeStartedEvent) RechargeStartedEvent(this);
    if (BigGun)
        for (auto& w : WeaponObjects)
            if (engine::GameObject* go = w.Get()) go->SetActive(true);
    recharge_ = StartRoutine(RechargeRoutine());
}

engine::Routine RangedWeapon::RechargeRoutine() {
    co_await engine::WaitSeconds(RechargeDelay);
    RechargeFinish();
}

// Runs from 0 to 1 during a recharge: 1 s into a delay of 2 s gives 0.5. It is not clamped and
// grows past 1 afterwards, so it means something only while IsRecharging is set.
float RangedWeapon::GetRechargeStatus() const {
    return RechargeDelay > 0.f ? static_cast<float>((engine::Time::Now() - rechargeStartTime) / RechargeDelay) : 1.f;
}

void RangedWeapon::RechargeFinish() {
    IsRecharging = false;
    if (IsFiniteAmmo) {
        // Moves what fits or what is left, whichever is less. With a capacity of 30, 12 rounds
        // loaded and 10 in reserve, min(10, 18) = 10 are moved, giving 22 loaded and none in
        // reserve. The lower limit of 0 keeps an overfull cartridge from flowing back.
        const int moved = std::max(0, std::min(Reserve(), AmmoCartridgeCapacity - ammoInCartridgeCount));
        if (JointAmmoContainer* c = AmmoContainer.Get())
            c->SetAmmoCount(c->AmmoCount() - moved);
        else
            AmmoOutOfCartridgeCount -= moved;
        ammoInCartridgeCount += moved;
    } else {
        // Endless ammunition fills up without touching the reserve.
        ammoInCartridgeCount = AmmoCartridgeCapacity;
    }
    if (AmmoChangedEvent) AmmoChangedEvent(this);
    if (RechargeSuccessfullEvent) RechargeSuccessfullEvent(this);
    if (IsPlayerOwned() && EnergyCost <= 0.f)
        if (JointAmmoContainer* c = AmmoContainer.Get()) c->SaveAmmo();
}

// Puts the loaded rounds back into the reserve, so a weapon that is put away loses none. The
// container is saved after that, so the saved number includes them. Rounds of an endless weapon
// are simply dropped.
void RangedWeapon::Discharge() {
    if (IsFiniteAmmo && ammoInCartridgeCount > 0) {
        if (JointAmmoContainer* c = AmmoContainer.Get())
            c->SetAmmoCount(c->AmmoCount() + ammoInCartridgeCount);
        else
            AmmoOutOfCartridgeCount += ammoInCartridgeCount;
    }
    if (IsFiniteAmmo && IsPlayerOwned() && EnergyCost <= 0.f)
        if (JointAmmoContainer* c = AmmoContainer.Get()) c->SaveAmmo();
    ammoInCartridgeCount = 0;
}

engine::Transform& RangedWeapon::MuzzleTransform() const {
    if (engine::GameObject* m = Muzzle.Get()) return m->transform();
    return transform();
}

engine::Vec3 RangedWeapon::MuzzlePosition() const { return MuzzleTransform().Position(); }

engine::Vec3 RangedWeapon::GetScatterVector() {
    if (ScatterAngle == 0.f) return engine::Vec3(0.f);
    // Squaring the random value crowds the shots towards the centre: 0.5 gives a quarter of the
    // full radius, where a plain value would give half.
    const float r = engine::Random::Value();
    const float theta = engine::Random::Range(0.f, 360.f) * 3.14159265f / 180.f;
    float radius = r * r * maxScatterRadius;
    if (IsPlayerOwned()) radius *= PlayerStat(Character::Stats::StatsList::ScatterBullets);
    const engine::Transform& t = Muzzle ? MuzzleTransform() : (WeaponOwner() ? WeaponOwner()->transform() : transform());
    // The offset lies across the muzzle's forward axis. Callers add it to a unit direction, which
    // is what makes ScatterAngle the largest possible deviation before the player's stat scales
    // it.
    return radius * (std::sin(theta) * t.Up() + std::cos(theta) * t.Right());
}

// The gate for every attack. True means that the round is already spent and the shot counted, so a
// caller that gives up afterwards does not get it back. False changes no ammunition, though asking
// may have started a recharge.
bool RangedWeapon::PrepareAttack() {
    shooting_ = true;
    const RangedAttackState state = GetRangedAttackState();
    shooting_ = false;
    if (state != RangedAttackState::Shoot) return false;
    lastAttackTime = engine::Time::Now();
    ChangeAmmo(-1);
    ++CombatStats::Shots;
    RaisePerformAttack();
    return true;
}

RangedWeapon::ShotResult RangedWeapon::FromCast(const Character::CastResult& c) {
    ShotResult r;
    r.hit = c.TargetType != Character::TargetType::None;
    r.point = c.HitPosition;
    r.length = c.RayLength;
    r.entity = c.HitEntity.Get();
    // The target is held weakly and may be gone by now; without it there is nobody to damage, so
    // it is no enemy either.
    r.enemy = c.TargetType == Character::TargetType::Enemy && r.entity;
    return r;
}

void RangedWeapon::FirePellet(HitEntity* owner, const engine::Vec3& origin, const engine::Vec3& direction) {
    // The scene's aiming service casts every shot; without one (a bare scene) the weapon casts itself.
    auto* aim = Character::TargetManager::Get();
    const ShotResult r = aim ? FromCast(aim->ShootFromAt(owner, origin, direction, AttackDistance))
                             : CastShot(owner, origin, direction, AttackDistance, ShootMask());
    ReportPellet(owner, r, direction);
}

// Runs once per pellet, so the trace, AfterAttackEvent and the alarm are repeated too: a shotgun
// with 8 pellets raises them 8 times for one round. Damage and the hit sound are for enemies only;
// a wall or a friend just ends the trace.
void RangedWeapon::ReportPellet(HitEntity* owner, const ShotResult& r, const engine::Vec3& direction) {
    if (r.enemy && r.entity) {
        RaiseDamage(owner, r.entity, r.point, direction, DefenceIgnorence);
        PlayHitSound(r.point);
    }
    MakeShootTrace(direction, r.length);
    LastHitDirectionVector = direction;
    LastHitPosition = r.point;
    if (AfterAttackEvent) AfterAttackEvent(this);
    OnShootAlarm(owner, r.entity);
}

// Fires at what the crosshair shows. With an aiming service, each pellet is cast by the service
// with its own scatter. Without one, the aim point is found from the camera first and the pellets
// then fly from the muzzle towards it, so something between the muzzle and that point can still
// catch them.
void RangedWeapon::Attack(HitEntity* owner) {
    if (!PrepareAttack()) return;
    engine::Vec3 camOrigin, camDir;
    if (!CrosshairRay(camOrigin, camDir)) return;
    int pellets = 1;
    if (RangedWeaponType == Character::CharacterController::RangedWeaponType::Shotgun) {
        pellets = ShotgunBulletsCount;
        if (pellets <= 0) return;
    }
    const engine::Vec3 muzzle = MuzzlePosition();
    if (auto* service = Character::TargetManager::Get()) {
        for (int i = 0; i < pellets; ++i) {
            engine::Vec3 dir = camDir;
            const Character::CastResult c =
                service->ShootFromCamera(owner, GetScatterVector(), &dir, AttackDistance, this, true);
            ReportPellet(owner, FromCast(c), dir);
        }
        return;
    }
    // The aim point: what the crosshair meets, else the far end of the view.
    const ShotResult aim = CastShot(owner, camOrigin, camDir, GameCameraFarClip(), ShootMask());
    for (int i = 0; i < pellets; ++i) {
        const engine::Vec3 scatter = GetScatterVector();
        engine::Vec3 dir = aim.point - muzzle;
        // An aim point at the muzzle itself gives no direction and could not be normalized.
        if (glm::length(dir) < 1e-4f) dir = camDir;
        dir = glm::normalize(dir);
        // A point behind the muzzle would shoot backwards: follow the camera instead.
        if (!IgnoreMuzzleDirection && glm::dot(dir, MuzzleTransform().Forward()) < 0.f) dir = camDir;
        // The scatter is added to a unit vector, so the spread angle is the same for near and far
        // aim points.
        dir = glm::normalize(dir + scatter);
        FirePellet(owner, muzzle, dir);
    }
}

// Shoots along a given direction without a camera. The direction should be of unit length, or the
// scatter added to it no longer matches ScatterAngle.
void RangedWeapon::Attack(HitEntity* owner, const engine::Vec3& direction) {
    if (!PrepareAttack()) return;
    int pellets = 1;
    if (RangedWeaponType == Character::CharacterController::RangedWeaponType::Shotgun) {
        pellets = ShotgunBulletsCount;
        if (pellets <= 0) return;
    }
    // Without a muzzle the shot starts 1.2 units above the owner's position, not from the ground.
    const engine::Vec3 origin = Muzzle ? MuzzlePosition()
                                       : (owner ? owner->transform().Position() : transform().Position()) +
                                             engine::Vec3(0.f, 1.2f, 0.f);
    for (int i = 0; i < pellets; ++i) {
        const engine::Vec3 d = direction + GetScatterVector();
        // Scatter can cancel out a very short direction; such a pellet is skipped, as normalizing
        // it would give no valid direction.
        if (glm::length(d) < 1e-6f) continue;
        FirePellet(owner, origin, glm::normalize(d));
    }
}

// Works out the direction to the victim and leaves the rest to the attack along a direction. A
// missing victim returns before any round is spent. The victim's own offset is added only when
// there is a muzzle to aim from.
void RangedWeapon::Attack(HitEntity* owner, HitEntity* victim) {
    if (!victim) return;
    engine::Vec3 dir;
    if (Muzzle)
        dir = victim->transform().Position() + victim->NPCShootVectorOffset() - MuzzlePosition();
    else
        dir = victim->transform().Position() - (owner ? owner->transform().Position() : transform().Position());
    if (glm::length(dir) > 1e-6f) dir = glm::normalize(dir);
    Attack(owner, dir);
}

// Only shots of a player's weapon raise an alarm, in the name of the weapon's owner and centred on
// the muzzle; the owner passed in is not used. A range of 0 makes the weapon silent.
void RangedWeapon::OnShootAlarm(HitEntity*, HitEntity* victim) {
    if (!IsPlayerOwned() || ShootAlarmRange <= 0.f || !WeaponOwner()) return;
    Character::Extras::EntityManager::Instance()->OverallAlarm(WeaponOwner(), victim, MuzzlePosition(),
                                                               ShootAlarmRange);
}

void RangedWeapon::MakeShootTrace(const engine::Vec3& direction, float rayLength) {
    if (!Tracer) return;
    if (WeaponManager* m = WeaponManager::Instance()) m->StartTraceSfx(MuzzleTransform(), direction, rayLength);
}

}  // namespace Game::Weapons
