/*
 * Registers a scene that builds the city, fills it with traffic and frames one signalled crossing.
 * The city is built first because placing the traffic reads the map from its root object.
 */
#include "content/traffic/TrafficStreetView.h"

#include "content/CorePlacement.h"
#include "content/RenderDemoScene.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityMap.h"
#include "content/traffic/TrafficPlacement.h"
#include "app/QualityManager.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "vehicles/TrafficManager.h"
#include "engine/scene/SceneManager.h"

#include <cmath>

namespace content::traffic {

namespace {

// The view shows the city at full traffic, whatever the stored caps.
class FullTraffic : public engine::Behaviour {
public:
    // Polls until the traffic manager is awake, then sets the density once and disables itself, so
    // a later change is not overwritten.
    void Update() override {
        if (auto* m = Game::Traffic::TrafficManager::TryInstance(); m && m->Awaked()) {
            m->ChangeTrafficDensity(static_cast<float>(Game::GlobalComponent::Quality::QualityManager::MaxCountVehicles));
            SetEnabled(false);
        }
    }
};

void Build(engine::Scene& scene) {
    PlaceCoreManagers(scene, true);
    engine::GameObject* city = city::BuildCity(scene, city::kDefaultCitySeed);
    PlaceTraffic(scene, city);
    engine::GameObject::Create("FullTraffic")->AddComponent<FullTraffic>();
    PlaceStash(city);
    // The signalled crossing nearest the city centre, seen from above the lanes 34 m down its southern arm.
    const city::CityLayout& layout = city->GetComponent<city::CityMap>()->Layout();
    const city::Junction* best = nullptr;
    for (const city::Junction& j : layout.junctions)
        if (j.trafficLights && (!best || glm::length(j.position) < glm::length(best->position))) best = &j;
    const engine::Vec2 at = best ? best->position : engine::Vec2{0.f};
    // A junction's y is world z: a crossing at (100, 50) puts the eye at (103, 3, 16), looking at
    // (100, 1.2, 60). With no signalled crossing the view is framed on the origin.
    PlaceViewAndSun({at.x + 3.f, 3.f, at.y - 34.f}, {at.x, 1.2f, at.y + 10.f});
}

}  // namespace

void RegisterTrafficScenes() { engine::SceneManager::Register(kTrafficStreetViewScene, Build); }

}  // namespace content::traffic
