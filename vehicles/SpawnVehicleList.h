#pragma once
// What the traffic spawns: car lists, the AI driver template that drives them, the police lists
// by wanted star.
#include "core/BaseListScriptable.h"
#include "engine/core/Random.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace Game::Traffic {

// Templates of drivable vehicles.
class CarList : public BaseListScriptable<engine::Weak<engine::GameObject>> {
public:
    // A uniformly random item; none for an empty list.
    engine::GameObject* GetRandomVehicle() const {
        if (Count() == 0) return nullptr;
        return Item(engine::Random::Range(0, Count())).Get();
    }
};

struct SpawnVehicleList {
    // The AI driver: a traffic driver for citizen cars, an autopilot for police lists.
    engine::Weak<engine::GameObject> m_AutoPilotPrefab;
    CarList m_VehicleList;
};

struct CopsSpawnLists {
    // Entry k is used at k + 1 wanted stars.
    std::vector<SpawnVehicleList> m_Details;

    // The entry at starCount - 1, clamped to the first and last; none for no lists.
    const SpawnVehicleList* GetListByStar(int starCount) const {
        if (m_Details.empty()) return nullptr;
        int i = starCount - 1;
        if (i < 0) i = 0;
        if (i >= static_cast<int>(m_Details.size())) i = static_cast<int>(m_Details.size()) - 1;
        return &m_Details[static_cast<size_t>(i)];
    }
};

}  // namespace Game::Traffic
