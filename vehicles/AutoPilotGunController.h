#pragma once
// The gun of a police tank, on its autopilot: started and stopped by the autopilot's init and
// de-init notifications. While the crew sits in the tank alive and the player is wanted, the
// turret turns toward the player (or the player's vehicle) and the launcher fires once the target
// lies ahead of the tank, within range and in plain sight; the launcher's reload paces it. On a
// police car (no turret) it stays idle.
#include "vehicles/TankGunController.h"

#include <cstdint>

namespace Game::Vehicle {

class Autopilot;

class AutoPilotGunController : public TankGunController {
public:
    static constexpr float FireAngle = 35.f;     // degrees off the tank's forward axis
    static constexpr float FireDistance = 15.f;  // units

    engine::Weak<Autopilot> m_AutoPilot;
    // What hides the target from the gun (buildings, walls): it holds fire behind them.
    uint32_t SightBlockingLayers = 0;

    // Takes the tank and its seated driver from the autopilot; nothing on a vehicle without a turret.
    void Setup();
    void DeInit();
    bool IsInit() const { return isInit_; }

    // The point to turn to this step; false when the gun holds (not set up, crew out or dead,
    // player not wanted, lying as a ragdoll, or gone).
    bool CurrentTarget(engine::Vec3& target) const;
    // Fires when the target is within the cone and range with a clear line; true when it fired.
    bool Shooting(const engine::Vec3& target);
    bool InFiringCone(const engine::Vec3& target) const;
    bool LineOfFireClear(const engine::Vec3& target) const;

    void Update() override {}
    void FixedUpdate() override;

    int ShotsFired() const { return shots_; }

protected:
    void WeaponAttackEvent(Game::Weapons::Weapon* weapon) override;

private:
    bool isInit_ = false;
    int shots_ = 0;
};

}  // namespace Game::Vehicle
