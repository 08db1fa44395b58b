/*
 * Plays an explosion's sound at once and shows its effect either with this object's own particle
 * systems or with a pooled copy. The copy is handled in a routine of its own, so Emit does not
 * wait for it and several copies can be shown at the same time.
 */
#include "camera/extras/ExplosionSFX.h"

#include "core/PoolManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Game::Character {

void ExplosionSFX::Awake() {
    RegisteredSingleton::Awake();
    emmiters_ = gameObject().GetComponentsInChildren<engine::ParticleSystem>(true);
}

void ExplosionSFX::Emit(const engine::Vec3& position, engine::GameObject* effect,
                        std::shared_ptr<engine::AudioClip> clip, float volume) {
    ExplosionPrefab = effect;
    if (clip)
        engine::AudioSource::PlayClipAtPoint(std::move(clip), position, volume);
    else if (PlayExplosionSound)
        PlayExplosionSound(position);
    if (!effect) {
        // The emitters are shared by all explosions without a template, so each new one moves this
        // object to its own position.
        transform().SetPosition(position);
        for (engine::ParticleSystem* p : emmiters_) p->Play();
        return;
    }
    StartRoutine(ShowCopy(effect, position));
}

engine::Routine ExplosionSFX::ShowCopy(engine::GameObject* effect, engine::Vec3 position) {
    PoolManager* pool = PoolManager::FindInstance();
    if (!pool) {
        engine::Log::Error("ExplosionSFX: no PoolManager for the effect {}", effect->Name());
        co_return;
    }
    engine::Weak<engine::GameObject> copy = pool->GetFromPool(effect, position);
    if (!copy) co_return;
    co_await engine::WaitSeconds(PrefabDestructTime);
    // The pool and the copy may both have gone during the wait, so the pool is looked up again and
    // the copy is checked before it is returned.
    PoolManager* after = PoolManager::FindInstance();
    if (engine::GameObject* go = copy.Get(); go && after) after->ReturnToPool(go);
}

}  // namespace Game::Character
