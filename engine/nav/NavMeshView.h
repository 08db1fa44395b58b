#pragma once
// The development view of the navigation mesh: every polygon edge of the baked tiles drawn as a
// thin ribbon just above the mesh (borders brighter and standing up as a low fence, water blue),
// rebuilt when the mesh changes.
// Placed by development builds only.
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <memory>

namespace engine {

class Mesh;
class MeshRenderer;

class NavMeshView : public Behaviour {
public:
    NavMeshView() = default;

    float lineWidth = 0.12f;
    float lift = 0.08f;
    float fenceHeight = 0.2f;  // borders stand up this high
    float refreshSeconds = 0.5f;

    void Awake() override;
    void Update() override;

    // Edges in the current drawing.
    int EdgeCount() const { return edges_; }
    // Builds the drawing now.
    void Rebuild();

private:
    MeshRenderer* renderer_ = nullptr;
    std::shared_ptr<Mesh> mesh_;
    uint64_t drawnVersion_ = 0;
    double lastBuild_ = -1e9;
    int edges_ = 0;
};

}  // namespace engine
