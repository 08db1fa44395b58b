#pragma once
// The traffic service of a level. Instance: found in the scene on first use and cached; fails with
// "TrafficManager is not initialized" when the scene has none.
#include "engine/scene/Behaviour.h"

namespace Game::Traffic {

class TrafficManager : public engine::Behaviour {
public:
    static constexpr const char* kNotInitializedMessage = "TrafficManager is not initialized";

    // Game time of the last transforming-robot spawn.
    double lastTransformerSpawnTime = 0;

    static TrafficManager* Instance();

    // The robot spawn timer restarts from now (the player's resurrection).
    void ResetTransformersSpawnTime();
};

}  // namespace Game::Traffic
