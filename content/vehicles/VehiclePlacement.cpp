#include "content/vehicles/VehiclePlacement.h"

#include "content/city/CityMap.h"
#include "content/vehicles/GaragePlacement.h"
#include "content/vehicles/MechPlacement.h"
#include "content/vehicles/ParkedVehicles.h"
#include "content/vehicles/VehicleModels.h"
#include "content/vehicles/VehicleTemplates.h"
#include "engine/audio/AudioSynth.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/PointSoundManager.h"
#include "player/PlayerInteractionsManager.h"

#include <glm/geometric.hpp>

namespace content::vehicles {

namespace {
// The knocks the vehicles play when they hit something, unless the scene's sound table has them.
void CollisionSounds() {
    using Game::GlobalComponent::PointSoundManager;
    using Game::GlobalComponent::TypeOfSound;
    auto* sounds = engine::World::Get().FindObjectOfType<PointSoundManager>(true);
    if (!sounds) return;
    const struct {
        const char* name;
        TypeOfSound type;
        float volume;
    } rows[] = {
        {"CarHit", TypeOfSound::CarHit, 0.7f},
        {"CarHitHuman", TypeOfSound::CarHitHuman, 0.8f},
        {"CarHitCar", TypeOfSound::CarHitCar, 0.8f},
        {"StrongCarHit", TypeOfSound::StrongCarHit, 1.f},
    };
    for (const auto& r : rows) sounds->AddClipIfMissing(r.type, r.name, engine::AudioSynth::Hit(), r.volume);
}
// The garage takes the parking bay nearest the hero's start (the hospital), which is then kept
// free of parked vehicles.
void PlacePlayersGarage(const city::CityLayout& layout, ParkedVehicles& parked) {
    if (layout.parking.empty() || layout.respawns.empty()) return;
    engine::Vec3 start = layout.respawns.front().position;
    for (const city::RespawnPlace& r : layout.respawns)
        if (r.kind == city::RespawnKind::Hospital) {
            start = r.position;
            break;
        }
    const city::ParkingPlace* bay = &layout.parking.front();
    for (const city::ParkingPlace& p : layout.parking)
        if (glm::length(p.position - start) < glm::length(bay->position - start)) bay = &p;
    std::erase_if(parked.Places, [bay](const ParkedVehicles::Place& p) { return glm::length(p.position - bay->position) < 1.f; });
    PlaceGarage(bay->position, bay->yaw, CarTemplateName(CarModels().front().name));
}

}  // namespace

void PlaceVehicles(engine::Scene&) {
    CollisionSounds();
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
    // A tank on a few of the places between, well apart.
    for (size_t i = 2; i < layout.parking.size(); i += 60) {
        const city::ParkingPlace& p = layout.parking[i];
        parked->Places.push_back({p.position, p.yaw, kTank, {}});
    }
    // Motorcycles and bicycles on some of the places between.
    std::vector<std::string> twoWheelers;
    for (const TwoWheelerModel& m : TwoWheelerModels()) twoWheelers.push_back(TwoWheelerTemplateName(m.name));
    for (size_t i = 1, k = 0; i < layout.parking.size(); i += 12, ++k) {
        const city::ParkingPlace& p = layout.parking[i];
        parked->Places.push_back({p.position, p.yaw, twoWheelers[k % twoWheelers.size()], {}});
    }
    PlacePlayersGarage(layout, *parked);
    PlaceMechs(layout, *parked);
}

}  // namespace content::vehicles
