#pragma once
// A marker in the city: the pedestrian templates of its area and their weights. The traffic
// manager blends the markers into one list per sector.
#include "engine/scene/Behaviour.h"
#include "vehicles/PrefabDistribution.h"

namespace Game::Traffic {

class CivilianWeightObject : public engine::Behaviour {
public:
    bool IsDebug = false;
    // Every template must carry a BaseNPC.
    PrefabDistribution Distribution;
};

}  // namespace Game::Traffic
