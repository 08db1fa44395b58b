#pragma once
// A vehicle's sound set: the gear-shift clip and the engine clips per gear. Each vehicle keeps
// its own copy, so a car entered never changes the sounds of another.
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

namespace Game::Vehicle {

class VehicleSound : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> GearShiftSound;
    std::vector<std::shared_ptr<engine::AudioClip>> EngineSounds;
};

}  // namespace Game::Vehicle
