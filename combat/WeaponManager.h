#pragma once
// The scene's weapon effects: the muzzle flash with its timeout, the three shot effects chosen by
// the shot kind, and the bullet trace.
#include "combat/WeaponArchetype.h"
#include "core/SingletonRegistered.h"
#include "engine/math/Types.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Game::Weapons {

class GunSFX;

class WeaponManager : public RegisteredSingleton<WeaponManager> {
public:
    static constexpr const char* kNotInitializedMessage = "WeaponManager is not initialized";
    static WeaponManager* Instance() { return TryInstance(); }

    // The flash: an object shown while it burns (its "intensity" is 1 while shown).
    engine::Weak<engine::GameObject> FlashLight;
    engine::Weak<GunSFX> GunShotSfx, LaserShotSfx, AlternativeLaserShotSfx;
    bool DoFlash = true;
    float FlashDuration = 0.1f;
    engine::Weak<engine::GameObject> chooseWeaponPanel;
    float flashTimeout = 0.f;
    bool isFlashing = false;

    void Awake() override;
    void Update() override;

    // Flash at the muzzle and the shot effect of the kind along the muzzle's forward. With DoFlash
    // off no flash is lit, so none is ever left burning.
    void StartShootSFX(engine::Transform& muzzle, ShotSFXType type);
    void StopShootSFX();
    GunSFX* GetShotSFX(ShotSFXType type) const;
    void StartTraceSfx(engine::Transform& muzzle, const engine::Vec3& direction, float length = 60.f);
    // The flash and the shot effects back under the manager, so they do not vanish with a
    // replaced player model.
    void ResetShootSFX();
    void CloseWeaponPanel();
};

}  // namespace Game::Weapons
