#pragma once
// The navigation mesh of the game scene: the city's static colliders are its ground and walls,
// the city's water triggers its "Water" area, its carriageways the "Road" area, baked around the
// viewer.
#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class NavMesh;
}  // namespace engine

namespace content::nav {

// Radius of the baked mesh round the viewer: enough for the chases and walks near the hero; the
// headless game keeps it smaller so that its bake stays cheap.
inline constexpr float kBakeRadius = 140.f;
inline constexpr float kHeadlessBakeRadius = 40.f;

// The carriageways and junctions of the streets: cars plan on this area alone, so that their
// paths keep to the streets; walkers cross it as any other ground.
inline constexpr int kRoadArea = 4;
inline constexpr const char* kRoadAreaName = "Road";
inline constexpr uint32_t kRoadAreaMask = 1u << kRoadArea;

// Puts the city's colliders, water and roads into `mesh` (tests, tools, benchmarks).
void AddCity(engine::NavMesh& mesh, engine::GameObject& city);

// The object "NavMesh" that bakes the city's mesh round the viewer; in development builds it
// also draws the mesh over the city.
engine::GameObject* PlaceNavMesh(engine::GameObject* city);

// The summary line and the rest of this area's start-up.
void RegisterNavigation();
// "nav: <tiles> tiles, <polys> polys, <agents> agents, <paths> paths"
std::string NavSummary();

}  // namespace content::nav
