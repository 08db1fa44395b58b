#pragma once
// Triangle meshes: built-in primitives and meshes built at run time. Front faces wind clockwise as
// seen from the camera (the game's one winding, shared with physics).
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;   // empty: computed by RecalculateNormals or flat white light
    std::vector<Vec2> uv;
    std::vector<Color> colors;   // empty: white

    int SubMeshCount() const { return static_cast<int>(submeshes_.size()); }
    const std::vector<uint32_t>& Triangles(int submesh = 0) const;
    void SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
    size_t IndexCount() const;

    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // Call after editing vertex data so that the next draw uploads it.
    void MarkChanged() {
        ++version_;
        ++editCount_;
    }
    uint64_t Version() const { return version_; }
    // Counts every change of every mesh: unchanged, no mesh needs its version read.
    static uint64_t EditCount() { return editCount_; }

    // Unit primitives centred on the origin (sizes as the game's templates expect them).
    static std::shared_ptr<Mesh> Box();       // 1 x 1 x 1
    static std::shared_ptr<Mesh> Sphere();    // diameter 1
    static std::shared_ptr<Mesh> Capsule();   // height 2, radius 0.5, along Y
    static std::shared_ptr<Mesh> Cylinder();  // height 2, radius 0.5, along Y
    static std::shared_ptr<Mesh> Plane();     // 10 x 10 on XZ, facing +Y, 10 x 10 quads
    static std::shared_ptr<Mesh> Quad();      // 1 x 1 on XY, facing -Z (towards a default camera)

    // Backend handles (0 until first drawn).
    uint32_t gpuHandle = 0;
    uint64_t gpuVersion = 0;
    uint64_t gpuOwner = 0;  // which backend made the handle

private:
    std::vector<std::vector<uint32_t>> submeshes_{1};
    Bounds bounds_;
    uint64_t version_ = 1;
    static inline uint64_t editCount_ = 0;
};

}  // namespace engine
