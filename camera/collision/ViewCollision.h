#pragma once
// The camera's distance tests: how far back from the look point the camera may stand before it
// meets something solid. Hits are classified; see-through hits anywhere along the cast are faded.
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

#include <string>
#include <vector>

namespace engine {
class Collider;
}

namespace Game::Character {

namespace Configs {
class Config;
}

class ViewCollision {
public:
    enum class CollisionClass { Collision = 0, Trigger = 1, Ignore = 2, IgnoreTransparent = 3 };

    explicit ViewCollision(Configs::Config* config) : config(config) {}
    virtual ~ViewCollision() = default;

    // The allowed distance from origin backward along -dir, in ["MinDistance", distance].
    virtual float Process(const engine::Vec3& origin, const engine::Vec3& dir, float distance) = 0;

    // Trigger; ignored (marker for the active mode, or the ignore tag); see-through (marker or the
    // see-through tag); else solid.
    static CollisionClass GetCollisionClass(const engine::Collider& collider, const std::string& ignoreTag,
                                            const std::string& transparentTag);

protected:
    // Hits sorted nearest first: fades every see-through one and returns the distance of the
    // nearest solid one (negative when there is none).
    float NearestSolid(std::vector<engine::RaycastHit>& hits) const;
    // `distance` when nothing solid was hit, else the hit distance less `less`, clamped.
    float Allowed(float solid, float less, float distance) const;
    std::string IgnoreTag() const;
    std::string TransparentTag() const;

    Configs::Config* config;
};

}  // namespace Game::Character
