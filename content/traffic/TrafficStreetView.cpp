#include "content/traffic/TrafficStreetView.h"

#include "content/CorePlacement.h"
#include "content/RenderDemoScene.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityMap.h"
#include "content/traffic/TrafficPlacement.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <cmath>

namespace content::traffic {

namespace {

void Build(engine::Scene& scene) {
    PlaceCoreManagers(scene, true);
    engine::GameObject* city = city::BuildCity(scene, city::kDefaultCitySeed);
    PlaceTraffic(scene, city);
    PlaceStash(city);
    // The signalled crossing nearest the city centre, seen from above the lanes 34 m down its southern arm.
    const city::CityLayout& layout = city->GetComponent<city::CityMap>()->Layout();
    const city::Junction* best = nullptr;
    for (const city::Junction& j : layout.junctions)
        if (j.trafficLights && (!best || glm::length(j.position) < glm::length(best->position))) best = &j;
    const engine::Vec2 at = best ? best->position : engine::Vec2{0.f};
    PlaceViewAndSun({at.x + 3.f, 3.f, at.y - 34.f}, {at.x, 1.2f, at.y + 10.f});
}

}  // namespace

void RegisterTrafficScenes() { engine::SceneManager::Register(kTrafficStreetViewScene, Build); }

}  // namespace content::traffic
