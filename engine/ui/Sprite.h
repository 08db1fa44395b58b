#pragma once
// A picture for images: a region of a texture. Without a texture it draws plain colour.
#include "engine/math/Types.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    // Region of the texture: u0, v0 (lower left), u1, v1 (upper right).
    Vec4 uv{0.f, 0.f, 1.f, 1.f};
    // Size in pixels (drives preserve-aspect and the preferred size).
    Vec2 size{0.f};

    // The whole texture, at its pixel size.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture, const std::string& name = "");
};

}  // namespace engine
