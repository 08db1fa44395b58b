#pragma once
// A mech's guns, lent from the pool while it is driven: "Fire" fires the two lasers, "Fire2" the
// launcher (homing when its projectile homes), both along the camera's aim; the shots may be held
// to a cone round the way the mech faces.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine
namespace Game::Character {
class HitEntity;
}
namespace Game::Vehicle {
class VehicleStatus;
}
namespace Game::Weapons {
class RangedWeapon;
class RangeWeaponProjectile;
class Weapon;
}  // namespace Game::Weapons

namespace Game::Mech {

class DrivableMech;

class MechGunController : public engine::Behaviour {
public:
    static constexpr const char* FirstWeaponShootStateName = "Fire";
    static constexpr const char* SecondWeaponShootStateName = "Fire2";

    bool LimitedShotDirections = false;
    int PermittedAngleForShooting = 25;
    engine::Weak<engine::GameObject> RangedWeaponPrefab;
    engine::Weak<engine::GameObject> LauncherPrefab;
    engine::Weak<engine::Image> RechargeIndicator;

    void Awake() override;
    void Update() override;
    void Init(DrivableMech* mech, Game::Character::HitEntity* driver);
    void DeInit();
    bool DirectionPermittedForShooting(const engine::Vec3& shootingDirection) const;
    void FireLauncher();
    void FireLasers();

    Game::Weapons::RangedWeapon* rangedWeapon1() const { return rangedWeapon1_.Get(); }
    Game::Weapons::RangedWeapon* rangedWeapon2() const { return rangedWeapon2_.Get(); }
    Game::Weapons::RangeWeaponProjectile* launcher() const { return rangeWeaponProjectile_.Get(); }
    DrivableMech* currentMech() const { return currentMech_.Get(); }

private:
    Game::Character::HitEntity* Driver() const;

    engine::Weak<engine::AudioSource> audioSource_;
    engine::Weak<Game::Weapons::RangedWeapon> rangedWeapon1_, rangedWeapon2_;
    engine::Weak<Game::Weapons::RangeWeaponProjectile> rangeWeaponProjectile_;
    engine::Weak<Game::Vehicle::VehicleStatus> vehStatus_;
    engine::Weak<DrivableMech> currentMech_;
    engine::Weak<Game::Character::HitEntity> driver_;
};

}  // namespace Game::Mech
