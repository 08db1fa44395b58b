#include "hud/Metro.h"

#include "core/PoolManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/MetroManager.h"
#include "vehicles/DrivableVehicle.h"

#include <algorithm>
#include <vector>

namespace Game::GlobalComponent {

void Metro::Start() {
    if (MetroManager::InstanceExists()) MetroManager::Instance()->RegisterMetro(this);
}

void Metro::RemoveObstructive() {
    const engine::Vec3 center = transform().TransformPoint(DeathBoxCenter);
    std::vector<engine::Rigidbody*> bodies;
    for (engine::Collider* c : engine::Physics::OverlapBox(
             center, DeathBoxSize * 0.5f * transform().LossyScale(), transform().Rotation()))
        if (engine::Rigidbody* body = c->AttachedRigidbody())
            if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
    PoolManager* pool = PoolManager::FindInstance();
    for (engine::Rigidbody* body : bodies) {
        auto* vehicle = body->GetComponentInParent<Game::Vehicle::DrivableVehicle>();
        if (!vehicle) continue;
        // Vehicles are pooled: destroying one would leave the pool and its spawn point unaware.
        if (!pool || !pool->ReturnToPool(&vehicle->gameObject()))
            engine::World::Get().Destroy(&vehicle->gameObject());
    }
}

}  // namespace Game::GlobalComponent
