#pragma once
// The scene's aiming service: the on-screen crosshair (rest point, position, colour), a low-rate
// auto-aim scan under it, and the shot rays every gun asks before firing. Each cast returns its
// own result, so a caller that casts twice keeps both answers; the last one also stays readable
// as LastCastResult.
#include "core/SingletonRegistered.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Color.h"
#include "engine/scene/Object.h"
#include "player/CastResult.h"

#include <cstdint>

namespace engine {
class Camera;
class GameObject;
class Image;
class RectTransform;
class Toggle;
}  // namespace engine

namespace Game::Weapons {
class RangedWeapon;
}

namespace Game::Character {

class HitEntity;
class Player;

class TargetManager : public RegisteredSingleton<TargetManager> {
public:
    static constexpr const char* kNotInitializedMessage = "TargetManager is not initialized";
    static constexpr float VehiclePierceRange = 4.f;
    static constexpr const char* AutoAimKey = "AutoAim";
    static inline int chatacterLayerNumber = -1;

    uint32_t AimingLayerMask = 0;
    uint32_t ShootingLayerMask = 0;
    bool HideCrosshair = false;
    engine::Weak<engine::Image> CrosshairImage;
    engine::Color CrosshairColor = engine::Color::White();
    // The rest point's rectangle; its centre on screen is where the crosshair rests.
    engine::Weak<engine::RectTransform> CrosshairStart;
    float autoAimPositioningSpeed = 1.f;
    float aimingUpdateRate = 0.5f;
    bool UseAutoAim = false;
    engine::Weak<engine::Toggle> AutoAimToggle;
    bool MoveCrosshair = true;
    bool ColorCrosshair = true;
    engine::Weak<engine::GameObject> AutoAimTarget;
    engine::Weak<engine::Camera> Camera;
    engine::Vec3 HumanoidWeaponHoldPosition{0.f, 1.f, 0.f};

    // The registered service or none.
    static TargetManager* Get() { return TryInstance(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The shot through the crosshair with the weapon's range (the camera's far clip without one).
    CastResult ShootFromCamera(HitEntity* owner, const engine::Vec3& scatter, Weapons::RangedWeapon* weapon);
    CastResult ShootFromCamera(HitEntity* owner, const engine::Vec3& scatter, engine::Vec3* shotDirection,
                               float maxDistance, Weapons::RangedWeapon* weapon, bool humanoidShot);
    CastResult ShootAt(HitEntity* owner, const engine::Vec3& direction, float maxDistance);
    CastResult ShootFromAt(HitEntity* owner, const engine::Vec3& start, const engine::Vec3& direction, float maxDistance);
    CastResult CastWithRay(HitEntity* owner, const engine::Ray& ray, float maxDistance);
    const CastResult& LastCastResult() const { return castResult; }

    engine::Vec3 TargetLocalOffset() const;
    engine::Vec2 CurrCrosshairPosition() const;
    engine::Vec2 RopeAimPosition() const { return ropeAimPosition; }
    engine::Vec2 RestPoint() const;
    engine::Ray GetCameraScreenPointToRay() const;

    void ChangeAutoAim();
    void LoadAutoAim();
    void SaveAutoAim();
    // One scan now (it also runs every aimingUpdateRate seconds).
    void AutoAimScan();

private:
    engine::Camera* Cam() const;
    float FarClip() const;
    void PlaceCrosshair(const engine::Vec2& screen);

    CastResult castResult;
    engine::Vec2 crosshairImagePosition{0.f};
    engine::Vec2 ropeAimPosition{0.f};
    engine::Vec3 autoAimOffset{0.f};
    engine::Weak<Player> player;
    bool warned = false;
};

}  // namespace Game::Character
