/*
 * Turns scene colliders into world-space triangles and area boxes, and stores them by adding
 * object for the tile bakes to draw from. Both collect functions walk an object's colliders and
 * hand them to one converter, which fills a piece and grows its bounds; static geometry keeps the
 * triangles, area volumes keep just the bounds. The set replaces or removes whole sources by key
 * and rebuilds its total bounds after each change. Gathering then filters by source and by piece
 * or volume, and appends what overlaps the asked box in XZ.
 */
#include "engine/nav/NavGeometry.h"

#include "engine/math/Projection.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavMeshAreaBoxes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <array>
#include <cfloat>

namespace engine::nav {

namespace {

// Inverted on purpose: the first Grow sets both min and max to that point. Left ungrown, it
// overlaps no ordinary box.
Aabb EmptyBox() { return {Vec3{FLT_MAX}, Vec3{-FLT_MAX}}; }

// The eight corners of a box in the collider's space, placed in the world; the faces wound so
// that they face out of the box.
void AddBox(GeometryPiece& piece, const Mat4& m, const Vec3& center, const Vec3& half) {
    const uint32_t base = static_cast<uint32_t>(piece.vertices.size());
    // The bits of i pick the side on x, y and z: corner 5 (binary 101) is +x, -y, +z. The face
    // table below relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = center + half * Vec3{(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f};
        const Vec3 w = Vec3(m * Vec4(local, 1.f));
        piece.vertices.push_back(w);
        piece.bounds.Grow(w);
    }
    // Faces as corner quads with their outward axis.
    struct Face {
        // Corners run in a ring round the face, so 0-1-2 and 0-2-3 of the ring split it into two
        // triangles.
        std::array<int, 4> c;
        Vec3 n;
    };
    static const std::array<Face, 6> faces{Face{{0, 2, 6, 4}, {-1, 0, 0}}, Face{{1, 5, 7, 3}, {1, 0, 0}},
                                           Face{{0, 4, 5, 1}, {0, -1, 0}}, Face{{2, 3, 7, 6}, {0, 1, 0}},
                                           Face{{0, 1, 3, 2}, {0, 0, -1}}, Face{{4, 6, 7, 5}, {0, 0, 1}}};
    // A box is convex, so a vector from its centre to a point on a face has a positive dot with
    // that face's outward normal. For a unit half-extent box at the origin, triangle 0, 2, 6 gives
    // the normal (4, 0, 0) and the dot -4, so b and c swap.
    const Vec3 worldCenter = Vec3(m * Vec4(center, 1.f));
    for (const Face& f : faces) {
        for (const auto& t : {std::array<int, 3>{f.c[0], f.c[1], f.c[2]}, std::array<int, 3>{f.c[0], f.c[2], f.c[3]}}) {
            uint32_t a = base + t[0], b = base + t[1], c = base + t[2];
            const Vec3& va = piece.vertices[a];
            const Vec3 n = glm::cross(piece.vertices[b] - va, piece.vertices[c] - va);
            // Outward: away from the box centre (robust to mirroring scales).
            if (glm::dot(n, va - worldCenter) < 0.f) std::swap(b, c);
            piece.indices.insert(piece.indices.end(), {a, b, c});
        }
    }
}

// A collider with an attached rigidbody counts as movable and stays out of the static geometry.
bool Static(const Collider& c) { return c.AttachedRigidbody() == nullptr; }

// World-space box round a collider that is not a mesh or a box.
Aabb RoundBounds(const Collider& c) {
    const Transform& t = c.transform();
    const Vec3 s = glm::abs(t.LossyScale());
    // The radius takes the largest axis scale, so uneven scaling errs towards a larger box: a
    // sphere of radius 0.5 under scale (1, 3, 1) gets 1.5 on each axis.
    const float maxScale = std::max({s.x, s.y, s.z});
    Vec3 center = c.ShapeCenter(), ext{0.f};
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        ext = Vec3{sphere->Radius() * maxScale};
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        ext = Vec3{cap->Radius() * maxScale};
        ext[cap->Direction()] = std::max(ext[cap->Direction()], cap->Height() * 0.5f * s[cap->Direction()]);
    }
    const Vec3 w = t.TransformPoint(center);
    return {w - ext, w + ext};
}

// Returns false when a mesh collider yields nothing usable. The piece may be partly filled by
// then, so callers must drop it.
bool Piece(const Collider& c, GeometryPiece& piece) {
    piece.bounds = EmptyBox();
    const Mat4& m = c.transform().LocalToWorldMatrix();
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        AddBox(piece, m, box->Center(), box->Size() * 0.5f);
        return true;
    }
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        if (!mesh->Mesh()) return false;
        for (const Vec3& v : mesh->Mesh()->vertices) {
            const Vec3 w = Vec3(m * Vec4(v, 1.f));
            piece.vertices.push_back(w);
            piece.bounds.Grow(w);
        }
        piece.indices = mesh->Mesh()->indices;
        // Drops a trailing incomplete triangle: 10 indices become 9.
        piece.indices.resize(piece.indices.size() / 3 * 3);
        // One index out of range rejects the whole mesh. Gather offsets indices into a shared
        // vertex array, where a bad one would reach another piece's vertices or run past the end.
        const auto n = static_cast<uint32_t>(piece.vertices.size());
        for (uint32_t i : piece.indices)
            if (i >= n) return false;
        return !piece.indices.empty();
    }
    // Round shapes stand in as their bounding boxes: the mesh only needs to go round them.
    const Aabb b = RoundBounds(c);
    // The bounds are already in world space, hence the identity matrix.
    AddBox(piece, Mat4(1.f), (b.min + b.max) * 0.5f, (b.max - b.min) * 0.5f);
    return true;
}

}  // namespace

GeometrySource CollectStaticGeometry(GameObject& root, uint32_t layerMask) {
    GeometrySource out;
    out.bounds = EmptyBox();
    for (Collider* c : root.GetComponentsInChildren<Collider>(false)) {
        if (!c->Enabled() || c->IsTrigger() || !Static(*c)) continue;
        // The mask holds one bit per layer: layer 3 needs bit value 8.
        if (!(layerMask & (1u << c->gameObject().Layer()))) continue;
        GeometryPiece piece;
        if (!Piece(*c, piece)) continue;
        out.bounds.Grow(piece.bounds.min);
        out.bounds.Grow(piece.bounds.max);
        out.pieces.push_back(std::move(piece));
    }
    return out;
}

GeometrySource CollectAreaVolumes(GameObject& root, int area) {
    GeometrySource out;
    out.bounds = EmptyBox();
    for (Collider* c : root.GetComponentsInChildren<Collider>(false)) {
        if (!c->Enabled()) continue;
        GeometryPiece piece;
        if (!Piece(*c, piece)) continue;
        // The triangles are discarded, so a rotated collider marks its whole axis-aligned bounding
        // box.
        out.volumes.push_back({piece.bounds, area});
        out.bounds.Grow(piece.bounds.min);
        out.bounds.Grow(piece.bounds.max);
    }
    for (NavMeshAreaBoxes* set : root.GetComponentsInChildren<NavMeshAreaBoxes>(false)) {
        const Mat4& m = set->transform().LocalToWorldMatrix();
        for (const NavMeshAreaBoxes::Box& b : set->boxes) {
            GeometryPiece piece;
            piece.bounds = EmptyBox();
            // The box's own centre and yaw apply first, then the object's transform. Under an
            // identity transform, half extents of 1 at 45 degrees yaw give a volume reaching about
            // 1.41 on x and z.
            AddBox(piece, m * math::TRS(b.center, math::Euler(0.f, b.yawDegrees, 0.f)), Vec3{0.f}, glm::abs(b.halfExtents));
            out.volumes.push_back({piece.bounds, area});
            out.bounds.Grow(piece.bounds.min);
            out.bounds.Grow(piece.bounds.max);
        }
    }
    return out;
}

// Replaces whatever the key held before. The bounds are rebuilt rather than grown, because the new
// source may be smaller than the old.
void GeometrySet::Set(uint64_t key, GeometrySource source) {
    sources_[key] = std::move(source);
    RecomputeBounds();
}

bool GeometrySet::Remove(uint64_t key, Aabb& removedBounds) {
    auto it = sources_.find(key);
    if (it == sources_.end()) return false;
    // Copied before the erase destroys the source. For an unknown key removedBounds is left
    // untouched.
    removedBounds = it->second.bounds;
    sources_.erase(it);
    RecomputeBounds();
    return true;
}

void GeometrySet::Clear() {
    sources_.clear();
    RecomputeBounds();
}

void GeometrySet::RecomputeBounds() {
    bounds_ = EmptyBox();
    for (const auto& [key, s] : sources_) {
        // An empty source still has inverted bounds; growing by them would stretch the total to
        // the full float range.
        if (s.pieces.empty() && s.volumes.empty()) continue;
        bounds_.Grow(s.bounds.min);
        bounds_.Grow(s.bounds.max);
    }
}

void GeometrySet::Gather(const Aabb& box, std::vector<float>& verts, std::vector<int>& tris,
                         std::vector<AreaVolume>& volumes) const {
    // The map iterates in ascending key order, so the same contents come out in the same order
    // whatever order they were added in.
    for (const auto& [key, s] : sources_) {
        if (!s.bounds.OverlapsXZ(box)) continue;
        for (const GeometryPiece& p : s.pieces) {
            // Height is ignored, and a piece that touches the box is copied whole, not clipped.
            if (!p.bounds.OverlapsXZ(box)) continue;
            // Three floats make a vertex, so this is the count of vertices already present: with
            // 24 floats, base is 8 and the piece's index 2 becomes 10.
            const int base = static_cast<int>(verts.size() / 3);
            for (const Vec3& v : p.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
            for (uint32_t i : p.indices) tris.push_back(base + static_cast<int>(i));
        }
        for (const AreaVolume& v : s.volumes)
            if (v.bounds.OverlapsXZ(box)) volumes.push_back(v);
    }
}

}  // namespace engine::nav
