/*
 * Aims a tank's turret and barrel at the point the camera looks at and fires a launcher borrowed
 * from the pool. Init takes the tank's parts and mounts the launcher on the muzzle, and DeInit
 * gives it back. In between, FixedUpdate aims and Update fires, both only while the tank's
 * controller is initialized with its engine on. The launcher reports an attack through a callback,
 * which brings the recoil and the reload.
 */
#include "vehicles/TankGunController.h"

#include "combat/RangeWeaponProjectile.h"
#include "core/PoolManager.h"
#include "engine/math/Rotation.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "hud/Controls.h"
#include "player/CastResult.h"
#include "player/HitEntity.h"
#include "player/TargetManager.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/VehicleController.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Game::Vehicle {

// May stop halfway: without a pool, a prefab or a muzzle the turret is set up but no launcher is
// taken, and then FixedUpdate does not aim and Fire does nothing.
void TankGunController::Init(DrivableTank* tank, Game::Character::HitEntity* driver) {
    tank_ = tank;
    driver_ = driver;
    if (!tank) return;
    tower_ = tank->Tower;
    mainGun_ = tank->MainGun;
    mainGunOut_ = tank->MainGunOut;
    engine::GameObject* tower = tower_.Get();
    rigidBody_ = tower ? tower->GetComponent<engine::Rigidbody>() : nullptr;
    joint_ = tower ? tower->GetComponent<engine::HingeJoint>() : nullptr;
    if (engine::Rigidbody* rb = rigidBody_.Get()) rb->SetMaxAngularVelocity(MaximumAngularVelocity);
    if (engine::HingeJoint* j = joint_.Get()) {
        j->SetUseLimits(UseLimitsForRotation);
        if (UseLimitsForRotation) j->SetLimits(engine::JointLimits{-MaximumRotaitonLimit, MaximumRotaitonLimit});
    }
    PoolManager* pool = PoolManager::FindInstance();
    engine::GameObject* muzzle = mainGunOut_.Get();
    if (!pool || !LauncherPrefab || !muzzle) return;
    auto* launcher = pool->GetFromPool<Game::Weapons::RangeWeaponProjectile>(LauncherPrefab.Get());
    if (!launcher) return;
    launcher->transform().SetParent(&muzzle->transform(), false);
    launcher->transform().SetLocalPosition(engine::Vec3(0.f));
    launcher->transform().SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
    launcher->Muzzle = muzzle;
    launcher->Init();
    launcher->IsFiniteAmmo = false;
    launcher->SetWeaponOwner(driver);
    // The callback holds a plain pointer to this controller, so it must not outlive the loan;
    // DeInit clears it before the launcher goes back to the pool.
    launcher->PerformAttackEvent = [this](Game::Weapons::Weapon* w) { WeaponAttackEvent(w); };
    launcher_ = launcher;
}

void TankGunController::DeInit() {
    if (auto* launcher = launcher_.Get()) {
        launcher->PerformAttackEvent = nullptr;
        launcher->DeInit();
        if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(&launcher->gameObject());
    }
    launcher_.Reset();
    // Leaves the barrel raised to its upper limit, as negative x angles point up; the other two
    // angles are kept.
    if (engine::GameObject* barrel = mainGun_.Get()) {
        const engine::Vec3 e = engine::math::EulerAngles(barrel->transform().LocalRotation());
        barrel->transform().SetLocalRotation(engine::math::Euler(-MaxElevationLimit, e.y, e.z));
    }
    tank_.Reset();
    driver_.Reset();
}

// Angles above 180 stand for negative ones and are shifted for the clamp. With the default limits
// 15 becomes 10, 340 is -20 and stays, and 320 is -40, held at -25 and returned as 335.
float TankGunController::ClampElevation(float e) const {
    if (e > 0.f && e < 180.f) return std::clamp(e, -MinElevationLimit, MinElevationLimit);
    if (e > 180.f && e < 360.f) return std::clamp(e - 360.f, -MaxElevationLimit, MaxElevationLimit) + 360.f;
    return e;
}

void TankGunController::MoveBarrel(const engine::Vec3& target, float dt) {
    engine::GameObject* tower = tower_.Get();
    if (!tower) return;
    const engine::Vec3 p = tower->transform().InverseTransformPoint(target);
    const float len = glm::length(p);
    // The sine of the sideways angle to the target, positive to the right. The torque is
    // proportional to it and fades as the turret lines up: a target level with the turret and 30
    // degrees to the right gives 0.5, half of RotationTorque. A target at the turret's own origin
    // has no direction and gives 0.
    const float s = len > 1e-4f ? p.x / len : 0.f;
    inputSteer_ = s;
    if (engine::Rigidbody* rb = rigidBody_.Get())
        rb->AddRelativeTorque(engine::Vec3(0.f, std::fabs(s) * (s > 0.f ? RotationTorque : -RotationTorque), 0.f));
    engine::GameObject* barrel = mainGun_.Get();
    if (!barrel) return;
    engine::Transform& bt = barrel->transform();
    const engine::Vec3 to = target - bt.Position();
    // Covers a fixed share of the remaining angle in each step, 5 * 0.02 = 0.1 of it at 50 steps a
    // second. A target too close to the barrel has no usable direction and is skipped.
    if (glm::length(to) > 1e-3f)
        bt.SetRotation(engine::math::Slerp(bt.Rotation(), engine::math::LookRotation(glm::normalize(to)),
                                           std::clamp(MainGunSlerpSpeed * dt, 0.f, 1.f)));
    const float e = engine::math::EulerAngles(bt.LocalRotation()).x;
    // Dropping the other two angles leaves the barrel nothing but its elevation; aiming sideways
    // is the turret's work.
    bt.SetLocalRotation(engine::math::Euler(ClampElevation(e), 0.f, 0.f));
}

void TankGunController::Fire() {
    if (auto* launcher = launcher_.Get()) launcher->Attack(driver_.Get());
}

void TankGunController::WeaponAttackEvent(Game::Weapons::Weapon* /*weapon*/) {
    // VelocityChange ignores the mass, so FirekickForce acts as a change of speed. The reload
    // below does not depend on the turret being there.
    if (engine::Rigidbody* rb = rigidBody_.Get(); rb && tower_)
        rb->AddForce(-tower_->transform().Forward() * FirekickForce, engine::ForceMode::VelocityChange);
    if (auto* launcher = launcher_.Get()) launcher->RechargeCall();
}

// Also false for no tank, so after DeInit has reset tank_ both updates do nothing.
static bool EngineOn(const DrivableTank* tank) {
    const VehicleController* c = tank ? tank->controller() : nullptr;
    return c && c->IsInitialized && c->EngineEnabled();
}

void TankGunController::Update() {
    if (!EngineOn(tank_.Get())) return;
    if (Game::GlobalComponent::Controls::GetButton(ShootStateName)) Fire();
}

void TankGunController::FixedUpdate() {
    if (!EngineOn(tank_.Get())) return;
    auto* aim = Game::Character::TargetManager::Get();
    auto* launcher = launcher_.Get();
    if (!aim || !launcher) return;
    const Game::Character::CastResult cast = aim->ShootFromCamera(driver_.Get(), engine::Vec3(0.f), launcher);
    MoveBarrel(cast.HitPosition, float(engine::Time::FixedDeltaTime()));
}

}  // namespace Game::Vehicle
