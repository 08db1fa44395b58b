#pragma once
// The vehicle guns' weapons: taken from the pool onto a mount, owned by the driver, firing
// endlessly with the scatter taken round the muzzle, their hits applied as bullets; and put back.
#include "combat/RangedWeapon.h"
#include "core/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "player/DamageType.h"
#include "player/HitEntity.h"

namespace Game::Vehicle {

// `parent` carries the weapon at zero local pose; `muzzle` is where its shots start.
template <typename W>
W* MountGun(engine::GameObject* templ, engine::GameObject* parent, engine::GameObject* muzzle,
            Game::Character::HitEntity* driver) {
    PoolManager* pool = PoolManager::FindInstance();
    if (!pool || !templ || !parent) return nullptr;
    W* w = pool->GetFromPool<W>(templ);
    if (!w) return nullptr;
    w->transform().SetParent(&parent->transform(), false);
    w->transform().SetLocalPosition(engine::Vec3(0.f));
    w->transform().SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
    if (muzzle) w->Muzzle = muzzle;
    // Endless before Init, so the first cartridge is loaded at once.
    w->IsFiniteAmmo = false;
    w->Init();
    w->SetWeaponOwner(driver);
    w->SetScatterCalculateFromMuzzle();
    w->InflictDamageEvent = [](Game::Weapons::Weapon* weapon, Game::Character::HitEntity* owner,
                               Game::Character::HitEntity* victim, const engine::Vec3& pos, const engine::Vec3& vec,
                               float reduction) {
        if (victim) victim->OnHit(Game::Character::DamageType::Bullet, owner, weapon->Damage, pos, vec, reduction);
    };
    return w;
}

inline void ReleaseGun(Game::Weapons::RangedWeapon* w) {
    if (!w) return;
    w->InflictDamageEvent = nullptr;
    w->PerformAttackEvent = nullptr;
    w->DeInit();
    if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(&w->gameObject());
}

}  // namespace Game::Vehicle
