/*
 * Mounts a launcher and a pair of lasers on a mech and fires them while their buttons are held.
 * Init fills the weak references that Update and the fire methods rely on, and DeInit returns the
 * guns and clears them. Both fire methods take their owner from Driver, start from the muzzle
 * direction, let the target manager replace it with the camera's aim, and attack inside Counted.
 * DirectionPermittedForShooting limits the lasers here and also tells the animation controller
 * whether to show the shooting pose.
 */
#include "vehicles/MechGunController.h"

#include "combat/CombatStats.h"
#include "combat/HomingProjectile.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "hud/Controls.h"
#include "hud/PointSoundManager.h"
#include "hud/VehicleControlPanels.h"
#include "player/CastResult.h"
#include "player/HitEntity.h"
#include "player/TargetManager.h"
#include "vehicles/DrivableMech.h"
#include "vehicles/MechController.h"
#include "vehicles/VehicleGunMount.h"
#include "vehicles/VehicleStatus.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <stdexcept>

namespace Game::Mech {

using Game::Weapons::CombatStats;

namespace {
// The shots fired by what runs in `fire`, for the run's summary.
template <typename F>
void Counted(F&& fire) {
    // The growth of the shared counter is added, not the number of attack calls: from 10 to 12
    // adds 2, and an attack that leaves the counter alone adds nothing.
    const int64_t before = CombatStats::Shots;
    fire();
    DrivableMech::MechRunStats().shots += int(CombatStats::Shots - before);
}
}  // namespace

void MechGunController::Awake() { audioSource_ = GetComponent<engine::AudioSource>(); }

// The driver recorded in the vehicle's status comes first; the one given to Init serves when there
// is no status or it names nobody.
Game::Character::HitEntity* MechGunController::Driver() const {
    if (Game::Vehicle::VehicleStatus* status = vehStatus_.Get())
        if (Game::Character::HitEntity* d = status->GetVehicleDriver()) return d;
    return driver_.Get();
}

void MechGunController::Init(DrivableMech* mech, Game::Character::HitEntity* driver) {
    currentMech_ = mech;
    driver_ = driver;
    if (!mech) return;
    vehStatus_ = mech->gameObject().GetComponentInChildren<Game::Vehicle::VehicleStatus>(true);
    // Cleared before the lookup, so that if the panel throws, no indicator from an earlier ride
    // remains and Update skips the display.
    RechargeIndicator.Reset();
    try {
        RechargeIndicator = Game::GlobalComponent::MechControlPanel::Instance()->ReloadIndicator;
    } catch (const std::runtime_error&) {
        // No HUD in this scene: nothing shows the reload.
    }
    // This has to follow the status lookup above, since Driver asks the status first.
    Game::Character::HitEntity* owner = Driver();
    using Game::Vehicle::MountGun;
    engine::GameObject* launcherPoint = mech->LauncherPoint1.Get();
    // The launcher is given the parent of its point as well as the point itself; a point without a
    // parent serves as both.
    engine::GameObject* launcherParent =
        launcherPoint && launcherPoint->transform().Parent() ? &launcherPoint->transform().Parent()->gameObject() : launcherPoint;
    rangeWeaponProjectile_ =
        MountGun<Game::Weapons::RangeWeaponProjectile>(LauncherPrefab.Get(), launcherParent, launcherPoint, owner);
    if (auto* launcher = rangeWeaponProjectile_.Get()) {
        // Clears any damage handler set on this gun before.
        launcher->InflictDamageEvent = nullptr;
        // The handler captures nothing and works from the weapon passed in, so it does not depend
        // on this controller.
        launcher->PerformAttackEvent = [](Game::Weapons::Weapon* w) {
            // The cast holds because the handler is set only on the launcher, which is a ranged
            // weapon.
            auto* l = static_cast<Game::Weapons::RangedWeapon*>(w);
            if (auto* sounds = Game::GlobalComponent::PointSoundManager::Instance())
                if (l->SoundAttack) sounds->PlayCustomClipAtPoint(l->transform().Position(), l->SoundAttack);
            if (auto* weapons = Game::Weapons::WeaponManager::Instance()) weapons->StartShootSFX(l->MuzzleTransform(), l->ShotSfx);
            l->RechargeCall();
        };
    }
    rangedWeapon1_ = MountGun<Game::Weapons::RangedWeapon>(RangedWeaponPrefab.Get(), mech->LasergunPoint1.Get(),
                                                         mech->LasergunPoint1.Get(), owner);
    rangedWeapon2_ = MountGun<Game::Weapons::RangedWeapon>(RangedWeaponPrefab.Get(), mech->LasergunPoint2.Get(),
                                                         mech->LasergunPoint2.Get(), owner);
    // One sound serves the pair.
    if (auto* laser = rangedWeapon1_.Get())
        laser->PerformAttackEvent = [this](Game::Weapons::Weapon* w) { w->PlayAttackSound(audioSource_.Get()); };
}

// The guns are handed back before the resets, while the references still lead to them.
void MechGunController::DeInit() {
    Game::Vehicle::ReleaseGun(rangedWeapon1_.Get());
    Game::Vehicle::ReleaseGun(rangedWeapon2_.Get());
    Game::Vehicle::ReleaseGun(rangeWeaponProjectile_.Get());
    rangedWeapon1_.Reset();
    rangedWeapon2_.Reset();
    rangeWeaponProjectile_.Reset();
    currentMech_.Reset();
    driver_.Reset();
    vehStatus_.Reset();
}

bool MechGunController::DirectionPermittedForShooting(const engine::Vec3& d) const {
    if (!LimitedShotDirections) return true;
    DrivableMech* mech = currentMech_.Get();
    // A vector of almost no length has no direction, so it is refused before the normalization
    // below.
    if (!mech || glm::length(d) < 1e-6f) return false;
    // The mech faces its negative forward axis: shots go out round the backward one.
    const engine::Vec3 f = mech->transform().Forward();
    const engine::Vec3 u = glm::normalize(d);
    // The sine used below is the same for 30 and 150 degrees, so it cannot tell front from back.
    // This test settles that first, letting through only directions within about 78 degrees of
    // where the mech faces.
    if (glm::dot(f, u) > -0.2f) return false;
    // Rounding can push the value slightly past 1, where the arcsine is undefined.
    const float side = std::clamp(glm::cross(u, f).y, -1.f, 1.f);
    // With the forward axis at (0, 0, 1), a shot along (0.5, 0, -0.866) has a dot product of
    // -0.866 and a side of -0.5, so the angle is -30 degrees; it passes if the permitted angle is
    // at least 30.
    const float a = glm::degrees(std::asin(side));
    return a >= -float(PermittedAngleForShooting) && a <= float(PermittedAngleForShooting);
}

void MechGunController::FireLauncher() {
    auto* launcher = rangeWeaponProjectile_.Get();
    if (!launcher) return;
    Game::Character::HitEntity* owner = Driver();
    engine::GameObject* projectile = launcher->Projectile.Get();
    // The projectile decides the kind of attack: one with a homing component is sent after a
    // target, another flies straight.
    const bool homing = projectile && projectile->GetComponent<Game::Weapons::HomingProjectile>();
    // Without the aim service the shot goes out of the muzzle.
    engine::Vec3 direction = launcher->MuzzleTransform().Forward();
    Game::Character::CastResult cast;
    // This default gives a homing shot a point to fly to, at full range ahead of the muzzle, when
    // there is no target manager to make a cast.
    cast.HitPosition = launcher->MuzzlePosition() + direction * launcher->AttackDistance;
    if (auto* aim = Game::Character::TargetManager::Get())
        cast = aim->ShootFromCamera(owner, launcher->ScatterVector(), &direction, launcher->AttackDistance, launcher, false);
    Counted([&] {
        if (!homing) {
            // A homing shot skips this length test because it is given a target, not a direction.
            if (glm::length(direction) > 1e-4f) launcher->Attack(owner, glm::normalize(direction));
        } else if (Game::Character::HitEntity* target = cast.HitEntity.Get()) {
            // An entity under the aim is followed; otherwise the projectile heads for the fixed
            // point of the cast.
            launcher->HomingAttack(owner, target);
        } else {
            launcher->HomingAttack(owner, cast.HitPosition);
        }
    });
}

void MechGunController::FireLasers() {
    auto* aim = Game::Character::TargetManager::Get();
    Game::Character::HitEntity* owner = Driver();
    Game::Weapons::RangedWeapon* lasers[2] = {rangedWeapon1_.Get(), rangedWeapon2_.Get()};
    engine::Vec3 directions[2] = {engine::Vec3(0.f), engine::Vec3(0.f)};
    // Both casts first, then the shots, so the first laser's shot cannot change the second's aim.
    for (int i = 0; i < 2; ++i)
        if (lasers[i]) {
            // The muzzle direction stands if there is no target manager; a laser that is not
            // mounted keeps its zero vector.
            directions[i] = lasers[i]->MuzzleTransform().Forward();
            if (aim)
                aim->ShootFromCamera(owner, lasers[i]->ScatterVector(), &directions[i], lasers[i]->AttackDistance, lasers[i],
                                 false);
        }
    Counted([&] {
        // The lasers are judged one by one, so one may fire while the other's direction is
        // refused.
        for (int i = 0; i < 2; ++i)
            if (lasers[i] && glm::length(directions[i]) > 1e-4f && DirectionPermittedForShooting(directions[i]))
                lasers[i]->Attack(owner, glm::normalize(directions[i]));
    });
}

void MechGunController::Update() {
    DrivableMech* mech = currentMech_.Get();
    const auto* c = mech ? mech->controller() : nullptr;
    // Unlike the helicopter's guns, these ask only for an initialized controller and need no
    // particular movement state.
    if (!c || !c->IsInitialized) return;
    using Game::GlobalComponent::Controls;
    // The two buttons are independent, so launcher and lasers can fire in the same frame.
    if (Controls::GetButton(SecondWeaponShootStateName)) FireLauncher();
    if (Controls::GetButton(FirstWeaponShootStateName)) FireLasers();
    // The indicator is refreshed whether or not a button is held, with the status kept within 0
    // and 1 for the fill.
    if (engine::Image* indicator = RechargeIndicator.Get())
        if (auto* launcher = rangeWeaponProjectile_.Get()) indicator->SetFillAmount(std::clamp(launcher->GetRechargeStatus(), 0.f, 1.f));
}

}  // namespace Game::Mech
