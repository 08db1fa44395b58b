#pragma once
// Puts a scene's static geometry into the navigation mesh and keeps the mesh baked around the
// viewer (the main camera, else this object) within `radius`. Sources are taken when the
// component starts and given back when it is destroyed.
#include "engine/scene/Behaviour.h"
#include "engine/math/Types.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

class NavMeshSurface : public Behaviour {
public:
    NavMeshSurface() = default;

    struct Volume {
        Weak<GameObject> root;
        int area = 0;
    };
    // Static colliders at and below these objects are the walkable world.
    std::vector<Weak<GameObject>> sources;
    uint32_t layerMask = 0xffffffffu;
    // Colliders at and below these objects mark their area.
    std::vector<Volume> volumes;
    float radius = 120.f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The point the mesh is baked around now.
    Vec3 Viewer() const;

private:
    bool added_ = false;
};

}  // namespace engine
