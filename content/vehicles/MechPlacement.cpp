#include "content/vehicles/MechPlacement.h"

#include "content/city/CityLayout.h"
#include "content/vehicles/MechTemplates.h"
#include "content/vehicles/ParkedVehicles.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace content::vehicles {

namespace {
// Mechs stand facing the world's forward: getting in stands them up that way.
constexpr float kMechYaw = 0.f;
// A mech takes the room of two bays: nothing else within this of it.
constexpr float kMechRoom = 6.f;

bool IsMech(const ParkedVehicles::Place& p) { return p.templateName == kBigfootMech || p.templateName == kSpiderMech; }

// Takes the bay for a mech, clearing the vehicles parked within its room; false next to a mech.
bool Take(ParkedVehicles& parked, const engine::Vec3& at, const char* kind) {
    auto near = [&](const ParkedVehicles::Place& p) { return glm::length(p.position - at) < kMechRoom; };
    if (std::any_of(parked.Places.begin(), parked.Places.end(), [&](const auto& p) { return IsMech(p) && near(p); }))
        return false;
    std::erase_if(parked.Places, near);
    parked.Places.push_back({at, kMechYaw, kind, {}});
    return true;
}
}  // namespace

void PlaceMechs(const city::CityLayout& layout, ParkedVehicles& parked) {
    if (layout.parking.empty()) return;
    engine::Vec3 start = layout.respawns.empty() ? layout.parking.front().position : layout.respawns.front().position;
    for (const city::RespawnPlace& r : layout.respawns)
        if (r.kind == city::RespawnKind::Hospital) {
            start = r.position;
            break;
        }
    std::vector<const city::ParkingPlace*> byDistance;
    for (const city::ParkingPlace& p : layout.parking) byDistance.push_back(&p);
    std::sort(byDistance.begin(), byDistance.end(), [&](const auto* a, const auto* b) {
        return glm::length(a->position - start) < glm::length(b->position - start);
    });
    const char* kinds[2] = {kBigfootMech, kSpiderMech};
    int placed = 0;
    // One of each near the start (clear of the garage on the nearest bay), then every fortieth
    // bay across the city by turns.
    const engine::Vec3 garage = byDistance.front()->position;
    for (size_t i = 1; i < byDistance.size() && placed < 2; ++i) {
        const engine::Vec3 at = byDistance[i]->position;
        if (glm::length(at - garage) < kMechRoom + 2.f) continue;
        if (Take(parked, at, kinds[placed % 2])) ++placed;
    }
    for (size_t i = 20; i < layout.parking.size(); i += 40)
        if (glm::length(layout.parking[i].position - garage) >= kMechRoom + 2.f &&
            Take(parked, layout.parking[i].position, kinds[placed % 2]))
            ++placed;
}

}  // namespace content::vehicles
