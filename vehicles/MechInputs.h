#pragma once
// One physics step's inputs of a walking mech, handed to its animator driver.
#include "engine/math/Types.h"

namespace Game::Mech {

struct MechInputs {
    engine::Vec3 camMove{0.f};
    engine::Vec2 move{0.f};  // x: turn, y: forward
    engine::Vec3 lookPos{0.f};
    bool right90 = false;
    bool left90 = false;
    bool rotate180 = false;
    bool fire = false;
};

}  // namespace Game::Mech
