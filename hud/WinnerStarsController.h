#pragma once
// The stars won at a level's end.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

class WinnerStarsController : public engine::Behaviour {
public:
    std::vector<engine::Weak<engine::GameObject>> Stars;

    // All hidden until a level is won.
    void Awake() override { SetStarts(0); }
    // The first `count` stars, at most all of them.
    void SetStarts(int count);
};
