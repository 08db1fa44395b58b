#pragma once
// The flat elliptic ring that the follow cameras show around their dead zone.
#include "engine/render/Color.h"

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

namespace Game::Character {

class RingPrimitive {
public:
    // A new object "DebugRing" with the ring mesh in a simple lit material of `color`, turned to
    // face up.
    static engine::GameObject* Create(float radiusX, float radiusZ, float width, const engine::Color& color,
                                      int segments);
    // Rebuilds the mesh of a ring object made by Create.
    static void Generate(float radiusX, float radiusZ, float width, engine::GameObject* ring, int segments);
    // Radii and width clamped to [0, 100], segments to [3, 100]: 2n vertices (outer, inner per
    // segment), two triangles per segment, normals (0, -1, 0).
    static void GenerateGeometry(engine::Mesh& mesh, float radiusX, float radiusZ, float width, int segments);
};

}  // namespace Game::Character
