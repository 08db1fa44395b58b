#pragma once
// Ground-plane shapes of the city layout, in world x and z.
#include "engine/math/Types.h"

namespace content::city {

// An axis-aligned rectangle on the ground.
struct Rect {
    float minX = 0.f, minZ = 0.f, maxX = 0.f, maxZ = 0.f;

    bool operator==(const Rect&) const = default;
    float Width() const { return maxX - minX; }
    float Depth() const { return maxZ - minZ; }
    engine::Vec2 Center() const { return {(minX + maxX) * 0.5f, (minZ + maxZ) * 0.5f}; }
    bool Valid() const { return maxX > minX && maxZ > minZ; }
    bool Contains(engine::Vec2 p) const { return p.x >= minX && p.x <= maxX && p.y >= minZ && p.y <= maxZ; }
    // Open overlap: rectangles that only touch do not overlap.
    bool Overlaps(const Rect& o) const {
        return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ;
    }
    Rect Expanded(float m) const { return {minX - m, minZ - m, maxX + m, maxZ + m}; }
};

// A band of the given half width along the segment a-b (a road, a sidewalk): an oriented rectangle.
// Points are (x, z).
struct Strip {
    engine::Vec2 a{0.f}, b{0.f};
    float halfWidth = 0.f;

    bool operator==(const Strip&) const = default;
    float Length() const;
    // Unit direction from a to b ((0, 1) for a degenerate strip).
    engine::Vec2 Direction() const;
    // Heading of a-b in degrees, turning from +z toward +x (the yaw of an object laid along it).
    float YawDegrees() const;
    engine::Vec2 Center() const { return (a + b) * 0.5f; }
    bool Contains(engine::Vec2 p) const;
    Rect Bounds() const;
    // Separating-axis test against a rectangle; touching is not overlapping.
    bool Overlaps(const Rect& r) const;
    Strip Widened(float m) const { return {a, b, halfWidth + m}; }
};

}  // namespace content::city
