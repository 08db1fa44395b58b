/*
 * Holds the master volume and the pause flag as global values, and keeps enabled listeners in a
 * list from which Active picks the first usable one.
 */
#include "engine/audio/AudioListener.h"

#include "engine/scene/EnabledList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float g_volume = 1;
bool g_pause = false;
}  // namespace

float AudioListener::volume() { return g_volume; }
// NaN would pass through the clamp, so non-finite values mean full volume.
void AudioListener::SetVolume(float v) { g_volume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f; }
bool AudioListener::pause() { return g_pause; }
void AudioListener::SetPause(bool paused) { g_pause = paused; }

using Listeners = EnabledList<AudioListener>;

// Keeps the list from holding a destroyed listener.
AudioListener::~AudioListener() { Listeners::Leave(this); }
void AudioListener::OnEnable() { Listeners::Join(this); }
void AudioListener::OnDisable() { Listeners::Leave(this); }

AudioListener* AudioListener::Active() {
    for (AudioListener* l : Listeners::Items())
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine
