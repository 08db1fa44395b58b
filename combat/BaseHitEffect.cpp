/*
 * Moves the effect to the hit point and plays particles there: the base plays its own systems,
 * while the blood variant plays a randomly picked pooled prefab and hands the copy back after a
 * delay.
 */
#include "combat/BaseHitEffect.h"

#include "combat/BloodHitEffect.h"
#include "core/PoolManager.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Game::Character::Extras {

void BaseHitEffect::Emit(const engine::Vec3& position) {
    transform().SetPosition(position);
    for (auto* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>()) system->Play();
}

void BloodHitEffect::Emit(const engine::Vec3& position) {
    transform().SetPosition(position);
    PoolManager* pool = PoolManager::FindInstance();
    // Without prefabs or a pool the effect falls back to its own particle systems.
    if (BloodSFXPrefabs.empty() || !pool) {
        BaseHitEffect::Emit(position);
        return;
    }
    engine::GameObject* prefab =
        BloodSFXPrefabs[size_t(engine::Random::Range(0, static_cast<int>(BloodSFXPrefabs.size())))].Get();
    // A picked slot whose prefab is gone shows nothing.
    if (!prefab) return;
    if (engine::GameObject* copy = pool->GetFromPool(prefab, position)) {
        for (auto* system : copy->GetComponentsInChildren<engine::ParticleSystem>()) system->Play();
        pool->ReturnToPoolWithDelay(copy, DestructPrefabTime);
    }
}

}  // namespace Game::Character::Extras
