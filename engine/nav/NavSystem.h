#pragma once
// The navigation system: owns the world's navigation mesh and, once a frame after the behaviours'
// Update, lets it swap in baked tiles, brings carving obstacles up to date and moves the agents.
// Agents and obstacles join its lists on enable and leave on disable.
#include "engine/scene/System.h"

#include <memory>
#include <vector>

namespace engine {

class NavMesh;
class NavMeshAgent;
class NavMeshObstacle;

class NavSystem : public System {
public:
    NavSystem();
    ~NavSystem() override;

    // The world's system, created when missing.
    static NavSystem& Get();
    static NavSystem* Find();

    NavMesh& Mesh() { return *mesh_; }
    void Install(std::unique_ptr<NavMesh> mesh);

    int Order() const override { return -50; }
    void OnUpdate(double dt) override;
    void OnSceneUnloading(Scene& scene) override;

    void Add(NavMeshAgent* a);
    void Remove(NavMeshAgent* a);
    void Add(NavMeshObstacle* o);
    void Remove(NavMeshObstacle* o);
    int AgentCount() const { return static_cast<int>(agents_.size()); }
    int ObstacleCount() const { return static_cast<int>(obstacles_.size()); }

private:
    std::unique_ptr<NavMesh> mesh_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshAgent*> walking_;
    std::vector<NavMeshObstacle*> obstacles_;
};

}  // namespace engine
