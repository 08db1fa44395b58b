#pragma once
// Standing searches that keep screen marks on the nearest things worth going to: free vehicles,
// people hostile to the player and pickups. They start once the screen marks are awake.
#include "engine/scene/Behaviour.h"

namespace content::shell {

class MarkSearches : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace content::shell
