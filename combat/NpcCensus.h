#pragma once
// The people in play: bodies taken from the pool, those still out, deaths and ragdolls, for the
// run's summary and the scripted player. The bodies keep it themselves, so nothing searches the
// scene for them.
#include "engine/scene/Object.h"

#include <vector>

namespace Game::Enemy {

class BaseNPC;

struct NpcCensus {
    int spawned = 0;
    // Bodies given back to the pool: spawned = returned + the bodies still out.
    int returned = 0;
    int killed = 0;
    int ragdolls = 0;
    std::vector<engine::Weak<BaseNPC>> active;

    static NpcCensus& Get() {
        static NpcCensus census;
        return census;
    }
    int ActiveCount() const {
        int n = 0;
        for (const auto& w : active)
            if (w.Get()) ++n;
        return n;
    }
    void Reset() { *this = NpcCensus{}; }
};

}  // namespace Game::Enemy
