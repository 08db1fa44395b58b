#include "content/nav/NavPlacement.h"

#include "content/nav/NavWalk.h"

#include "engine/app/Runner.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshView.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTileStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>

namespace content::nav {

namespace {

struct CityParts {
    engine::GameObject* colliders = nullptr;
    engine::GameObject* water = nullptr;
};

CityParts Parts(engine::GameObject& city) {
    CityParts p;
    if (engine::Transform* t = city.transform().Find("Colliders")) p.colliders = &t->gameObject();
    if (engine::Transform* t = city.transform().Find("WaterTriggers")) p.water = &t->gameObject();
    if (!p.colliders) engine::Log::Error("NavMesh: the city has no Colliders");
    return p;
}

}  // namespace

void AddCity(engine::NavMesh& mesh, engine::GameObject& city) {
    const CityParts p = Parts(city);
    if (p.colliders) mesh.AddStaticGeometry(*p.colliders);
    if (p.water) mesh.AddAreaVolume(*p.water, engine::NavArea::Water);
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
