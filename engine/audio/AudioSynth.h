#pragma once
// The game's sound effects and music, made in code (no recordings exist): each call returns the
// same clip, built once. Deterministic; draws nothing from the game's random generator.
#include "engine/audio/AudioClip.h"

#include <memory>

namespace engine {

class AudioSynth {
public:
    static constexpr int kRate = 22050;

    static std::shared_ptr<AudioClip> Shot();        // gunshot crack, 0.35 s
    static std::shared_ptr<AudioClip> Explosion();   // boom and rumble, 1.6 s
    static std::shared_ptr<AudioClip> Hit();         // punch or impact thud, 0.15 s
    static std::shared_ptr<AudioClip> Footstep();    // soft step, 0.09 s
    static std::shared_ptr<AudioClip> EngineLoop();  // car engine idle, loops seamlessly, 1 s
    static std::shared_ptr<AudioClip> Siren();       // police siren, loops, 2 s
    static std::shared_ptr<AudioClip> Horn();        // car horn, two tones, 0.5 s
    static std::shared_ptr<AudioClip> UiClick();     // button click, 0.04 s
    static std::shared_ptr<AudioClip> MusicLoop();   // background music, loops, 8 s
};

}  // namespace engine
