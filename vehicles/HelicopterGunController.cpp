/*
 * Mounts a minigun and a rocket launcher on a helicopter and fires them while their buttons are
 * held. Init has to run before a shot is possible, because the guns, helicopter and driver are
 * weak references that it fills and DeInit clears. FixedUpdate asks CanFire, then goes through
 * FireMinigun or FireRocket into the shared Fire, which takes the aim, turns it forward and
 * attacks. The rocket mount index moves on in the launcher's attack event, not in FireRocket, so
 * holding the button between shots does not skip mounts.
 */
#include "vehicles/HelicopterGunController.h"

#include "combat/RangeWeaponProjectile.h"
#include "combat/RangedWeapon.h"
#include "core/PoolManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "hud/Controls.h"
#include "combat/DriverStatus.h"
#include "player/CastResult.h"
#include "player/DamageType.h"
#include "player/HitEntity.h"
#include "player/TargetManager.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/VehicleGunMount.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Game::Vehicle {


void HelicopterGunController::Awake() { audioSource_ = GetComponent<engine::AudioSource>(); }

void HelicopterGunController::Init(DrivableHelicopter* helicopter, Game::Character::HitEntity* driver) {
    helicopter_ = helicopter;
    driver_ = driver;
    currentLauncherPointIndex_ = 0;
    if (!helicopter) return;
    minigun_ = MountGun<Game::Weapons::RangedWeapon>(MinigunPrefab.Get(), helicopter->MinigunPoint.Get(),
                                                helicopter->MinigunPoint.Get(), driver);
    engine::GameObject* first = helicopter->RocketsPoints.empty() ? nullptr : helicopter->RocketsPoints.front().Get();
    launcher_ = MountGun<Game::Weapons::RangeWeaponProjectile>(LauncherPrefab.Get(), first, first, driver);
    auto sound = [this](Game::Weapons::Weapon* w) { w->PlayAttackSound(audioSource_.Get()); };
    if (auto* m = minigun_.Get()) m->PerformAttackEvent = sound;
    if (auto* l = launcher_.Get())
        l->PerformAttackEvent = [this, sound](Game::Weapons::Weapon* w) {
            // The next mount takes the next rocket.
            DrivableHelicopter* heli = helicopter_.Get();
            const int n = heli ? int(heli->RocketsPoints.size()) : 0;
            // With 4 mounts the index runs 0, 1, 2, 3, and then (3 + 1) % 4 brings it back to 0.
            // The n > 0 test keeps the modulo from dividing by zero.
            if (n > 0) currentLauncherPointIndex_ = (currentLauncherPointIndex_ + 1) % n;
            sound(w);
        };
}

// The guns are released first, while the weak references can still reach them.
void HelicopterGunController::DeInit() {
    ReleaseGun(minigun_.Get());
    ReleaseGun(launcher_.Get());
    minigun_.Reset();
    launcher_.Reset();
    helicopter_.Reset();
    driver_.Reset();
}

bool HelicopterGunController::CanFire() const {
    DrivableHelicopter* heli = helicopter_.Get();
    // A missing controller, or one of another kind, gives null here and counts as unable to fire.
    auto* c = heli ? dynamic_cast<HelicopterController*>(heli->controller()) : nullptr;
    return c && c->IsInitialized && !c->IsGrounded();
}

engine::Vec3 HelicopterGunController::FrontDirection(const engine::Vec3& aim) const {
    DrivableHelicopter* heli = helicopter_.Get();
    if (!heli) return aim;
    engine::Vec3 local = heli->transform().InverseTransformDirection(aim);
    // Only the sign of the local forward part changes: a local aim of (0.6, 0, -0.8) becomes (0.6,
    // 0, 0.8), so side and height are kept.
    local.z = std::fabs(local.z);
    return heli->transform().TransformDirection(local);
}

void HelicopterGunController::Fire(Game::Weapons::RangedWeapon& weapon) {
    DrivableHelicopter* heli = helicopter_.Get();
    Game::Character::HitEntity* owner = driver_.Get();
    // The helicopter's current driver takes precedence over the one given to Init.
    if (heli && heli->CurrentDriver) owner = heli->CurrentDriver.Get();
    engine::Vec3 direction = weapon.transform().Forward();
    if (auto* aim = Game::Character::TargetManager::Get())
        aim->ShootFromCamera(owner, weapon.ScatterVector(), &direction, weapon.AttackDistance, &weapon, false);
    // A vector of almost no length cannot be normalized without dividing by zero.
    if (glm::length(direction) < 1e-4f) return;
    weapon.Attack(owner, glm::normalize(FrontDirection(direction)));
}

void HelicopterGunController::FireMinigun() {
    if (auto* m = minigun_.Get()) Fire(*m);
}

void HelicopterGunController::FireRocket() {
    auto* l = launcher_.Get();
    DrivableHelicopter* heli = helicopter_.Get();
    if (!l || !heli) return;
    // With no mounts the test is 0 < 0, so the launcher fires from where it already sits.
    if (currentLauncherPointIndex_ < int(heli->RocketsPoints.size()))
        if (engine::GameObject* point = heli->RocketsPoints[size_t(currentLauncherPointIndex_)].Get()) {
            l->transform().SetParent(&point->transform(), false);
            l->Muzzle = point;
        }
    Fire(*l);
}

void HelicopterGunController::FixedUpdate() {
    if (!CanFire()) return;
    using Game::GlobalComponent::Controls;
    if (Controls::GetButton(MinigunShootStateName)) FireMinigun();
    if (Controls::GetButton(LauncherShootStateName)) FireRocket();
}

}  // namespace Game::Vehicle
