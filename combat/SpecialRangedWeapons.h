#pragma once
// Firearms with their own rules: the minigun spins its barrel up before it fires, the energy gun
// pays each shot with the player's stamina instead of a cartridge.
#include "combat/RangedWeapon.h"

namespace Game::Weapons {

class MinigunRangedWeapon : public RangedWeapon {
public:
    engine::Weak<engine::GameObject> RotatedObject;
    engine::Weak<engine::GameObject> RotationAxisY;
    float RotateToShooting = 10.f;
    float CrankingCounter = 1.f;
    float currentRotateSpeed = 0.f;

    // Idle while the barrel spins up; the spin grows once per physics step however often the
    // state is asked, so the spin-up takes RotateToShooting / CrankingCounter seconds.
    RangedAttackState GetRangedAttackState() override;
    void FixedUpdate() override;
    void DeInit() override;

private:
    bool crankedThisStep_ = false;
};

class EnergyAmmoRangedWeapon : public RangedWeapon {
public:
    float EnergyPerShot = 1.f;

    int AmmoInCartridgeCount() const override;
    int AmmoCount() const override { return AmmoInCartridgeCount(); }
    std::string AmmoCountText() const override { return std::to_string(AmmoInCartridgeCount()); }
    void ChangeAmmo(int amount) override;
    // Never reloads: it shoots while the stamina pays for a shot.
    RangedAttackState GetRangedAttackState() override;
    void DeInit() override {}
};

}  // namespace Game::Weapons
