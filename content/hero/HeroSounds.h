#pragma once
// The hero's footstep and splash sounds. Each clip lasts one step at full speed (the sound, then
// silence), so the body's footstep countdown over the clip's length sets the cadence.
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

namespace content::hero {

std::vector<std::shared_ptr<engine::AudioClip>> FootstepClips();
std::vector<std::shared_ptr<engine::AudioClip>> SplashClips();

}  // namespace content::hero
