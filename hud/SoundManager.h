#pragma once
// The two user volumes, sound and music (0..1, stored at once), and the game-sound mute used while
// the game is paused. Whatever makes sound follows one of the three channels.
#include "player/Multicast.h"

namespace Game::Managers {

class SoundManager {
public:
    enum class SoundType { Sound = 0, Music = 1, GameSound = 2 };
    using ValueChanged = Game::Character::Multicast<float>;

    // Created on first use, with the stored volumes.
    static SoundManager* instance();

    ValueChanged SoundChanged;
    // 0 while the game sound is muted, else the sound volume.
    ValueChanged GameSoundChanged;
    ValueChanged MusicChanged;

    // The channels hear the new value before it is kept and stored.
    void SetSoundValue(float value);
    void SetMusicValue(float value);
    void SetGameSoundMuted(bool muted);
    float GetSoundValue() const { return soundValue_; }
    float GetMusicValue() const { return musicValue_; }
    // What the game-sound channel announces now.
    float GameSoundValue() const { return gameSoundMuted_ ? 0.f : soundValue_; }
    float GetValueByType(SoundType type) const;
    void SetValueByType(float value, SoundType type);
    void AddValueChangeByType(SoundType type, ValueChanged::Handler listener);

private:
    SoundManager();

    bool gameSoundMuted_ = false;
    float soundValue_ = 1.f;
    float musicValue_ = 1.f;
};

}  // namespace Game::Managers
