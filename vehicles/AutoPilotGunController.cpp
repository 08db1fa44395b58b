/*
 * Aims and fires a tank's gun at the player while an autopilot drives the tank. Setup takes the
 * tank and its driver from the autopilot, and until it succeeds nothing turns or fires. Each fixed
 * step then asks CurrentTarget for a point, turns the barrel toward it and lets Shooting decide on
 * a shot. Shooting learns whether the launcher fired from the shot counter, which
 * WeaponAttackEvent raises.
 */
#include "vehicles/AutoPilotGunController.h"

#include "combat/DriverStatus.h"
#include "combat/FactionsManager.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/WeaponManager.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "hud/PointSoundManager.h"
#include "player/Human.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/TrafficManager.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Game::Vehicle {

using engine::Vec3;

// A vehicle that is no tank, or one without a driver, leaves isInit_ false, so a later call can
// try again.
void AutoPilotGunController::Setup() {
    Autopilot* pilot = m_AutoPilot.Get();
    if (!pilot || isInit_) return;
    auto* tank = dynamic_cast<DrivableTank*>(pilot->Vehicle());
    engine::Rigidbody* body = pilot->Root();
    DummyDriver* dummy = body ? body->gameObject().GetComponentInChildren<DummyDriver>() : nullptr;
    Game::Enemy::DriverStatus* status = dummy ? dummy->DriverStatus.Get() : nullptr;
    if (!tank || !status) return;
    Init(tank, status);
    isInit_ = true;
}

// The flag makes a repeated call do nothing, so the base class is shut down once for each
// successful Setup.
void AutoPilotGunController::DeInit() {
    if (!isInit_) return;
    isInit_ = false;
    TankGunController::DeInit();
}

// The target is written only when the result is true. A police relation of 0 or more holds the
// gun, so -1 makes the player a target.
bool AutoPilotGunController::CurrentTarget(Vec3& target) const {
    const Autopilot* pilot = m_AutoPilot.Get();
    if (!isInit_ || !pilot || pilot->DriverExit || pilot->DriverWasKilled) return false;
    auto* factions = Game::Factions::FactionsManager::TryInstance();
    if (!factions || factions->GetPlayerRelationsValue(Game::Factions::Faction::Police) >= 0.f) return false;
    engine::Rigidbody* body = pilot->ChaseTarget();
    if (!body) return false;
    auto* interactions = Game::Character::PlayerInteractionsManager::Instance();
    const bool driving = interactions && interactions->CurrentVehicle();
    // A player on foot who lies as a ragdoll is spared; when he drives, the body belongs to the
    // vehicle and this check is skipped.
    if (!driving)
        if (auto* human = body->GetComponentInParent<Game::Character::Human>(); human && human->CurrentRagdoll()) return false;
    target = body->WorldCenterOfMass();
    return true;
}

// Distance is measured from the launcher, but the angle is taken from this object's forward axis,
// so turning the barrel does not widen the cone. The cosine of 35 degrees is about 0.82: a target
// 10 ahead and 5 aside gives 0.89 and passes, while 10 ahead and 8 aside gives 0.78 and fails.
bool AutoPilotGunController::InFiringCone(const Vec3& target) const {
    auto* launcher = launcher_.Get();
    if (!launcher) return false;
    const Vec3 d = target - launcher->transform().Position();
    const float len = glm::length(d);
    // The lower bound keeps the division below away from zero.
    if (len < 1e-4f || len * len >= FireDistance * FireDistance) return false;
    const float cosAngle = glm::dot(transform().Forward(), d / len);
    return cosAngle > std::cos(FireAngle * 3.14159265f / 180.f);
}

bool AutoPilotGunController::LineOfFireClear(const Vec3& target) const {
    auto* launcher = launcher_.Get();
    // An empty layer mask turns the sight test off.
    if (!launcher || !SightBlockingLayers) return true;
    return !engine::Physics::Linecast(launcher->transform().Position(), target, nullptr, SightBlockingLayers,
                                      engine::QueryTriggerInteraction::Ignore);
}

bool AutoPilotGunController::Shooting(const Vec3& target) {
    auto* launcher = launcher_.Get();
    if (!isInit_ || !launcher || !InFiringCone(target) || !LineOfFireClear(target)) return false;
    // The launcher may decline to fire, so the counter is compared across the call. This relies on
    // the attack event arriving before Attack returns.
    const int before = shots_;
    launcher->Attack(driver_.Get(), launcher->transform().Forward());
    return shots_ > before;
}

void AutoPilotGunController::FixedUpdate() {
    Vec3 target;
    if (!CurrentTarget(target)) return;
    // The barrel keeps following the target even while the shot is held back.
    MoveBarrel(target, static_cast<float>(engine::Time::FixedDeltaTime()));
    Shooting(target);
}

void AutoPilotGunController::WeaponAttackEvent(Game::Weapons::Weapon* weapon) {
    ++shots_;
    ++Game::Traffic::TrafficManager::Stats().tankShots;
    if (auto* launcher = launcher_.Get()) {
        if (auto* sounds = Game::GlobalComponent::PointSoundManager::Instance(); sounds && launcher->SoundAttack)
            sounds->PlayCustomClipAtPoint(launcher->transform().Position(), launcher->SoundAttack);
        if (auto* effects = Game::Weapons::WeaponManager::Instance())
            effects->StartShootSFX(launcher->MuzzleTransform(), launcher->ShotSfx);
    }
    TankGunController::WeaponAttackEvent(weapon);
}

}  // namespace Game::Vehicle
