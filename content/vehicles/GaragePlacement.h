#pragma once
// The player's garage: a carport on the parking bay nearest the hero's start, its vehicle
// respawner and trigger volume, and the vehicle items the garage can keep.
#include "engine/math/Types.h"

#include <string>

namespace engine {
class GameObject;
}
namespace content::vehicles {

class ParkedVehicles;

// Item ids of the garage's vehicles: one per car model, then one per two-wheeler model.
inline constexpr int kVehicleItemBase = 800;

// Builds the garage at `bay` (its position and yaw) with `defaultTemplate` as the scene's own
// garage vehicle, and the catalogue's vehicle items. Returns the garage's root.
engine::GameObject* PlaceGarage(const engine::Vec3& bay, float yaw, const std::string& defaultTemplate);

// The garage leg of the scripted player and the "garage" line of the run's summary.
void AddGarageLeg();
std::string GarageSummary();

}  // namespace content::vehicles
