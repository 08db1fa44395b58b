#pragma once
// A box that carves the navigation mesh while the component is enabled (a parked or stopped
// vehicle, a door blocker). A moving obstacle carves again once it has moved by
// `carvingMoveThreshold`, at most every `carvingInterval` seconds (each carve rebuilds tiles);
// with `carveOnlyStationary` it carves only after standing still for `carvingTimeToStationary`.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class NavMeshObstacle : public Behaviour {
public:
    NavMeshObstacle() = default;
    NavMeshObstacle(const Vec3& size, const Vec3& center) : size(size), center(center) {}

    Vec3 size{1.f};
    Vec3 center{0.f};
    bool carving = true;
    bool carveOnlyStationary = false;
    float carvingMoveThreshold = 0.1f;
    float carvingTimeToStationary = 0.5f;
    float carvingInterval = 0.25f;

    // True while the box is carved into the mesh.
    bool Carved() const { return id_ != 0; }

    void OnEnable() override;
    void OnDisable() override;

    // --- the navigation system ---
    void Sync();
    void Forget() { id_ = 0; }

private:
    void Uncarve();
    Vec3 carvedAt_{0.f};
    float carvedYaw_ = 0.f;
    Vec3 lastSeen_{0.f};
    double stillSince_ = 0.0;
    double lastCarve_ = -1e9;
    int id_ = 0;
    bool registered_ = false;
};

}  // namespace engine
