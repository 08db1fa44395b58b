/*
 * Hands the scene layer registry a name for each game layer from 8 to 16 and for 21.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/scene/Layers.h"

namespace engine {

void RegisterPhysicsLayers() {
    namespace L = PhysicsLayer;
    // Default, TransparentFX, IgnoreRaycast, Water and UI have no row, so nothing is named for
    // them here; a new constant needs its own row.
    const struct {
        int layer;
        const char* name;
    } table[] = {
        {L::Terrain, "Terrain"},
        {L::BigDynamic, "BigDynamic"},
        {L::CollisionSensor, "CollisionSensor"},
        {L::TrafficPseudoObstacles, "TrafficPseudoObstacles"},
        {L::SmallDynamic, "SmallDynamic"},
        {L::SimpleStaticObject, "SimpleStaticObject"},
        {L::ComplexStaticObject, "ComplexStaticObject"},
        {L::Character, "Character"},
        {L::AmbiantSound, "AmbiantSound"},
        {L::MiniMap, "MiniMap"},
    };
    for (const auto& e : table) Layers::SetName(e.layer, e.name);
}

}  // namespace engine
