#pragma once
// One-shot sounds at world positions, by sound type, by table row name or with the caller's clip,
// each on a pooled sound object handed back to the pool when its clip ends.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "hud/TypeOfSound.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine

namespace Game::GlobalComponent {

class PointSoundManager : public engine::Behaviour {
public:
    struct AudioClipConfig {
        std::string name;
        engine::Weak<engine::GameObject> specificPointSound;
        std::shared_ptr<engine::AudioClip> clip;
        float volume = 1.f;
        TypeOfSound type = TypeOfSound::None;
    };

    // Template objects with an audio source.
    engine::Weak<engine::GameObject> pointSound;
    engine::Weak<engine::GameObject> SamplePointSound3D;
    float Volume = 1.f;
    std::vector<AudioClipConfig> AudioClips;

    // The first manager created; none (logged) while none has registered.
    static PointSoundManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    // Adds a row for a type the scene's table lacks; a row the scene already has is kept as it is.
    void AddClipIfMissing(TypeOfSound type, std::string name, std::shared_ptr<engine::AudioClip> clip, float volume);

    // A random row of that type; "Wrong type" in the log when there is none.
    void PlaySoundAtPoint(const engine::Vec3& position, TypeOfSound type);
    // The last row of that name; "Wrong sound name" when there is none or it has no clip.
    void PlaySoundAtPoint(const engine::Vec3& position, const std::string& soundName);
    void PlaySoundAtPoint(const engine::Vec3& position, std::shared_ptr<engine::AudioClip> clip,
                          float soundVolume);
    void PlayCustomClipAtPoint(const engine::Vec3& position, std::shared_ptr<engine::AudioClip> clip,
                               engine::GameObject* specificPointSound = nullptr);
    void Play3DSoundOnPoint(const engine::Vec3& position, std::shared_ptr<engine::AudioClip> clip);

    // The manager's volume times the game-sound volume (0 while the game is paused).
    float CurrentVolume() const { return Volume * gameSoundVolume_; }

private:
    // The last value of the game-sound channel.
    float gameSoundVolume_ = 1.f;

    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, const engine::Vec3& position, float volume,
                   engine::GameObject* specificPointSound);
};

}  // namespace Game::GlobalComponent
