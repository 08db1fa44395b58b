#include "content/traffic/TrafficTemplates.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/DriverStatus.h"
#include "combat/Faction.h"
#include "combat/SmartHumanoidController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "vehicles/Autopilot.h"
#include "vehicles/CollisionTrigger.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/TrafficDriver.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleStatus.h"

#include <array>
#include <memory>

namespace content::traffic {

using engine::GameObject;
using engine::Templates;
using engine::Vec3;

namespace {

constexpr const char* kCarController = "TrafficCarController";
constexpr const char* kDriverModel = "TrafficDriverModel";
constexpr const char* kDriverStatus = "TrafficDriverStatus";

GameObject* Shape(const char* name, GameObject& parent, const Vec3& pos, const Vec3& scale,
                  const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& mat) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(mesh, mat);
    return go;
}

struct CarLooks {
    std::shared_ptr<engine::Material> glass = engine::Material::Create({0.12f, 0.16f, 0.22f}, engine::ShaderKind::Lit, "CarGlass");
    std::shared_ptr<engine::Material> tyre = engine::Material::Create({0.07f, 0.07f, 0.08f}, engine::ShaderKind::Lit, "CarTyre");
    std::shared_ptr<engine::Material> lights = engine::Material::Create({0.95f, 0.92f, 0.75f}, engine::ShaderKind::Lit, "CarLights");
};

const CarLooks& Looks() {
    static const CarLooks looks;
    return looks;
}

// A small sedan: one body box on four wheels, the driver's seat ahead of the centre.
void BuildSedan(GameObject& root, const engine::Color& paint, bool police = false) {
    root.SetLayer(engine::PhysicsLayer::BigDynamic);
    root.AddComponent<engine::BoxCollider>(Vec3(1.8f, 1.3f, 4.2f), Vec3(0.f, 0.65f, 0.f));
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(1200.f);
    body->SetDrag(0.05f);
    body->SetAngularDrag(0.5f);
    body->SetCenterOfMass(Vec3(0.f, 0.3f, 0.1f));
    auto* car = root.AddComponent<Game::Vehicle::DrivableCar>();
    car->VehicleControllerPrefab = Templates::Get(kCarController);
    GameObject::Create("Status", &root.transform())->AddComponent<Game::Vehicle::VehicleStatus>();
    GameObject* seat = GameObject::Create("TrafficDriverPosition", &root.transform());
    seat->transform().SetLocalPosition(Vec3(0.f, 0.6f, 1.f));
    car->VehiclePoints.TrafficDriverPosition = seat;

    const CarLooks& looks = Looks();
    auto paintMat = engine::Material::Create(paint, engine::ShaderKind::Lit, "CarPaint");
    auto box = engine::Mesh::Box();
    GameObject* model = GameObject::Create("SimpleModel", &root.transform());
    car->SimpleModel = model;
    Shape("Body", *model, {0.f, 0.62f, 0.f}, {1.8f, 0.55f, 4.2f}, box, paintMat);
    Shape("Cabin", *model, {0.f, 1.1f, -0.25f}, {1.6f, 0.5f, 2.2f}, box, looks.glass);
    Shape("Roof", *model, {0.f, 1.37f, -0.3f}, {1.62f, 0.06f, 1.9f}, box, paintMat);
    Shape("Headlights", *model, {0.f, 0.7f, 2.11f}, {1.5f, 0.15f, 0.02f}, box, looks.lights);
    if (police) {
        static const auto white = engine::Material::Create({0.92f, 0.92f, 0.92f}, engine::ShaderKind::Lit, "PoliceWhite");
        static const auto red = [] {
            auto m = engine::Material::Create({1.f, 0.1f, 0.1f}, engine::ShaderKind::Unlit, "PoliceLightRed");
            m->emission = {1.f, 0.1f, 0.1f};
            return m;
        }();
        static const auto blue = [] {
            auto m = engine::Material::Create({0.15f, 0.3f, 1.f}, engine::ShaderKind::Unlit, "PoliceLightBlue");
            m->emission = {0.15f, 0.3f, 1.f};
            return m;
        }();
        Shape("Stripe", *model, {0.f, 0.62f, 0.f}, {1.82f, 0.18f, 3.6f}, box, white);
        Shape("LightRed", *model, {-0.35f, 1.47f, -0.3f}, {0.6f, 0.14f, 0.25f}, box, red);
        Shape("LightBlue", *model, {0.35f, 1.47f, -0.3f}, {0.6f, 0.14f, 0.25f}, box, blue);
    }
    for (float x : {-0.82f, 0.82f})
        for (float z : {-1.35f, 1.35f}) {
            GameObject* w = GameObject::Create("Wheel", &root.transform());
            w->transform().SetLocalPosition(Vec3(x, 0.f, z));
            auto* wc = w->AddComponent<engine::WheelCollider>();
            wc->SetRadius(0.35f);
            wc->SetSuspensionDistance(0.3f);
            wc->SetSuspensionSpring(engine::JointSpring{35000.f, 4500.f, 0.5f});
            GameObject* tyre = Shape("Tyre", *model, {x, -0.07f, z}, {0.3f, 0.35f, 0.7f}, engine::Mesh::Cylinder(), looks.tyre);
            tyre->transform().SetLocalEulerAngles(Vec3(0.f, 0.f, 90.f));
        }
    root.SetLayerRecursively(engine::PhysicsLayer::BigDynamic);
}

constexpr const char* kPoliceCrewBehaviour = "PoliceCrewBehaviour";

// The chasing driver with its five sensors and its path planner, the police crew and the seated
// policeman.
void RegisterPoliceTemplates() {
    Templates::Register(kPoliceAutopilotTemplate, [](GameObject& root) {
        auto* sound = root.AddComponent<engine::AudioSource>();
        sound->SetClip(engine::AudioSynth::Siren());
        sound->loop = true;
        sound->spatialBlend = 1.f;
        sound->volume = 0.4f;
        auto* pilot = root.AddComponent<Game::Vehicle::Autopilot>();
        pilot->DropPassengersBlockingLayer = engine::Layers::Bit(engine::PhysicsLayer::SimpleStaticObject) |
                                             engine::Layers::Bit(engine::PhysicsLayer::ComplexStaticObject);
        GameObject* triggers = GameObject::Create("Triggers", &root.transform());
        pilot->Triggers = triggers;
        using S = Game::Vehicle::CollisionTrigger::Sensor;
        for (S s : {S::Front, S::Right, S::Left, S::RightBlocking, S::LeftBlocking}) {
            GameObject* go = GameObject::Create("Sensor", &triggers->transform());
            go->SetLayer(engine::PhysicsLayer::CollisionSensor);
            go->AddComponent<engine::BoxCollider>(Vec3(0.5f, 1.5f, 1.f))->SetIsTrigger(true);
            go->AddComponent<Game::Vehicle::CollisionTrigger>()->SensorType = s;
        }
        GameObject* nav = GameObject::Create("NavMeshAgent", &root.transform());
        auto* agent = nav->AddComponent<engine::NavMeshAgent>();
        agent->radius = 1.2f;
        agent->updatePosition = false;
        agent->updateRotation = false;
        pilot->NavMeshAgent = agent;
    });
    Templates::Register(kPoliceCrewBehaviour,
                        [](GameObject& root) { root.AddComponent<Game::Enemy::SmartHumanoidController>(); });
    Templates::Register(kPoliceCrewTemplate, [](GameObject& root) {
        root.SetLayer(engine::PhysicsLayer::Character);
        root.AddComponent<engine::CapsuleCollider>(0.35f, 1.8f, Vec3(0.f, 0.9f, 0.f));
        auto* status = root.AddComponent<Game::Enemy::BaseStatusNPC>();
        status->Faction = Game::Factions::Faction::Police;
        auto* npc = root.AddComponent<Game::Enemy::BaseNPC>();
        using Type = Game::Enemy::BaseNPC::NPCControllerType;
        for (Type t : {Type::Simple, Type::Smart, Type::Pedestrian})
            npc->Controllers.push_back({t, Templates::Get(kPoliceCrewBehaviour)});
        static const auto uniform = engine::Material::Create({0.1f, 0.14f, 0.3f}, engine::ShaderKind::Lit, "PoliceUniform");
        static const auto skin = engine::Material::Create({0.85f, 0.68f, 0.55f}, engine::ShaderKind::Lit, "CrewSkin");
        Shape("Body", root, {0.f, 0.7f, 0.f}, {0.5f, 1.4f, 0.3f}, engine::Mesh::Box(), uniform);
        Shape("Head", root, {0.f, 1.6f, 0.f}, {0.25f, 0.28f, 0.25f}, engine::Mesh::Box(), skin);
    });
    Templates::Register(kPoliceDummyDriverTemplate, [](GameObject& root) {
        auto* d = root.AddComponent<Game::Vehicle::DummyDriver>();
        d->DriverModel = Templates::Get(kDriverModel);
        d->DriverVehStatusPrefab = Templates::Get(kDriverStatus);
        d->DriverNPC = Templates::Get(kPoliceCrewTemplate);
    });
}

}  // namespace

const std::vector<std::string>& CitizenCarTemplates() {
    static const std::vector<std::string> names{"TrafficSedanRed", "TrafficSedanBlue", "TrafficSedanWhite",
                                                "TrafficSedanYellow", "TrafficSedanGreen"};
    return names;
}

void RegisterTrafficTemplates() {
    Templates::Register(kCarController, [](GameObject& root) { root.AddComponent<Game::Vehicle::VehicleController>(); });
    const std::array<engine::Color, 5> paints{engine::Color{0.70f, 0.10f, 0.10f}, engine::Color{0.12f, 0.25f, 0.62f},
                                              engine::Color{0.88f, 0.88f, 0.86f}, engine::Color{0.92f, 0.72f, 0.12f},
                                              engine::Color{0.15f, 0.45f, 0.22f}};
    for (size_t i = 0; i < paints.size(); ++i) {
        const engine::Color paint = paints[i];
        Templates::Register(CitizenCarTemplates()[i], [paint](GameObject& root) { BuildSedan(root, paint); });
    }
    Templates::Register(kPoliceCarTemplate,
                        [](GameObject& root) { BuildSedan(root, {0.08f, 0.1f, 0.22f}, true); });
    RegisterPoliceTemplates();
    Templates::Register(kTrafficPointSoundTemplate, [](GameObject& root) {
        auto* source = root.AddComponent<engine::AudioSource>();
        source->spatialBlend = 1.f;
        source->minDistance = 5.f;
    });
    Templates::Register(kTrafficDriverTemplate, [](GameObject& root) {
        root.SetLayer(engine::PhysicsLayer::CollisionSensor);
        root.AddComponent<engine::BoxCollider>(Vec3(2.f, 1.5f, 2.f))->SetIsTrigger(true);
        auto* engineSound = root.AddComponent<engine::AudioSource>();
        engineSound->SetClip(engine::AudioSynth::EngineLoop());
        engineSound->loop = true;
        engineSound->spatialBlend = 1.f;
        engineSound->volume = 0.35f;
        auto* driver = root.AddComponent<Game::Traffic::TrafficDriver>();
        driver->EngineAudioSource = engineSound;
    });
    // A seated figure: torso and head on the bones the seat poses.
    Templates::Register(kDriverModel, [](GameObject& root) {
        auto skin = engine::Material::Create({0.85f, 0.68f, 0.55f}, engine::ShaderKind::Lit, "DriverSkin");
        auto shirt = engine::Material::Create({0.25f, 0.3f, 0.4f}, engine::ShaderKind::Lit, "DriverShirt");
        GameObject* rig = GameObject::Create("metarig", &root.transform());
        GameObject* hips = GameObject::Create("hips", &rig->transform());
        hips->transform().SetLocalPosition(Vec3(0.f, 0.1f, 0.f));
        Shape("Torso", *hips, {0.f, 0.35f, 0.f}, {0.45f, 0.6f, 0.28f}, engine::Mesh::Box(), shirt);
        Shape("Head", *hips, {0.f, 0.8f, 0.f}, {0.24f, 0.26f, 0.24f}, engine::Mesh::Box(), skin);
    });
    Templates::Register(kDriverStatus, [](GameObject& root) {
        root.SetLayer(engine::PhysicsLayer::Character);
        root.AddComponent<engine::BoxCollider>(Vec3(0.5f, 0.9f, 0.4f), Vec3(0.f, 0.45f, 0.f))->SetIsTrigger(true);
        root.AddComponent<Game::Enemy::DriverStatus>();
    });
    Templates::Register(kDummyDriverTemplate, [](GameObject& root) {
        auto* d = root.AddComponent<Game::Vehicle::DummyDriver>();
        d->DriverModel = Templates::Get(kDriverModel);
        d->DriverVehStatusPrefab = Templates::Get(kDriverStatus);
    });
}

}  // namespace content::traffic
