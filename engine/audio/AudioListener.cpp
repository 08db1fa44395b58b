#include "engine/audio/AudioListener.h"

#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float g_volume = 1;
bool g_pause = false;
}  // namespace

float AudioListener::volume() { return g_volume; }
void AudioListener::SetVolume(float v) { g_volume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f; }
bool AudioListener::pause() { return g_pause; }
void AudioListener::SetPause(bool paused) { g_pause = paused; }

AudioListener* AudioListener::Active() {
    AudioListener* found = nullptr;
    World::Get().ForEachComponent(false, [&](Component* c) {
        auto* l = dynamic_cast<AudioListener*>(c);
        if (l && l->IsActiveAndEnabled()) found = l;
        return found == nullptr;
    });
    return found;
}

}  // namespace engine
