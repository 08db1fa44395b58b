#pragma once
// The sound and the visual effect of every explosion. Explosions call Emit on the registered
// instance once each, with their position and effect template.
#include "engine/math/Types.h"
#include "core/SingletonRegistered.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace Game::Character {

class ExplosionSFX : public RegisteredSingleton<ExplosionSFX> {
public:
    static constexpr const char* kNotInitializedMessage = "ExplosionSFX is not initialized";

    // Plays the one-shot sound of type Explosion at a point; set by the sound side of the game.
    // Without it an explosion without a clip is silent.
    static inline std::function<void(const engine::Vec3&)> PlayExplosionSound;

    // Seconds an effect copy lives before it goes back to the pool.
    float PrefabDestructTime = 3;
    // The template of the current effect: the last one passed to Emit.
    engine::GameObject* ExplosionPrefab = nullptr;

    // Sound: the clip at p with the volume factor, or the typed explosion sound without one.
    // Visual: without a template this object's particle systems play at p; with one, a pooled
    // copy of it stands at p for PrefabDestructTime seconds of game time.
    void Emit(const engine::Vec3& position, engine::GameObject* effect,
              std::shared_ptr<engine::AudioClip> clip, float volume);
    void Emit(const engine::Vec3& position, engine::GameObject* effect) {
        Emit(position, effect, nullptr, 1);
    }

    const std::vector<engine::ParticleSystem*>& Emitters() const { return emmiters_; }

    void Awake() override;

private:
    engine::Routine ShowCopy(engine::GameObject* effect, engine::Vec3 position);

    std::vector<engine::ParticleSystem*> emmiters_;
};

}  // namespace Game::Character
