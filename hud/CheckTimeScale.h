#pragma once
// Menu and HUD sounds that must stop while the game is paused: the audio source on the same object
// is enabled exactly while the time scale is not 0.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioSource;
}

class CheckTimeScale : public engine::Behaviour {
public:
    void Update() override;

private:
    engine::Weak<engine::AudioSource> aud_;
};
