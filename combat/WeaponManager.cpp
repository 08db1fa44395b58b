/*
 * Lights one shared muzzle flash for a short time and passes shots and bullet traces on to their
 * effect objects. StartShootSFX moves the flash to the firing muzzle and starts a countdown, which
 * Update runs down until StopShootSFX hides the flash.
 */
#include "combat/WeaponManager.h"
#include "hud/UIGame.h"

#include "combat/GunSFX.h"
#include "combat/TraceSFX.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Game::Weapons {

void WeaponManager::Awake() {
    RegisteredSingleton::Awake();
    if (engine::GameObject* f = FlashLight.Get()) f->SetActive(false);
}

void WeaponManager::Update() {
    if (!DoFlash || !isFlashing) return;
    flashTimeout -= static_cast<float>(engine::Time::DeltaTime());
    // Strictly below zero, so even a FlashDuration of 0 shows the flash until an update with time
    // passed.
    if (flashTimeout < 0.f) StopShootSFX();
}

void WeaponManager::StartShootSFX(engine::Transform& muzzle, ShotSFXType type) {
    if (engine::GameObject* f = FlashLight.Get(); f && DoFlash) {
        f->transform().SetParent(&muzzle, false);
        f->transform().SetLocalPosition(engine::Vec3(0.f));
        f->SetActive(true);
        isFlashing = true;
        // A new shot restarts the countdown instead of adding to it: with 0.1 s, a second shot
        // 0.06 s after the first keeps the flash lit for 0.16 s in total.
        flashTimeout = FlashDuration;
    }
    if (GunSFX* sfx = GetShotSFX(type)) sfx->Emit(muzzle.Position(), muzzle.Forward());
}

void WeaponManager::StopShootSFX() {
    if (engine::GameObject* f = FlashLight.Get()) f->SetActive(false);
    isFlashing = false;
}

GunSFX* WeaponManager::GetShotSFX(ShotSFXType type) const {
    switch (type) {
        case ShotSFXType::Laser:
            return LaserShotSfx.Get();
        case ShotSFXType::AlternativeLaser:
            return AlternativeLaserShotSfx.Get();
        // Kinds other than the two lasers share the gun effect, so a new kind needs its own case
        // to look different.
        default:
            return GunShotSfx.Get();
    }
}

void WeaponManager::StartTraceSfx(engine::Transform& muzzle, const engine::Vec3& direction, float length) {
    if (TraceSFX* trace = TraceSFX::Instance()) trace->Emit(muzzle.Position(), direction, length);
}

void WeaponManager::ResetShootSFX() {
    StopShootSFX();
    if (engine::GameObject* f = FlashLight.Get()) f->transform().SetParent(&transform(), false);
    for (GunSFX* sfx : {GunShotSfx.Get(), LaserShotSfx.Get(), AlternativeLaserShotSfx.Get()})
        if (sfx) sfx->transform().SetParent(&transform(), false);
}

void WeaponManager::CloseWeaponPanel() {
    if (engine::GameObject* p = chooseWeaponPanel.Get()) p->SetActive(false);
    if (Game::UI::UIGame* hud = Game::UI::UIGame::Instance()) hud->Resume();
}

}  // namespace Game::Weapons
