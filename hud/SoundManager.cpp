/*
 * Holds the sound and music volumes, announces changes on their channels and writes them to the
 * profile. The game-sound channel carries the sound volume or 0, depending on the mute flag, which
 * is not itself stored.
 */
#include "hud/SoundManager.h"

#include "core/BaseProfile.h"

#include <memory>

namespace Game::Managers {

SoundManager* SoundManager::instance() {
    static const std::unique_ptr<SoundManager> manager(new SoundManager());
    return manager.get();
}

SoundManager::SoundManager()
    : soundValue_(core::BaseProfile::SoundVolume()), musicValue_(core::BaseProfile::MusicVolume()) {}

void SoundManager::SetSoundValue(float value) {
    SoundChanged(value);
    GameSoundChanged(gameSoundMuted_ ? 0.f : value);
    soundValue_ = value;
    core::BaseProfile::SetSoundVolume(value);
}

void SoundManager::SetMusicValue(float value) {
    MusicChanged(value);
    musicValue_ = value;
    core::BaseProfile::SetMusicVolume(value);
}

// The flag changes first, then the unchanged volume is sent again so that game-sound listeners get
// 0 or the real value. Sound listeners are notified too.
void SoundManager::SetGameSoundMuted(bool muted) {
    gameSoundMuted_ = muted;
    SetSoundValue(soundValue_);
}

// GameSound falls in with Sound here and returns the volume without the mute; GameSoundValue
// applies it.
float SoundManager::GetValueByType(SoundType type) const {
    return type == SoundType::Music ? musicValue_ : soundValue_;
}

void SoundManager::SetValueByType(float value, SoundType type) {
    if (type == SoundType::Music)
        SetMusicValue(value);
    else
        SetSoundValue(value);
}

void SoundManager::AddValueChangeByType(SoundType type, ValueChanged::Handler listener) {
    switch (type) {
        case SoundType::Sound:
            SoundChanged.Add(std::move(listener));
            break;
        case SoundType::Music:
            MusicChanged.Add(std::move(listener));
            break;
        case SoundType::GameSound:
            GameSoundChanged.Add(std::move(listener));
            break;
    }
}

}  // namespace Game::Managers
