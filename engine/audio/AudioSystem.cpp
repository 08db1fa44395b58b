/*
 * Keeps sound playing in the engine's own bookkeeping and copies the result to OpenAL when a
 * device is open. Each update first moves the registered sources forward in time, then places the
 * listener, then makes, adjusts or deletes OpenAL sources so that they match the voices. Without a
 * device only the first step runs. The device, its context and a generation number are shared by
 * the whole process, and clip buffers are uploaded on first use and tied to that generation.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {
ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;
uint64_t g_generation = 0;

// Opening the device lets the sound drivers write a page of their own messages to stderr when
// there is no sound card; the game says it in one line instead.
ALCdevice* OpenQuietly() {
    // Flushed before the switch so earlier text still reaches the real stderr, and again after the
    // open so the drivers' text goes to /dev/null. If either descriptor is missing, the device
    // opens with stderr unchanged.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
    return device;
}

// OpenAL's frame is right-handed: mirror Z.
void AlVector(ALuint src, ALenum what, const Vec3& v) { alSource3f(src, what, v.x, v.y, -v.z); }
}  // namespace

// ---------------------------------------------------------------- device

bool AudioDevice::Open() {
    if (g_device) return true;
    g_device = OpenQuietly();
    if (!g_device) {
        Log::Warning("No audio device; sound runs silent");
        return false;
    }
    g_context = alcCreateContext(g_device, nullptr);
    if (!g_context || !alcMakeContextCurrent(g_context)) {
        Log::Warning("The audio device cannot be used; sound runs silent");
        Close();
        return false;
    }
    // This is state of the current context, so it must follow alcMakeContextCurrent. With a
    // reference distance of 2 and the default rolloff, a source 8 away plays at 2 / (2 + (8 - 2))
    // = 0.25 gain.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    ++g_generation;
    return true;
}

void AudioDevice::Close() {
    if (auto* s = AudioSystem::Find()) s->Advance(0);  // nothing new starts
    // OpenAL wants this order: the context is made non-current, then destroyed, then its device is
    // closed. Open also comes here after a failed context, so either handle may be null.
    if (g_context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(g_context);
    }
    if (g_device) alcCloseDevice(g_device);
    g_context = nullptr;
    g_device = nullptr;
    ++g_generation;
}

bool AudioDevice::IsOpen() { return g_device != nullptr; }
uint64_t AudioDevice::Generation() { return g_generation; }

// A buffer name means something only on the device that made it. One from an earlier generation is
// just forgotten, since the same number may now belong to another clip.
void AudioDevice::ReleaseBuffer(AudioClip& clip) {
    if (clip.alBuffer && g_device && clip.alDevice == g_generation) alDeleteBuffers(1, &clip.alBuffer);
    clip.alBuffer = 0;
}

// Uploads again when the generation differs: a buffer made at generation 1 is stale after a close
// (2) and a new open (3). The size is in bytes, so 22050 mono samples give 44100.
uint32_t AudioDevice::BufferFor(AudioClip& clip) {
    if (!g_device) return 0;
    if (clip.alBuffer && clip.alDevice == g_generation) return clip.alBuffer;
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.Data().data(),
                 static_cast<ALsizei>(clip.Data().size() * sizeof(int16_t)), clip.frequency());
    clip.alBuffer = b;
    clip.alDevice = g_generation;
    return b;
}

void AudioDevice::ReleaseVoice(uint32_t& src) {
    if (src && g_device) {
        alSourceStop(src);
        alDeleteSources(1, &src);
    }
    src = 0;
}

// ---------------------------------------------------------------- system

AudioSystem& AudioSystem::Get() { return World::Get().GetOrAddSystem<AudioSystem>(); }
AudioSystem* AudioSystem::Find() { return World::Get().GetSystem<AudioSystem>(); }

// The sources are not owned here and may outlive the system, so their back pointers are cleared.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) {
        s->systemIndex = -1;
        s->system = nullptr;
    }
}

// A source belongs to one system at most: adding it twice does nothing, and adding it elsewhere
// moves it.
void AudioSystem::Add(AudioSource* s) {
    if (s->system == this) return;
    if (s->system) s->system->Remove(s);
    s->systemIndex = static_cast<int>(sources_.size());
    s->system = this;
    sources_.push_back(s);
}

// Constant-time removal that does not keep order: removing a from [a, b, c] leaves [c, b], with
// c's index set to 0. The fields of s are cleared last because s may itself be the last element,
// whose index was just rewritten.
void AudioSystem::Remove(AudioSource* s) {
    int i = s->systemIndex;
    if (s->system != this || i < 0 || i >= static_cast<int>(sources_.size()) || sources_[i] != s) return;
    sources_[i] = sources_.back();
    sources_[i]->systemIndex = i;
    sources_.pop_back();
    s->systemIndex = -1;
    s->system = nullptr;
}

int AudioSystem::PlayingCount() const {
    return static_cast<int>(std::count_if(sources_.begin(), sources_.end(), [](AudioSource* s) { return s->isPlaying(); }));
}

// Sources play on real time: a paused game (time scale 0) still hears them.
void AudioSystem::OnUpdate(double) { Advance(Time::UnscaledDeltaTime()); }

void AudioSystem::Advance(double dt) {
    const bool paused = AudioListener::pause();
    for (AudioSource* s : sources_)
        if (!paused) s->Advance(dt);
    if (!g_device) return;

    if (AudioListener* l = AudioListener::Active()) {
        const Vec3 p = l->transform().Position(), f = l->transform().Forward(), u = l->transform().Up();
        alListener3f(AL_POSITION, p.x, p.y, -p.z);
        const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }
    alListenerf(AL_GAIN, AudioListener::volume());

    for (AudioSource* s : sources_) {
        // There is no partial blend: 0.4 plays flat and 0.5 plays fully positioned.
        const bool spatial = s->spatialBlend >= 0.5f;
        const Vec3 pos = s->transform().Position();
        auto sync = [&](AudioSource::Voice& v) {
            const bool audible = v.playing && v.delay <= 0 && v.clip;
            if (!audible) {
                AudioDevice::ReleaseVoice(v.alSource);
                return;
            }
            // Starts at the voice's own position, so a voice already 1.5 s in when the device
            // opens is heard from there.
            if (!v.alSource) {
                alGenSources(1, &v.alSource);
                alSourcei(v.alSource, AL_BUFFER, static_cast<ALint>(AudioDevice::BufferFor(*v.clip)));
                alSourcef(v.alSource, AL_SEC_OFFSET, static_cast<float>(v.position));
                alSourcePlay(v.alSource);
            }
            alSourcei(v.alSource, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
            // Only the volume is clamped, before scaling: volume 1.5 with scale 0.5 gives 0.5.
            alSourcef(v.alSource, AL_GAIN, s->mute ? 0.f : std::clamp(s->volume, 0.f, 1.f) * v.volumeScale);
            alSourcef(v.alSource, AL_PITCH, std::clamp(s->pitch, 0.01f, 4.f));
            // A flat source sits at the listener's own position, so neither distance nor direction
            // affects it.
            alSourcei(v.alSource, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
            AlVector(v.alSource, AL_POSITION, spatial ? pos : Vec3(0));
            alSourcef(v.alSource, AL_REFERENCE_DISTANCE, std::max(0.01f, s->minDistance));
            // Never below the minimum distance: 10 and 5 give 10.
            alSourcef(v.alSource, AL_MAX_DISTANCE, std::max(s->minDistance, s->maxDistance));
            ALint state = 0;
            alGetSourcei(v.alSource, AL_SOURCE_STATE, &state);
            // Acts only on a change of state, because alSourcePlay on a source that is already
            // playing restarts it from the beginning.
            bool wantPause = v.paused || paused;
            if (wantPause && state == AL_PLAYING) alSourcePause(v.alSource);
            if (!wantPause && state == AL_PAUSED) alSourcePlay(v.alSource);
        };
        sync(s->MainVoice());
        for (auto& v : s->OneShots()) sync(v);
    }
}

}  // namespace engine
