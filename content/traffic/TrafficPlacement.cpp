#include "content/traffic/TrafficPlacement.h"

#include "content/city/CityMap.h"
#include "content/traffic/CityRoadMaps.h"
#include "content/traffic/PoliceLeg.h"
#include "content/traffic/TrafficLeg.h"
#include "content/traffic/TrafficStreetView.h"
#include "content/traffic/TrafficTemplates.h"
#include "engine/audio/AudioSynth.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "hud/PointSoundManager.h"
#include "vehicles/VehicleDriversWeight.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "vehicles/TrafficLight.h"
#include "vehicles/TrafficManager.h"

#include <cmath>

namespace content::traffic {

using engine::GameObject;
using engine::Vec3;
using Game::Traffic::TrafficLight;
using Color = TrafficLight::TrafficLightColor;

namespace {

// Red and green each run 10 s, with 2 s of yellow between, on every signalled crossing.
constexpr float kRedTime = 10.f, kYellowTime = 2.f, kGreenTime = 10.f;
constexpr float kStopBoxDepth = 1.f, kStopBoxHeight = 2.5f;
constexpr float kPoleHeight = 4.2f;
constexpr float kCrossingPullBack = 2.5f;

struct Looks {
    std::shared_ptr<engine::Mesh> box = engine::Mesh::Box();
    std::shared_ptr<engine::Material> pole = engine::Material::Create({0.18f, 0.19f, 0.2f}, engine::ShaderKind::Lit, "TrafficLightPole");
    std::shared_ptr<engine::Material> dark[3];
    std::shared_ptr<engine::Material> lit[3];
    Looks() {
        const engine::Color colors[3] = {{1.f, 0.08f, 0.05f}, {1.f, 0.72f, 0.05f}, {0.1f, 1.f, 0.25f}};
        const char* names[3] = {"Red", "Yellow", "Green"};
        for (int i = 0; i < 3; ++i) {
            dark[i] = engine::Material::Create(colors[i] * 0.18f, engine::ShaderKind::Lit, std::string("LampOff") + names[i]);
            lit[i] = engine::Material::Create(colors[i], engine::ShaderKind::Unlit, std::string("LampOn") + names[i]);
            lit[i]->emission = colors[i];
        }
    }
};

GameObject* Part(const char* name, GameObject* parent, const Vec3& localPos, const Vec3& scale,
                 const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& mat) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    go->transform().SetLocalPosition(localPos);
    go->transform().SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(mesh, mat);
    return go;
}

// One light of a crossing: the arms it controls get a pole with three lamps facing the arriving
// cars and a stop box across the arriving lanes, shown on red and yellow.
class LightBuilder {
public:
    LightBuilder(GameObject* parent, const Vec3& junction, bool redFirst, const Looks& looks)
        : looks_(looks) {
        root_ = GameObject::Create(redFirst ? "TrafficLightA" : "TrafficLightB", &parent->transform());
        root_->transform().SetPosition(junction);
        // Asleep until its colours and their objects are listed: it reads them when it wakes.
        root_->SetActive(false);
        light_ = root_->AddComponent<TrafficLight>();
        light_->RedFirst = redFirst;
        light_->LightAndObjects = {{Color::Red, kRedTime, {}}, {Color::Yellow, kYellowTime, {}},
                                   {Color::Green, kGreenTime, {}}};
        junction_ = junction;
    }

    // a: unit direction from the crossing along the arm; h: half size of the crossing square.
    void Arm(const Vec3& a, float h, int lines, float spacer) {
        const float armHalf = city::RoadHalfWidth(lines);
        // Local +z runs out along the arm, so the arriving cars' right-hand side is local -x.
        GameObject* arm = GameObject::Create("Arm", &root_->transform());
        arm->transform().SetPosition(junction_);
        arm->transform().SetRotation(engine::math::LookRotation(a));

        // Stop box across the arriving lanes, just outside the crossing square.
        const float across = spacer + lines * city::kLaneWidth * 0.5f;
        const Vec3 boxLocal{-across, kStopBoxHeight * 0.5f + 0.3f, h + 1.f + kStopBoxDepth * 0.5f};
        GameObject* stop = GameObject::Create("StopBox", &arm->transform());
        stop->transform().SetLocalPosition(boxLocal);
        auto* box = stop->AddComponent<engine::BoxCollider>(Vec3{lines * city::kLaneWidth, kStopBoxHeight, kStopBoxDepth});
        box->SetIsTrigger(true);
        stop->SetLayer(engine::PhysicsLayer::TrafficPseudoObstacles);
        light_->LightAndObjects[0].Objects.emplace_back(stop);
        light_->LightAndObjects[1].Objects.emplace_back(stop);

        // Pole on the corner of the sidewalk, lamps on its head facing along +a.
        const Vec3 poleLocal{-(armHalf + 1.2f), 0.f, h + 1.5f};
        Part("Pole", arm, poleLocal + Vec3{0.f, kPoleHeight * 0.5f, 0.f}, {0.18f, kPoleHeight, 0.18f}, looks_.box, looks_.pole);
        const Vec3 head = poleLocal + Vec3{0.f, kPoleHeight + 0.75f, 0.f};
        Part("Head", arm, head, {0.45f, 1.5f, 0.35f}, looks_.box, looks_.pole);
        for (int i = 0; i < 3; ++i) {
            const Vec3 lamp = head + Vec3{0.f, 0.45f - 0.45f * i, 0.19f};
            Part("Lamp", arm, lamp, {0.3f, 0.3f, 0.06f}, looks_.box, looks_.dark[i]);
            GameObject* on = Part("LampLit", arm, lamp + Vec3{0.f, 0.f, 0.02f}, {0.32f, 0.32f, 0.06f}, looks_.box, looks_.lit[i]);
            light_->LightAndObjects[i].Objects.emplace_back(on);
        }
    }

    void Finish() { root_->SetActive(true); }

private:
    const Looks& looks_;
    GameObject* root_ = nullptr;
    TrafficLight* light_ = nullptr;
    Vec3 junction_{0.f};
};

void PlaceLights(GameObject* parent, const city::CityLayout& city) {
    const Looks looks;
    int count = 0;
    for (const city::Junction& j : city.junctions) {
        if (!j.trafficLights) continue;
        const Vec3 at{j.position.x, 0.f, j.position.y};
        // The graph point of the crossing gives the arms and their lanes.
        const city::RoadPoint* node = nullptr;
        for (const city::RoadPoint& p : city.roadGraph.points)
            if (std::abs(p.point.x - at.x) < 1e-3f && std::abs(p.point.z - at.z) < 1e-3f) {
                node = &p;
                break;
            }
        if (!node) continue;
        const float h = j.area.Width() * 0.5f;
        LightBuilder alongX(parent, at, true, looks), alongZ(parent, at, false, looks);
        for (const city::RoadLink& l : node->links) {
            const city::RoadPoint& t = city.roadGraph.points[l.target];
            Vec3 a = t.point - node->point;
            a.y = 0.f;
            if (glm::length(a) < 1e-3f) continue;
            a = glm::normalize(a);
            (std::abs(a.x) >= std::abs(a.z) ? alongX : alongZ).Arm(a, h, t.lineCount, l.spacerLineWidth);
        }
        alongX.Finish();
        alongZ.Finish();
        ++count;
    }
    engine::Log::Info("Traffic lights on {} crossings", count);
}

}  // namespace

void SetTrafficLayerMatrix() {
    namespace L = engine::PhysicsLayer;
    engine::Physics::IgnoreLayerCollision(L::CollisionSensor, L::Terrain);
    for (int layer = 0; layer < engine::Layers::kCount; ++layer)
        if (layer != L::CollisionSensor) engine::Physics::IgnoreLayerCollision(L::TrafficPseudoObstacles, layer);
}

namespace {

// The horn the waiting drivers sound, and the robots' transformation sounds, for a scene whose
// sound table has no rows of these types yet (the cars' knocks are the vehicles' own).
void TrafficSounds() {
    using Game::GlobalComponent::PointSoundManager;
    using Game::GlobalComponent::TypeOfSound;
    auto* sounds = engine::World::Get().FindObjectOfType<PointSoundManager>(true);
    if (!sounds) return;
    // The positional one-shot the manager copies for each sound, when the scene has given none.
    if (!sounds->pointSound) sounds->pointSound = engine::Templates::Get(kTrafficPointSoundTemplate);
    const struct {
        TypeOfSound type;
        const char* name;
        std::shared_ptr<engine::AudioClip> clip;
        float volume;
    } rows[] = {{TypeOfSound::Klaxon, "Klaxon", engine::AudioSynth::Horn(), 0.6f},
                {TypeOfSound::TransformationMain, "TransformationMain", engine::AudioSynth::EngineLoop(), 0.8f},
                {TypeOfSound::Fail, "Fail", engine::AudioSynth::UiClick(), 0.8f}};
    for (const auto& r : rows) sounds->AddClipIfMissing(r.type, r.name, r.clip, r.volume);
}

}  // namespace

void RegisterTrafficContent() {
    RegisterTrafficTemplates();
    AddTrafficLeg();
    AddPoliceLeg();
    RegisterTrafficScenes();
}

void PlaceTraffic(engine::Scene&, GameObject* cityRoot) {
    namespace L = engine::PhysicsLayer;
    SetTrafficLayerMatrix();
    TrafficSounds();
    GameObject* go = GameObject::Create("TrafficManager");
    auto* manager = go->AddComponent<Game::Traffic::TrafficManager>();
    manager->CollisionDetectionLayes = engine::Layers::Bit(L::BigDynamic) | engine::Layers::Bit(L::Character) |
                                       engine::Layers::Bit(L::SmallDynamic);
    // Lane ends stand back from a crossing by this much more than a lane per lane of the crossing,
    // so a car starting or waiting there is clear of the crossing traffic's lanes.
    manager->OffsetFromCrossRoadPoint = kCrossingPullBack;
    manager->m_CitizenSpawnVehicles.m_AutoPilotPrefab = engine::Templates::Get(kTrafficDriverTemplate);
    for (const std::string& car : CitizenCarTemplates())
        manager->m_CitizenSpawnVehicles.m_VehicleList.Add(engine::Templates::Get(car));
    auto* weights = GameObject::Create("VehicleDriversWeight", &go->transform())
                        ->AddComponent<Game::Traffic::VehicleDriversWeight>();
    weights->DefaultDriver = engine::Templates::Get(kDummyDriverTemplate);
    // Among the cars, a motorcycle of each model, ridden astride.
    Game::Traffic::PrefabDistribution rider;
    rider.Chances.push_back({engine::Templates::Get(kRiderDummyDriverTemplate), 100.f});
    for (const std::string& bike : TrafficMotorcycleTemplates()) {
        manager->m_CitizenSpawnVehicles.m_VehicleList.Add(engine::Templates::Get(bike));
        weights->VehicleDistributions.push_back({engine::Templates::Get(bike), rider});
    }
    // The police: one car more per wanted star, each with a policeman who gets out near the player;
    // at three stars police tanks among the cars, whose crews stay in and fire the gun; from four
    // stars on, transformer cars that unfold into robots by the player.
    Game::Traffic::SpawnVehicleList police;
    police.m_AutoPilotPrefab = engine::Templates::Get(kPoliceAutopilotTemplate);
    police.m_VehicleList.Add(engine::Templates::Get(PoliceCarTemplate()));
    Game::Traffic::SpawnVehicleList tanks;
    tanks.m_AutoPilotPrefab = engine::Templates::Get(kPoliceTankAutopilotTemplate);
    // Two tanks to a car in the draw.
    tanks.m_VehicleList.Add(engine::Templates::Get(PoliceTankTemplate()));
    tanks.m_VehicleList.Add(engine::Templates::Get(PoliceCarTemplate()));
    tanks.m_VehicleList.Add(engine::Templates::Get(PoliceTankTemplate()));
    Game::Traffic::SpawnVehicleList robots;
    robots.m_AutoPilotPrefab = engine::Templates::Get(kTransformerAutopilotTemplate);
    robots.m_VehicleList.Add(engine::Templates::Get(kTransformerCarTemplate));
    manager->m_CopsSpawnList.m_Details = {police, police, tanks, robots, robots};
    // No transformer cars by the clock: only the wanted list above, or a fast spawn area, sends them.
    manager->TransformerVehiclesPrefab = {engine::Templates::Get(kTransformerCarTemplate)};
    manager->TransformerAutopilotPrefab = engine::Templates::Get(kTransformerAutopilotTemplate);
    manager->TransformerSpawnCooldown = 0.f;
    Game::Traffic::PrefabDistribution policeman;
    policeman.Chances.push_back({engine::Templates::Get(kPoliceDummyDriverTemplate), 100.f});
    weights->VehicleDistributions.push_back({engine::Templates::Get(PoliceCarTemplate()), policeman});
    weights->VehicleDistributions.push_back({engine::Templates::Get(PoliceTankTemplate()), policeman});
    manager->m_VehicleDriversWeight = weights;
    if (auto text = engine::Files::TextResource(kVehicleRoadMapResource)) manager->SerializedMapForVehicle = *text;
    if (auto text = engine::Files::TextResource(kPedestrianRoadMapResource))
        manager->SerializedMapForPedestrian = *text;
    const city::CityMap* map = cityRoot ? cityRoot->GetComponent<city::CityMap>() : nullptr;
    if (!map) return;
    PlaceLights(GameObject::Create("Traffic Lights"), map->Layout());
}

}  // namespace content::traffic
