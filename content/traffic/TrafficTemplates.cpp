/*
 * Registers named builders for the drivers, figures, police and transformers that traffic is made
 * of. Each builder fills in a root object and fetches the templates it depends on by name: a dummy
 * driver points to a seated model, a status object and a person, and the transformer car points to
 * its robot, which names its ragdoll. Some builders name templates that are registered after them,
 * so they must run after registration, not during it. The functions that return vehicle names let
 * the traffic placement fill its spawn lists from the same names.
 */
#include "content/traffic/TrafficTemplates.h"

#include "content/vehicles/VehicleModels.h"
#include "content/vehicles/VehicleTemplates.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/DriverStatus.h"
#include "combat/Faction.h"
#include "combat/SmartHumanoidController.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "vehicles/Autopilot.h"
#include "vehicles/AutoPilotGunController.h"
#include "content/combat/CombatTemplates.h"
#include "content/nav/NavPlacement.h"
#include "vehicles/CollisionTrigger.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"
#include "vehicles/CarTransformer.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/TrafficDriver.h"
#include "vehicles/Transformer.h"
#include "vehicles/TransformerAutopilot.h"
#include "combat/HumanoidStatusNPC.h"
#include "content/AnimationClips.h"
#include "content/Mannequin.h"
#include "content/hero/HeroRagdoll.h"
#include "content/people/PeopleContent.h"
#include "engine/anim/HumanBodyBones.h"

#include <memory>

namespace content::traffic {

using engine::GameObject;
using engine::Templates;
using engine::Vec3;

namespace {

// These names link templates to each other within this source only; names that other code asks for
// come from the header.
constexpr const char* kDriverModel = "TrafficDriverModel";
constexpr const char* kRiderModel = "TrafficRiderModel";
constexpr const char* kDriverStatus = "TrafficDriverStatus";

// Adds a renderer and no collider, so what a figure collides with is set by the colliders its
// template adds separately. Position and scale are relative to the parent, and the box's scale
// serves as its size.
GameObject* Shape(const char* name, GameObject& parent, const Vec3& pos, const Vec3& scale,
                  const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& mat) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(mesh, mat);
    return go;
}

constexpr const char* kPoliceCrewBehaviour = "PoliceCrewBehaviour";

// The chasing driver with its five sensors and its path planner, the police crew and the seated
// policeman.
// A chasing driver: five sensors and a path planner on the template.
template <typename Pilot>
void BuildChaser(GameObject& root, std::shared_ptr<engine::AudioClip> sound, float volume) {
    // The sound loops and is fully positional, so it is heard from wherever the driver's root is.
    // The caller picks the clip and volume: a siren for the police, an engine loop for the
    // transformer.
    auto* source = root.AddComponent<engine::AudioSource>();
    source->SetClip(std::move(sound));
    source->loop = true;
    source->spatialBlend = 1.f;
    source->volume = volume;
    auto* pilot = root.AddComponent<Pilot>();
    pilot->DropPassengersBlockingLayer = engine::Layers::Bit(engine::PhysicsLayer::SimpleStaticObject) |
                                         engine::Layers::Bit(engine::PhysicsLayer::ComplexStaticObject);
    // Lifted clear of the road and the kerbs, which the sensors would otherwise take for obstacles.
    GameObject* triggers = GameObject::Create("Triggers", &root.transform());
    triggers->transform().SetLocalPosition(Vec3(0.f, 0.35f, 0.f));
    pilot->Triggers = triggers;
    using S = Game::Vehicle::CollisionTrigger::Sensor;
    // All five sensors get the same box at the same place and differ only in SensorType; nothing
    // here lays them out around a car. They are triggers, so they report overlaps without pushing
    // anything. Their layer matters: SetTrafficLayerMatrix makes CollisionSensor ignore the
    // terrain and leaves it as the one layer that meets the stop boxes.
    for (S s : {S::Front, S::Right, S::Left, S::RightBlocking, S::LeftBlocking}) {
        GameObject* go = GameObject::Create("Sensor", &triggers->transform());
        go->SetLayer(engine::PhysicsLayer::CollisionSensor);
        go->AddComponent<engine::BoxCollider>(Vec3(0.5f, 1.5f, 1.f))->SetIsTrigger(true);
        go->AddComponent<Game::Vehicle::CollisionTrigger>()->SensorType = s;
    }
    GameObject* nav = GameObject::Create("NavMeshAgent", &root.transform());
    auto* agent = nav->AddComponent<engine::NavMeshAgent>();
    agent->radius = 1.2f;
    // Cars plan along the carriageways; a car off them (over a kerb) or a target beside them (on
    // a sidewalk) is joined at the road point nearest it.
    agent->areaMask = content::nav::kRoadAreaMask;
    agent->offMeshReach = 15.f;
    // With both updates off the agent only plans a path. Otherwise it would move and turn its own
    // object away from the driver that carries it.
    agent->updatePosition = false;
    agent->updateRotation = false;
    pilot->NavMeshAgent = agent;
}

void RegisterPoliceTemplates() {
    Templates::Register(kPoliceAutopilotTemplate, [](GameObject& root) {
        BuildChaser<Game::Vehicle::Autopilot>(root, engine::AudioSynth::Siren(), 0.4f);
    });
    Templates::Register(kPoliceTankAutopilotTemplate, [](GameObject& root) {
        BuildChaser<Game::Vehicle::Autopilot>(root, engine::AudioSynth::Siren(), 0.4f);
        // BuildChaser has just added this component, so it has to run before the lookup; the
        // result is used below without a null check.
        auto* pilot = root.GetComponent<Game::Vehicle::Autopilot>();
        auto* gun = root.AddComponent<Game::Vehicle::AutoPilotGunController>();
        gun->LauncherPrefab = Templates::Get(content::combat::kLauncher);
        gun->m_AutoPilot = pilot;
        gun->SightBlockingLayers = engine::Layers::Bit(engine::PhysicsLayer::SimpleStaticObject) |
                                   engine::Layers::Bit(engine::PhysicsLayer::ComplexStaticObject);
        // The callbacks are stored on the pilot but reach the gun through a weak reference, so a
        // callback that outlives the gun does nothing instead of touching a destroyed component.
        engine::Weak<Game::Vehicle::AutoPilotGunController> ref(gun);
        pilot->m_OnInit.emplace_back([ref] {
            if (auto* g = ref.Get()) g->Setup();
        });
        pilot->m_DeInit.emplace_back([ref] {
            if (auto* g = ref.Get()) g->DeInit();
        });
    });
    // Holds nothing but the controller, so the crew member's BaseNPC can refer to it as a template
    // of its own.
    Templates::Register(kPoliceCrewBehaviour,
                        [](GameObject& root) { root.AddComponent<Game::Enemy::SmartHumanoidController>(); });
    Templates::Register(kPoliceCrewTemplate, [](GameObject& root) {
        root.SetLayer(engine::PhysicsLayer::Character);
        // The root is at the feet: a capsule 1.8 high centred at 0.9 spans 0 to 1.8. The visible
        // boxes fit inside that height, the body from 0 to 1.4 and the head from 1.46 to 1.74.
        root.AddComponent<engine::CapsuleCollider>(0.35f, 1.8f, Vec3(0.f, 0.9f, 0.f));
        auto* status = root.AddComponent<Game::Enemy::BaseStatusNPC>();
        status->Faction = Game::Factions::Faction::Police;
        auto* npc = root.AddComponent<Game::Enemy::BaseNPC>();
        using Type = Game::Enemy::BaseNPC::NPCControllerType;
        // All three controller types get the same behaviour, so a switch between them still finds
        // the smart controller.
        for (Type t : {Type::Simple, Type::Smart, Type::Pedestrian})
            npc->Controllers.push_back({t, Templates::Get(kPoliceCrewBehaviour)});
        // Static, so the two materials are created on the first build and shared by later ones.
        static const auto uniform = engine::Material::Create({0.1f, 0.14f, 0.3f}, engine::ShaderKind::Lit, "PoliceUniform");
        static const auto skin = engine::Material::Create({0.85f, 0.68f, 0.55f}, engine::ShaderKind::Lit, "CrewSkin");
        Shape("Body", root, {0.f, 0.7f, 0.f}, {0.5f, 1.4f, 0.3f}, engine::Mesh::Box(), uniform);
        Shape("Head", root, {0.f, 1.6f, 0.f}, {0.25f, 0.28f, 0.25f}, engine::Mesh::Box(), skin);
    });
    Templates::Register(kPoliceDummyDriverTemplate, [](GameObject& root) {
        // The officer check below happens when this builder runs, so the people's templates must
        // be registered by then or the plain crew figure is used instead.
        auto* d = root.AddComponent<Game::Vehicle::DummyDriver>();
        d->DriverModel = Templates::Get(kDriverModel);
        d->DriverVehStatusPrefab = Templates::Get(kDriverStatus);
        // The city's officer when the people are there (with his pistol and his way out of a car).
        d->DriverNPC = Templates::Get(Templates::Has(content::people::kOfficerTemplate) ? content::people::kOfficerTemplate
                                                                                         : kPoliceCrewTemplate);
    });
}

constexpr const char* kRobotRagdoll = "TransformerRobotRagdoll";
constexpr const char* kRobotCarModel = "SkyRay";

content::MannequinColors RobotColors() {
    return {{0.55f, 0.58f, 0.62f}, {0.9f, 0.75f, 0.1f}, {0.75f, 0.12f, 0.1f}, {0.3f, 0.32f, 0.36f}, {0.15f, 0.15f, 0.17f}};
}

// A sports car that unfolds into a red and steel robot standing where it stood.
void RegisterTransformerTemplates() {
    Templates::Register(kTransformerAutopilotTemplate, [](GameObject& root) {
        BuildChaser<Game::Vehicle::TransformerAutopilot>(root, engine::AudioSynth::EngineLoop(), 0.35f);
    });
    // Uses the same colours as the standing robot, so the ragdoll matches the figure it belongs
    // to.
    Templates::Register(kRobotRagdoll, [](GameObject& root) { hero::BuildMannequinRagdoll(root, RobotColors()); });
    Templates::Register(kTransformerRobotTemplate, [](GameObject& root) {
        // Must come first: the status component and the skeleton child looked up below are
        // expected to exist once the character is built, and the status is used without a null
        // check.
        content::people::BuildCharacter(root, RobotColors(), Game::Factions::Faction::Transformer, kRobotRagdoll, 90.f);
        auto* status = root.GetComponent<Game::Enemy::HumanoidStatusNPC>();
        // Both values are set because raising Max alone would leave the robot at whatever health
        // the character builder gave it.
        status->Health.Max = status->Health.Current = 600.f;
        status->ExperienceForAKill = 300.f;
        // The folded car: a block of the car's size shown while the robot unfolds.
        static const auto steel = engine::Material::Create({0.5f, 0.52f, 0.56f}, engine::ShaderKind::Lit, "RobotSteel");
        GameObject* folded = Shape("TransformationModel", root, {0.f, 0.7f, 0.f}, {1.9f, 1.2f, 4.3f}, engine::Mesh::Box(), steel);
        // Starts hidden so that a robot does not appear with a car-sized block around it; the
        // Transformer below receives the reference.
        folded->SetActive(false);
        GameObject* space = GameObject::Create("TransformationCollider", &root.transform());
        space->SetLayer(engine::PhysicsLayer::BigDynamic);
        // The box spans 0.1 to 1.4 in height, so its underside stays just above the level of the
        // root. It sits on a child object because its layer differs from the character's.
        auto* box = space->AddComponent<engine::BoxCollider>(Vec3(1.9f, 1.3f, 4.3f), Vec3(0.f, 0.75f, 0.f));
        // Only direct children are searched, by the shared skeleton name. If none matches, the
        // robot model stays null.
        GameObject* model = nullptr;
        for (engine::Transform* c : root.transform().Children())
            if (c->gameObject().Name() == engine::kSkeletonRootName) model = &c->gameObject();
        auto* transformer = root.AddComponent<Transformer>();
        transformer->robotModel = model;
        transformer->transformationModel = folded;
        transformer->transformationCollider = box;
        // The robot of a traffic car only unfolds: it has no car form of its own to fold into.
        transformer->SpaceCheckMask = engine::Layers::Bit(engine::PhysicsLayer::SimpleStaticObject) |
                                      engine::Layers::Bit(engine::PhysicsLayer::ComplexStaticObject) |
                                      engine::Layers::Bit(engine::PhysicsLayer::BigDynamic);
    });
    Templates::Register(kTransformerCarTemplate, [](GameObject& root) {
        content::vehicles::BuildCar(root, kRobotCarModel);
        // The reference runs one way, from car to robot. The robot's builder never asks for the
        // car, so the two builders cannot call each other in a circle.
        root.AddComponent<CarTransformer>()->NPCRobotPrefab = Templates::Get(kTransformerRobotTemplate);
    });
}

}  // namespace

// The police car is taken out so that ordinary traffic never draws it; the placement adds it to
// the police lists separately. The remaining names keep their order, and nothing changes if the
// police car is not among them.
std::vector<std::string> CitizenCarTemplates() {
    std::vector<std::string> names = content::vehicles::CarTemplateNames();
    std::erase(names, std::string(PoliceCarTemplate()));
    return names;
}

// Two-wheelers without a motor are left out. The placement adds each returned name to the citizen
// list and also pairs it with the astride rider, so a name added here gets that rider too.
std::vector<std::string> TrafficMotorcycleTemplates() {
    std::vector<std::string> names;
    for (const auto& m : content::vehicles::TwoWheelerModels())
        if (m.motor) names.push_back(content::vehicles::TwoWheelerTemplateName(m.name));
    return names;
}

// The citizen filter, the police spawn lists and the driver weights all take the name from here,
// so they cannot disagree about which car is the police one.
std::string PoliceCarTemplate() { return content::vehicles::CarTemplateName("Police"); }

std::string PoliceTankTemplate() { return content::vehicles::kTank; }

// Has to run before the traffic is placed, since the placement fetches these templates by name.
void RegisterTrafficTemplates() {
    RegisterPoliceTemplates();
    RegisterTransformerTemplates();
    // No clip is set here. The template is handed to the sound manager only when the scene has
    // given it no point sound, and the sounds themselves are added there as separate rows.
    Templates::Register(kTrafficPointSoundTemplate, [](GameObject& root) {
        auto* source = root.AddComponent<engine::AudioSource>();
        source->spatialBlend = 1.f;
        source->minDistance = 5.f;
    });
    Templates::Register(kTrafficDriverTemplate, [](GameObject& root) {
        // On the sensor layer, like the chasers' sensors, so this trigger box can meet the stop
        // boxes shown on red and yellow but not the terrain.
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
        // Torso and head hang from the hips, so posing the hips carries the whole figure. With the
        // hips at 0.1, the torso spans 0.15 to 0.75 above the root and the head 0.77 to 1.03.
        GameObject* rig = GameObject::Create("metarig", &root.transform());
        GameObject* hips = GameObject::Create("hips", &rig->transform());
        hips->transform().SetLocalPosition(Vec3(0.f, 0.1f, 0.f));
        Shape("Torso", *hips, {0.f, 0.35f, 0.f}, {0.45f, 0.6f, 0.28f}, engine::Mesh::Box(), shirt);
        Shape("Head", *hips, {0.f, 0.8f, 0.f}, {0.24f, 0.26f, 0.24f}, engine::Mesh::Box(), skin);
    });
    // A rider astride, on the bones a seat poses: leaning to the bars, feet on the pegs. The root
    // stands where a rider's root stands on the saddle.
    Templates::Register(kRiderModel, [](GameObject& root) {
        auto skin = engine::Material::Create({0.85f, 0.68f, 0.55f}, engine::ShaderKind::Lit, "DriverSkin");
        auto jacket = engine::Material::Create({0.18f, 0.2f, 0.24f}, engine::ShaderKind::Lit, "RiderJacket");
        auto jeans = engine::Material::Create({0.2f, 0.26f, 0.42f}, engine::ShaderKind::Lit, "RiderJeans");
        auto helmet = engine::Material::Create({0.8f, 0.78f, 0.72f}, engine::ShaderKind::Lit, "RiderHelmet");
        GameObject* rig = GameObject::Create("metarig", &root.transform());
        GameObject* hips = GameObject::Create("hips", &rig->transform());
        // The height comes from the animation clips' own constant, which keeps this figure's hips
        // level with the saddle pose if that value changes.
        hips->transform().SetLocalPosition(Vec3(0.f, content::clips::kSaddleHipsHeight, 0.f));
        // Places a box relative to the hips and pitches it about its own centre. A positive pitch
        // tips the top forward and the front end down.
        auto part = [&](const char* name, const Vec3& at, const Vec3& size, float pitch,
                        const std::shared_ptr<engine::Material>& mat) {
            Shape(name, *hips, at, size, engine::Mesh::Box(), mat)->transform().SetLocalRotation(engine::math::Euler(pitch, 0.f, 0.f));
        };
        part("Torso", {0.f, 0.3f, 0.1f}, {0.42f, 0.6f, 0.26f}, 25.f, jacket);
        part("Head", {0.f, 0.7f, 0.27f}, {0.26f, 0.28f, 0.28f}, 0.f, helmet);
        // Mirrors the limbs across x. The boxes are placed to meet: an arm 0.5 long, centred at
        // height 0.42 and pitched 25 degrees, ends near height 0.31 and 0.61 forward, where the
        // hand sits at 0.32 and 0.62. Changing a length or pitch means moving its neighbour as
        // well.
        for (float side : {-1.f, 1.f}) {
            part("Arm", {side * 0.26f, 0.42f, 0.38f}, {0.1f, 0.1f, 0.5f}, 25.f, jacket);
            part("Hand", {side * 0.28f, 0.32f, 0.62f}, {0.09f, 0.09f, 0.09f}, 0.f, skin);
            part("Thigh", {side * 0.14f, -0.04f, 0.2f}, {0.16f, 0.16f, 0.46f}, 10.f, jeans);
            part("Shin", {side * 0.17f, -0.3f, 0.36f}, {0.13f, 0.46f, 0.13f}, -15.f, jeans);
        }
    });
    Templates::Register(kDriverStatus, [](GameObject& root) {
        root.SetLayer(engine::PhysicsLayer::Character);
        // The box rises from the root to 0.9, about the height of a seated person. As a trigger it
        // can be detected without pushing against the vehicle around it.
        root.AddComponent<engine::BoxCollider>(Vec3(0.5f, 0.9f, 0.4f), Vec3(0.f, 0.45f, 0.f))->SetIsTrigger(true);
        root.AddComponent<Game::Enemy::DriverStatus>();
    });
    // Differs from the ordinary dummy driver only in the model, which sits astride instead of in a
    // seat.
    Templates::Register(kRiderDummyDriverTemplate, [](GameObject& root) {
        auto* d = root.AddComponent<Game::Vehicle::DummyDriver>();
        d->DriverModel = Templates::Get(kRiderModel);
        d->DriverVehStatusPrefab = Templates::Get(kDriverStatus);
        // Unlike the policeman there is no substitute figure: without the civilian template
        // DriverNPC is left unset.
        if (Templates::Has(content::people::kCivilianTemplate)) d->DriverNPC = Templates::Get(content::people::kCivilianTemplate);
    });
    Templates::Register(kDummyDriverTemplate, [](GameObject& root) {
        auto* d = root.AddComponent<Game::Vehicle::DummyDriver>();
        d->DriverModel = Templates::Get(kDriverModel);
        d->DriverVehStatusPrefab = Templates::Get(kDriverStatus);
        // Out of the car the driver is one of the city's people.
        if (Templates::Has(content::people::kCivilianTemplate)) d->DriverNPC = Templates::Get(content::people::kCivilianTemplate);
    });
}

}  // namespace content::traffic
