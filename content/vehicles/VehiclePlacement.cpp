#include "content/vehicles/VehiclePlacement.h"

#include "content/city/CityMap.h"
#include "content/vehicles/ParkedVehicles.h"
#include "content/vehicles/VehicleTemplates.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "player/PlayerInteractionsManager.h"

namespace content::vehicles {

void PlaceVehicles(engine::Scene&) {
    using Game::Character::PlayerInteractionsManager;
    if (!engine::World::Get().FindObjectOfType<PlayerInteractionsManager>(true))
        engine::GameObject::Create("PlayerInteractionsManager")->AddComponent<PlayerInteractionsManager>();
    auto* map = engine::World::Get().FindObjectOfType<city::CityMap>(true);
    if (!map) return;
    const city::CityLayout& layout = map->Layout();
    auto* parked = engine::GameObject::Create("ParkedVehicles")->AddComponent<ParkedVehicles>();
    const std::vector<std::string> cars = CarTemplateNames();
    // Every third place, so the lots keep room to walk and drive out.
    for (size_t i = 0; i < layout.parking.size(); i += 3) {
        const city::ParkingPlace& p = layout.parking[i];
        parked->Places.push_back({p.position, p.yaw, cars[(i / 3 + i / 7) % cars.size()], {}});
    }
}

}  // namespace content::vehicles
