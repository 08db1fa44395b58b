#pragma once
// The navigation mesh of the game scene: the city's static colliders are its ground and walls,
// the city's water triggers its "Water" area, baked around the viewer.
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

// Puts the city's colliders and water into `mesh` (tests, tools, benchmarks).
void AddCity(engine::NavMesh& mesh, engine::GameObject& city);

// The object "NavMesh" that bakes the city's mesh round the viewer; in development builds it
// also draws the mesh over the city.
engine::GameObject* PlaceNavMesh(engine::GameObject* city);

// The summary line and the rest of this area's start-up.
void RegisterNavigation();
// "nav: <tiles> tiles, <polys> polys, <agents> agents, <paths> paths"
std::string NavSummary();

}  // namespace content::nav
