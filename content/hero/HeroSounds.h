#pragma once
// The hero's footstep, splash and breathing sounds. Each step or splash clip lasts one step at
// full speed (the sound, then silence), so the body's footstep countdown over the clip's length
// sets the cadence.
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

namespace content::hero {

std::vector<std::shared_ptr<engine::AudioClip>> FootstepClips();
std::vector<std::shared_ptr<engine::AudioClip>> SplashClips();
// The heavy-breathing loop played while the hero is out of stamina.
std::shared_ptr<engine::AudioClip> BreathingClip();
// The wind rushing past in super flight, replayed while flying.
std::vector<std::shared_ptr<engine::AudioClip>> FlightClips();

}  // namespace content::hero
