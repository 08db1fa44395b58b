#include "content/nav/NavPlacement.h"

#include "content/nav/NavWalk.h"

#include "content/city/CityMap.h"

#include "engine/app/Runner.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAreaBoxes.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshView.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTileStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace content::nav {

namespace {

struct CityParts {
    engine::GameObject* colliders = nullptr;
    engine::GameObject* water = nullptr;
    engine::GameObject* roads = nullptr;
};

// Round the street surface (y = 0, bridge decks too) and well clear of the water below.
constexpr float kRoadBoxHalfHeight = 0.5f;

// The area boxes of the carriageways, made once per city from its layout. A street off the axes
// (the ring road's rounded corners) is covered by overlapping squares along its middle line, each
// as large as fits inside it, since a box marks its world bounds.
engine::GameObject* RoadAreas(engine::GameObject& city) {
    if (engine::Transform* t = city.transform().Find("RoadAreas")) return &t->gameObject();
    const content::city::CityMap* map = city.GetComponent<content::city::CityMap>();
    if (!map) return nullptr;
    auto* go = engine::GameObject::Create("RoadAreas", &city.transform());
    auto* boxes = go->AddComponent<engine::NavMeshAreaBoxes>();
    const content::city::CityLayout& layout = map->Layout();
    for (const content::city::RoadSegment& r : layout.roads) {
        const content::city::Strip& s = r.strip;
        const engine::Vec2 d = s.Direction();
        const float length = s.Length();
        if (std::abs(d.x) < 1e-3f || std::abs(d.y) < 1e-3f) {
            const engine::Vec2 c = s.Center();
            boxes->boxes.push_back({{c.x, 0.f, c.y}, {s.halfWidth, kRoadBoxHalfHeight, length * 0.5f}, s.YawDegrees()});
            continue;
        }
        const float half = s.halfWidth / (std::abs(d.x) + std::abs(d.y));
        const int steps = std::max(1, static_cast<int>(std::ceil(length / half)));
        for (int i = 0; i <= steps; ++i) {
            const engine::Vec2 c = s.a + d * (length * static_cast<float>(i) / static_cast<float>(steps));
            boxes->boxes.push_back({{c.x, 0.f, c.y}, {half, kRoadBoxHalfHeight, half}, 0.f});
        }
    }
    for (const content::city::Junction& j : layout.junctions) {
        const engine::Vec2 c = j.area.Center();
        boxes->boxes.push_back({{c.x, 0.f, c.y}, {j.area.Width() * 0.5f, kRoadBoxHalfHeight, j.area.Depth() * 0.5f}, 0.f});
    }
    return go;
}

CityParts Parts(engine::GameObject& city) {
    engine::NavMesh::SetAreaName(kRoadArea, kRoadAreaName);
    CityParts p;
    if (engine::Transform* t = city.transform().Find("Colliders")) p.colliders = &t->gameObject();
    if (engine::Transform* t = city.transform().Find("WaterTriggers")) p.water = &t->gameObject();
    p.roads = RoadAreas(city);
    if (!p.colliders) engine::Log::Error("NavMesh: the city has no Colliders");
    return p;
}

}  // namespace

void AddCity(engine::NavMesh& mesh, engine::GameObject& city) {
    const CityParts p = Parts(city);
    if (p.colliders) mesh.AddStaticGeometry(*p.colliders);
    if (p.water) mesh.AddAreaVolume(*p.water, engine::NavArea::Water);
    if (p.roads) mesh.AddAreaVolume(*p.roads, kRoadArea);
}

engine::GameObject* PlaceNavMesh(engine::GameObject* city) {
#ifdef HEROCITY_CITY_NAV_TILES
    // The city's tiles as the build baked them; whatever differs in play is baked then.
    if (city) engine::nav::TileStore::Shared().OpenFile(HEROCITY_CITY_NAV_TILES);
#endif
    auto* go = engine::GameObject::Create("NavMesh");
    auto* surface = go->AddComponent<engine::NavMeshSurface>();
    if (city) {
        const CityParts p = Parts(*city);
        if (p.colliders) surface->sources.emplace_back(p.colliders);
        if (p.water) surface->volumes.push_back({p.water, engine::NavArea::Water});
        if (p.roads) surface->volumes.push_back({p.roads, kRoadArea});
    }
    // Without a window (headless runs, benchmarks) nobody looks far: a smaller, cheaper mesh.
    const bool headless = engine::Runner::Options().headless || !engine::RenderSystem::Backend();
    surface->radius = headless ? kHeadlessBakeRadius : kBakeRadius;
#ifdef HEROCITY_DEV_BUILD
    go->AddComponent<engine::NavMeshView>();
#endif
    return go;
}

std::string NavSummary() {
    engine::NavSystem* s = engine::NavSystem::Find();
    if (!s) return "nav: 0 tiles, 0 polys, 0 agents, 0 paths";
    const engine::NavMeshStats st = s->Mesh().Stats();
    return fmt::format("nav: {} tiles, {} polys, {} agents, {} paths", st.tiles, st.polys, s->AgentCount(), st.paths);
}

void RegisterNavigation() {
    engine::Runner::AddSummaryLine(NavSummary);
    RegisterNavWalkScene();
    AddNavWalkLeg();
}

}  // namespace content::nav
