#pragma once
// A picture for images: a region of a renderer texture. A texture of 0 draws plain colour.
#include "engine/math/Types.h"

#include <cstdint>
#include <string>

namespace engine {

struct Sprite {
    std::string name;
    uint32_t texture = 0;
    // Region of the texture: u0, v0, u1, v1.
    Vec4 uv{0.f, 0.f, 1.f, 1.f};
    // Size in pixels (drives preserve-aspect and the preferred size).
    Vec2 size{0.f};
};

}  // namespace engine
