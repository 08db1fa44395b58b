#pragma once
// Static geometry as the mesh builder reads it: world-space triangles per collider, grouped by the
// object they were added with, and area volumes as boxes. Read from the scene on the main thread;
// a bake job copies the pieces that touch its tile, so the worker never looks at the scene.
#include "engine/math/Types.h"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {

class GameObject;

namespace nav {

struct Aabb {
    Vec3 min{0.f};
    Vec3 max{0.f};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    bool OverlapsXZ(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.z <= o.max.z && max.z >= o.min.z;
    }
    void Grow(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// One collider's triangles; front faces point out of the solid.
struct GeometryPiece {
    Aabb bounds;
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};

struct AreaVolume {
    Aabb bounds;
    int area = 0;
};

struct GeometrySource {
    std::vector<GeometryPiece> pieces;
    std::vector<AreaVolume> volumes;
    Aabb bounds;
};

// The triangles of the static, non-trigger colliders at and below `root` (active, on layers in
// `layerMask`).
GeometrySource CollectStaticGeometry(GameObject& root, uint32_t layerMask);
// Boxes round the colliders at and below `root`, triggers included, and the area boxes there.
GeometrySource CollectAreaVolumes(GameObject& root, int area);

// Everything added so far, by the adding object's id.
class GeometrySet {
public:
    void Set(uint64_t key, GeometrySource source);
    // The bounds of what was removed (empty optional semantics: returns false when unknown).
    bool Remove(uint64_t key, Aabb& removedBounds);
    bool Empty() const { return sources_.empty(); }
    const Aabb& Bounds() const { return bounds_; }
    void Clear();

    // Triangles and volumes touching `box`, appended to the output arrays.
    void Gather(const Aabb& box, std::vector<float>& verts, std::vector<int>& tris,
                std::vector<AreaVolume>& volumes) const;

private:
    void RecomputeBounds();
    std::map<uint64_t, GeometrySource> sources_;
    Aabb bounds_;
};

}  // namespace nav
}  // namespace engine
