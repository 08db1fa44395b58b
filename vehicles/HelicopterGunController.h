#pragma once
// The helicopter's guns, lent from the pool while the player flies: "Fire" fires the minigun,
// "Fire2" a rocket from the next of the rocket mounts in turn, both along the camera's aim (a shot
// aimed behind is turned to the front) and only while airborne.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioSource;
}
namespace Game::Character {
class HitEntity;
}
namespace Game::Weapons {
class RangedWeapon;
class RangeWeaponProjectile;
class Weapon;
}  // namespace Game::Weapons

namespace Game::Vehicle {

class DrivableHelicopter;

class HelicopterGunController : public engine::Behaviour {
public:
    static constexpr const char* MinigunShootStateName = "Fire";
    static constexpr const char* LauncherShootStateName = "Fire2";

    engine::Weak<engine::GameObject> MinigunPrefab;
    engine::Weak<engine::GameObject> LauncherPrefab;

    void Awake() override;
    void Init(DrivableHelicopter* helicopter, Game::Character::HitEntity* driver);
    void DeInit();
    void FixedUpdate() override;

    // The shot direction for a world aim: a direction behind the helicopter is mirrored forward.
    engine::Vec3 FrontDirection(const engine::Vec3& aim) const;
    // Whether the guns may fire now (the helicopter flies).
    bool CanFire() const;
    void FireMinigun();
    void FireRocket();
    int CurrentLauncherPointIndex() const { return currentLauncherPointIndex_; }
    Game::Weapons::RangedWeapon* minigun() const { return minigun_.Get(); }
    Game::Weapons::RangeWeaponProjectile* launcher() const { return launcher_.Get(); }

private:
    void Fire(Game::Weapons::RangedWeapon& weapon);

    engine::Weak<DrivableHelicopter> helicopter_;
    engine::Weak<Game::Character::HitEntity> driver_;
    engine::Weak<Game::Weapons::RangedWeapon> minigun_;
    engine::Weak<Game::Weapons::RangeWeaponProjectile> launcher_;
    engine::Weak<engine::AudioSource> audioSource_;
    int currentLauncherPointIndex_ = 0;
};

}  // namespace Game::Vehicle
