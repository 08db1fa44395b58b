#pragma once
// Turns the city layout into scene objects: static geometry merged per sector with one material,
// box colliders on the game's static layers, water triggers, and the streamed objects (street
// props as physics props, trees, parking places, metro entrances) with their sectors.
#include "content/city/CityLayout.h"

#include <cstdint>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::city {

inline constexpr const char* kCityStreetViewScene = "CityStreetView";

// Builds the city of `seed` into the scene being built; returns its root object "City".
engine::GameObject* BuildCity(engine::Scene& scene, uint64_t seed);

// The collider of a slipway, on the static layer the ground is on, under `parent`: a slab
// tilted from the ramp's low end up to its high end, its top face the slope walked on.
engine::GameObject* PlaceRampCollider(const Ramp& ramp, engine::GameObject* parent);

// A street-level viewpoint of the city: a straight street with buildings on both sides.
struct StreetView {
    engine::Vec3 position{0.f};
    engine::Vec3 target{0.f};
};
StreetView ChooseStreetView(const CityLayout& city);

// Registers the scene "CityStreetView": the city with a fixed camera at street level.
void RegisterCityScenes();

}  // namespace content::city
