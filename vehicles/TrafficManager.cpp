#include "vehicles/TrafficManager.h"

#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <stdexcept>

namespace Game::Traffic {

TrafficManager* TrafficManager::Instance() {
    static engine::Weak<TrafficManager> cached;
    if (!cached) cached = engine::World::Get().FindObjectOfType<TrafficManager>(true);
    if (TrafficManager* m = cached.Get()) return m;
    throw std::runtime_error(kNotInitializedMessage);
}

void TrafficManager::ResetTransformersSpawnTime() {
    lastTransformerSpawnTime = engine::Time::Now();
}

}  // namespace Game::Traffic
