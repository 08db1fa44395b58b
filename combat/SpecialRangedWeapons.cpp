/*
 * Two firearms that replace the usual readiness check with their own. The minigun raises its spin
 * while its state is being asked for and lets it fall in FixedUpdate once the asking has stopped
 * for a while, so both methods share the spin speed and the once-per-step flag. The energy gun
 * derives its ammunition from the player's stamina and falls back to an ordinary counter for other
 * owners.
 */
#include "combat/SpecialRangedWeapons.h"

#include "engine/math/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/HitEntity.h"
#include "player/StatsManager.h"

namespace Game::Weapons {

using Character::CharacterController::RangedAttackState;

RangedAttackState MinigunRangedWeapon::GetRangedAttackState() {
    LastGetStateTime = engine::Time::Now();
    if (currentRotateSpeed > RotateToShooting) return RangedWeapon::GetRangedAttackState();
    if (!crankedThisStep_) {
        crankedThisStep_ = true;
        currentRotateSpeed += static_cast<float>(engine::Time::FixedDeltaTime()) * CrankingCounter;
    }
    // Keeps pushing back the slowdown in FixedUpdate while the barrel is still gathering speed.
    lastAttackTime = engine::Time::Now();
    return RangedAttackState::Idle;
}

void MinigunRangedWeapon::FixedUpdate() {
    // Cleared before the early return: DeInit can zero the speed while the flag is set, and the
    // barrel could then never start again.
    crankedThisStep_ = false;
    if (currentRotateSpeed <= 0.f) return;
    if (engine::GameObject* barrel = RotatedObject.Get()) {
        if (engine::GameObject* axis = RotationAxisY.Get()) {
            const engine::Vec3 up = axis->transform().Up();
            // The speed is used as degrees per physics step, so 10 turns the barrel 10 degrees
            // each step. Multiplying from the left turns it about the axis object's world up
            // direction.
            barrel->transform().SetRotation(glm::angleAxis(glm::radians(currentRotateSpeed), up) *
                                            barrel->transform().Rotation());
        } else {
            barrel->transform().SetLocalRotation(barrel->transform().LocalRotation() *
                                                 engine::math::Euler(currentRotateSpeed, 0.f, 0.f));
        }
    }
    // With an AttackDelay of 0.1 the barrel starts to slow 1.1 seconds after lastAttackTime.
    if (engine::Time::Now() > lastAttackTime + AttackDelay + 1.0)
        currentRotateSpeed = std::max(0.f, currentRotateSpeed - static_cast<float>(engine::Time::DeltaTime()) * CrankingCounter);
}

void MinigunRangedWeapon::DeInit() {
    RangedWeapon::DeInit();
    currentRotateSpeed = 0.f;
}

int EnergyAmmoRangedWeapon::AmmoInCartridgeCount() const {
    if (IsPlayerOwned() && EnergyPerShot > 0.f)
        if (const auto* stats = Character::Stats::StatsManager::Instance())
            return static_cast<int>(stats->stamina.Current / EnergyPerShot);
    return ammoInCartridgeCount;
}

void EnergyAmmoRangedWeapon::ChangeAmmo(int amount) {
    if (amount < 0 && IsPlayerOwned()) {
        if (auto* stats = Character::Stats::StatsManager::Instance()) stats->stamina.Change(-EnergyPerShot);
    } else {
        ammoInCartridgeCount += amount;
    }
    if (AmmoChangedEvent) AmmoChangedEvent(this);
}

RangedAttackState EnergyAmmoRangedWeapon::GetRangedAttackState() {
    LastGetStateTime = engine::Time::Now();
    // Checked first, so aiming at a friend is reported even during a cooldown.
    if (WeaponOwner() && AimsAtFriendly()) return RangedAttackState::ShootInFriendly;
    if (IsOnCooldown()) return RangedAttackState::Idle;
    if (IsRecharging) return RangedAttackState::Recharge;
    return IsCartridgeEmpty() ? RangedAttackState::Idle : RangedAttackState::Shoot;
}

}  // namespace Game::Weapons
