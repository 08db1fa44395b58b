#pragma once
// A sound player on an object: 2D (spatialBlend 0) or positional (1), with clip, volume, pitch,
// loop, start offset, delayed start and one-shots. Playback time runs on the real-time clock, so
// sounds go on while the game is paused; without a device the same state and timing are kept.
// Changing the clip stops the source; disabling the component stops it.
#include "engine/audio/AudioClip.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume = 1;        // 0..1
    float pitch = 1;         // playback speed, > 0
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float spatialBlend = 0;  // 0: 2D, 1: positional
    float minDistance = 1;   // full volume within
    float maxDistance = 500; // no further attenuation beyond

    void Play();
    // Starts after `delaySeconds` of real time.
    void PlayDelayed(double delaySeconds);
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever the source plays, at volume * volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    // The clip or a one-shot is playing (not paused, not waiting for a delayed start).
    bool isPlaying() const;
    // Playback position of the clip in seconds; set while stopped, it is where Play starts.
    double time() const { return main_.position; }
    void SetTime(double seconds);

    // A positional one-shot on a temporary object, removed when the clip ends.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vec3& position, float volume = 1);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // --- the audio system's side ---
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        double delay = 0;
        float volumeScale = 1;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        uint32_t alSource = 0;
    };
    // Advances every voice by dt seconds of real time; returns false when nothing plays.
    bool Advance(double dt);
    Voice& MainVoice() { return main_; }
    std::vector<Voice>& OneShots() { return oneShots_; }
    int systemIndex = -1;
    // The system playing this source; cleared when either goes, so neither outlives the link.
    AudioSystem* system = nullptr;

private:
    std::shared_ptr<AudioClip> clip_;
    Voice main_;
    std::vector<Voice> oneShots_;
    bool started_ = false;
};

}  // namespace engine
