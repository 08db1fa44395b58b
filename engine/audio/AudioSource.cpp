/*
 * Tracks playback as voices: a main one for the source's clip and a list of one-shots, each with
 * its own position, delay and pause flag. Starting a voice adds the source to the audio system;
 * Advance then moves the voices on by real time, drops finished one-shots and tells whether
 * anything still plays. Stop, SetTime and a new Play give the device voice back, while position
 * and timing are kept here and do not need one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Moves a voice on by dt; false once it has finished.
bool Step(AudioSource::Voice& v, double dt, float pitch) {
    // A paused voice still reports true, so pausing does not count as finishing.
    if (!v.playing || v.paused || !v.clip) return v.playing;
    if (v.delay > 0) {
        v.delay -= dt;
        if (v.delay > 0) return true;
        // The part of dt beyond the delay is played at once: a delay of 0.1 with a dt of 0.25
        // leaves 0.15 s.
        dt = -v.delay;
        v.delay = 0;
    }
    const double len = v.clip->length();
    // A negative pitch counts as 0, which holds the position.
    v.position += dt * std::max(0.f, pitch);
    if (v.position >= len) {
        if (v.loop && len > 0) {
            // The remainder copes with a step over several rounds: position 5 in a clip of 2 s
            // becomes 1. An empty clip cannot loop and ends below.
            v.position = std::fmod(v.position, len);
        } else {
            v.position = 0;
            v.playing = false;
        }
    }
    return v.playing;
}
}  // namespace

AudioSource::~AudioSource() {
    // Through the link, not the world: a world torn down at exit has already lost its systems.
    if (system) system->Remove(this);
    AudioDevice::ReleaseVoice(main_.alSource);
    for (Voice& v : oneShots_) AudioDevice::ReleaseVoice(v.alSource);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves the playback untouched.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(double delaySeconds) {
    if (!clip_) return;
    // A source that is already playing restarts from 0.
    double start = main_.playing ? 0 : main_.position;  // an offset set while stopped is kept
    AudioDevice::ReleaseVoice(main_.alSource);
    main_.clip = clip_;
    main_.position = std::clamp(start, 0.0, std::max(0.0, clip_->length()));
    // An offset at the very end would finish at once, so it starts from the beginning.
    if (main_.position >= clip_->length()) main_.position = 0;
    main_.delay = std::max(0.0, delaySeconds);
    main_.playing = true;
    main_.paused = false;
    main_.loop = loop;
    // Never cleared, so playOnAwake starts the source at most once; enabling it again later does
    // not replay it.
    started_ = true;
    // An inactive source only records its state here; OnEnable adds it to the system.
    if (IsActiveAndEnabled()) AudioSystem::Get().Add(this);
}

void AudioSource::Stop() {
    main_.playing = false;
    main_.paused = false;
    main_.position = 0;
    main_.delay = 0;
    AudioDevice::ReleaseVoice(main_.alSource);
    for (Voice& v : oneShots_) AudioDevice::ReleaseVoice(v.alSource);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (main_.playing) main_.paused = true;
    for (Voice& v : oneShots_) v.paused = true;
}

void AudioSource::UnPause() {
    main_.paused = false;
    for (Voice& v : oneShots_) v.paused = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    // Unlike Play, a one-shot on an inactive source is dropped, not kept for later.
    if (!clip || !IsActiveAndEnabled()) return;
    Voice v;
    v.clip = std::move(clip);
    v.volumeScale = std::max(0.f, volumeScale);
    v.playing = true;
    oneShots_.push_back(std::move(v));
    AudioSystem::Get().Add(this);
}

bool AudioSource::isPlaying() const {
    if (main_.playing && !main_.paused && main_.delay <= 0) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.playing && !v.paused; });
}

void AudioSource::SetTime(double seconds) {
    double len = clip_ ? clip_->length() : 0;
    main_.position = std::isfinite(seconds) ? std::clamp(seconds, 0.0, std::max(0.0, len)) : 0;
    if (main_.position >= len) main_.position = 0;
    // The device voice restarts at the new position on the next update.
    AudioDevice::ReleaseVoice(main_.alSource);
}

bool AudioSource::Advance(double dt) {
    // Copied on each update, so changing `loop` takes effect during playback.
    main_.loop = loop;
    Step(main_, dt, pitch);
    for (Voice& v : oneShots_) Step(v, dt, pitch);
    // Device voices are released before the erase, because a Voice does not release its own when
    // destroyed.
    for (Voice& v : oneShots_)
        if (!v.playing) AudioDevice::ReleaseVoice(v.alSource);
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return !v.playing; }),
                    oneShots_.end());
    return main_.playing || !oneShots_.empty();
}

void AudioSource::Awake() {}

void AudioSource::OnEnable() {
    AudioSystem::Get().Add(this);
    if (playOnAwake && !started_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (system) system->Remove(this);
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vec3& position, float volume) {
    if (!clip) return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform().SetPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->spatialBlend = 1;
    s->volume = volume;
    s->SetClip(clip);
    s->Play();
    // The object outlives the clip slightly: a 1.6 s clip is removed after 1.65 s. This holds
    // because pitch stays at its default of 1.
    World::Get().Destroy(go, clip->length() + 0.05);
}

}  // namespace engine
