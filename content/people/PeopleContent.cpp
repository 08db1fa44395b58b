#include "content/people/PeopleContent.h"

#include "combat/BaseNPC.h"
#include "combat/Faction.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/NpcCensus.h"
#include "combat/PedestrianHumanoidController.h"
#include "combat/SmartHumanoidController.h"
#include "combat/SpecificNPCLinks.h"
#include "content/Mannequin.h"
#include "content/city/CityMap.h"
#include "content/hero/HeroAnimatorController.h"
#include "content/hero/HeroRagdoll.h"
#include "engine/app/Runner.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"
#include "player/AnimationController.h"
#include "vehicles/CivilianWeightObject.h"
#include "vehicles/TrafficManager.h"

#include <algorithm>
#include <string>

namespace content::people {

namespace {

using engine::GameObject;
using engine::Layers;
using Game::Enemy::BaseNPC;
using Game::Factions::Faction;
namespace L = engine::PhysicsLayer;

struct Kind {
    const char* name;
    const char* ragdoll;
    MannequinColors (*colors)();
    Faction faction;
    float weight;
};

const Kind kKinds[] = {
    {kCivilianTemplate, "CivilianRagdoll", CivilianColors, Faction::Civilian, 60.f},
    {kWorkerTemplate, "WorkerRagdoll", WorkerColors, Faction::Civilian, 25.f},
    {kOfficerTemplate, "OfficerRagdoll", OfficerColors, Faction::Police, 15.f},
};

// Sidewalk points that carry a weight marker: one in so many, so every part of the city has
// its own people nearby.
constexpr size_t kMarkerEvery = 40;

void BuildPerson(GameObject& root, const Kind& kind) {
    static auto controller = hero::MakeHeroController();
    BuildMannequin(root, kind.colors(), controller);
    root.SetLayerRecursively(L::Character);
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(70.f);
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
    root.AddComponent<engine::CapsuleCollider>(0.3f, 1.8f, engine::Vec3{0.f, 0.9f, 0.f});

    auto* status = root.AddComponent<Game::Enemy::HumanoidStatusNPC>();
    status->Faction = kind.faction;
    status->Ragdoll = kind.ragdoll;
    auto* npc = root.AddComponent<BaseNPC>();
    npc->StatusNpc = status;
    status->BaseNPC = npc;
    npc->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
    npc->Controllers.push_back({BaseNPC::NPCControllerType::Pedestrian, engine::Templates::Get(kPedestrianBehaviour)});
    npc->Controllers.push_back({BaseNPC::NPCControllerType::Smart, engine::Templates::Get(kSmartBehaviour)});
    auto* links = root.AddComponent<Game::Enemy::SpecificNPCLinks>();
    links->SmartActionType = kind.faction == Faction::Police ? Game::Enemy::ActionType::Agressive
                                                             : Game::Enemy::ActionType::Coward;
    npc->SpecificNpcLinks = links;

    auto* c = root.AddComponent<Game::Character::CharacterController::AnimationController>();
    const uint32_t ground = Layers::Bit(L::Default) | Layers::Bit(L::Terrain) | Layers::Bit(L::SimpleStaticObject) |
                            Layers::Bit(L::ComplexStaticObject) | Layers::Bit(L::BigDynamic);
    c->advancedSettings.GroundLayerMask = ground;
    c->ObstaclesLayerMask = ground;
    c->advancedSettings.groundStickyEffect = 3.f;
}

}  // namespace

void RegisterPeople() {
    engine::Templates::Register(kPedestrianBehaviour, [](GameObject& root) {
        root.AddComponent<Game::Enemy::PedestrianHumanoidController>();
    });
    engine::Templates::Register(kSmartBehaviour, [](GameObject& root) {
        root.AddComponent<Game::Enemy::SmartHumanoidController>();
    });
    for (const Kind& kind : kKinds) {
        engine::Templates::Register(kind.ragdoll, [&kind](GameObject& root) {
            hero::BuildMannequinRagdoll(root, kind.colors());
        });
        engine::Templates::Register(kind.name, [&kind](GameObject& root) { BuildPerson(root, kind); });
    }
    engine::Runner::AddSummaryLine(PeopleSummaryLine);
    AddPeopleLeg();
}

void PlacePeople(GameObject* cityRoot) {
    Game::Traffic::TrafficManager* traffic = Game::Traffic::TrafficManager::TryInstance();
    const city::CityMap* map = cityRoot ? cityRoot->GetComponent<city::CityMap>() : nullptr;
    if (!traffic || !map) return;
    const auto& points = map->Layout().sidewalkGraph.points;
    auto* markers = GameObject::Create("CiviliansWeightPoints", &traffic->transform());
    for (size_t i = 0; i < points.size(); i += kMarkerEvery) {
        auto* marker = GameObject::Create("CivilianWeight", &markers->transform());
        marker->transform().SetPosition(points[i].point);
        auto* weights = marker->AddComponent<Game::Traffic::CivilianWeightObject>();
        for (const Kind& kind : kKinds)
            weights->Distribution.Chances.push_back({engine::Templates::Get(kind.name), kind.weight});
        weights->Distribution.Normalize();
    }
    traffic->CiviliansWeightPoints = markers;
}

std::string PeopleSummaryLine() {
    const Game::Enemy::NpcCensus& census = Game::Enemy::NpcCensus::Get();
    const Game::Traffic::TrafficManager* traffic = Game::Traffic::TrafficManager::TryInstance();
    return "people: " + std::to_string(census.spawned) + " spawned, " + std::to_string(census.ActiveCount()) +
           " active, " + std::to_string(census.killed) + " killed, " + std::to_string(census.ragdolls) +
           " ragdolls, wanted " + std::to_string(traffic ? traffic->currStarsCount() : 0);
}

}  // namespace content::people
