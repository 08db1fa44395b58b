#include "engine/nav/NavSystem.h"

#include "engine/nav/DetourNavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/StraightNavMesh.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

NavSystem::NavSystem() : mesh_(std::make_unique<DetourNavMesh>()) {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        World::AddResetHook([] { NavMesh::ResetAreas(); });
    }
}

NavSystem::~NavSystem() {
    // Components outlive nothing here: they only unlink themselves.
    for (NavMeshObstacle* o : obstacles_) o->Forget();
    for (NavMeshAgent* a : agents_) a->Forget();
}

NavSystem& NavSystem::Get() { return World::Get().GetOrAddSystem<NavSystem>(); }
NavSystem* NavSystem::Find() { return World::Get().GetSystem<NavSystem>(); }

void NavSystem::Install(std::unique_ptr<NavMesh> mesh) {
    for (NavMeshObstacle* o : obstacles_) o->Forget();
    mesh_ = std::move(mesh);
    for (NavMeshAgent* a : agents_) a->MeshReplaced();
}

void NavSystem::OnUpdate(double dt) {
    mesh_->Poll();
    for (NavMeshObstacle* o : obstacles_) o->Sync();
    // An agent may disable itself or others while stepping: walk a copy (kept, so no frame
    // allocates one).
    walking_.assign(agents_.begin(), agents_.end());
    for (NavMeshAgent* a : walking_)
        if (std::find(agents_.begin(), agents_.end(), a) != agents_.end()) a->Step(static_cast<float>(dt));
}

void NavSystem::OnSceneUnloading(Scene&) {
    // The geometry's objects go with the scene; a new mesh starts empty (keeping its kind).
    if (dynamic_cast<StraightNavMesh*>(mesh_.get())) return;
    Install(std::make_unique<DetourNavMesh>());
}

void NavSystem::Add(NavMeshAgent* a) {
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
}
void NavSystem::Remove(NavMeshAgent* a) { std::erase(agents_, a); }
void NavSystem::Add(NavMeshObstacle* o) {
    if (std::find(obstacles_.begin(), obstacles_.end(), o) == obstacles_.end()) obstacles_.push_back(o);
}
void NavSystem::Remove(NavMeshObstacle* o) { std::erase(obstacles_, o); }

}  // namespace engine
