#include "content/people/PeopleContent.h"

#include "combat/BaseNPC.h"
#include "combat/HumanoidNPC.h"
#include "combat/DummyNPCSensor.h"
#include "combat/Faction.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/FightStats.h"
#include "combat/NpcCensus.h"
#include "combat/PedestrianHumanoidController.h"
#include "combat/SmartHumanoidController.h"
#include "combat/RagdollStatus.h"
#include "combat/RagdollWakeUper.h"
#include "combat/SimpleHumanoidController.h"
#include "combat/SpecificNPCLinks.h"
#include "combat/TalkingObject.h"
#include "content/AnimationClips.h"
#include "core/ObjectRespawner.h"
#include "core/StashManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "content/Mannequin.h"
#include "content/people/ArmedPeople.h"
#include "content/city/CityMap.h"
#include "content/people/PeopleDemoScene.h"
#include "content/people/RidingPeople.h"
#include "content/people/SpecialRagdolls.h"
#include "engine/math/Rotation.h"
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
#include "player/CharacterWaterSensor.h"
#include "player/SurfaceSensor.h"
#include "vehicles/CivilianWeightObject.h"
#include "vehicles/TrafficManager.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace content::people {

namespace {

using engine::GameObject;
using engine::Layers;
using Game::Enemy::BaseNPC;
using Game::Factions::Faction;
namespace L = engine::PhysicsLayer;

using Game::Enemy::ActionType;

MannequinColors GangColors() {
    return {engine::Color(0.70f, 0.52f, 0.40f), engine::Color(0.08f, 0.06f, 0.05f), engine::Color(0.55f, 0.08f, 0.45f),
            engine::Color(0.10f, 0.10f, 0.10f), engine::Color(0.85f, 0.85f, 0.85f)};
}

struct Kind {
    const char* name;
    const char* ragdoll;
    MannequinColors (*colors)();
    Faction faction;
    float weight;
    ActionType action;
    // The weapon case, or none.
    const char* weapons;
};

// Passers-by run from a fight, workers use their fists, officers and gang members their pistols.
const Kind kKinds[] = {
    {kCivilianTemplate, "CivilianRagdoll", CivilianColors, Faction::Civilian, 60.f, ActionType::Coward, nullptr},
    {kWorkerTemplate, "WorkerRagdoll", WorkerColors, Faction::Civilian, 25.f, ActionType::Neutral, kFistsOnly},
    {kOfficerTemplate, "OfficerRagdoll", OfficerColors, Faction::Police, 15.f, ActionType::Agressive, kOfficerWeapons},
    {kGangMemberTemplate, "GangMemberRagdoll", GangColors, Faction::Gang, 4.f, ActionType::Agressive, kGangWeapons},
};

// Sidewalk points that carry a weight marker: one in so many, so every part of the city has
// its own people nearby.
constexpr size_t kMarkerEvery = 40;
// People standing about: at most this many spawn points per 100 m square of the city, this far
// apart at least, set back from the walkers' lanes.
constexpr int kStandersPerSquare = 1;
constexpr float kStanderSpacing = 30.f;
constexpr float kStanderSetBack = 1.3f;
constexpr float kSquare = 100.f;
// Of about a hundred and fifty walking the sidewalks, so many ride each kind of ride.
constexpr float kRiderWeight = 8.f;
// One in so many of the people about sets off on a ride.
constexpr size_t kRiderEvery = 4;

uint32_t GroundMask() {
    return Layers::Bit(L::Default) | Layers::Bit(L::Terrain) | Layers::Bit(L::SimpleStaticObject) |
           Layers::Bit(L::ComplexStaticObject) | Layers::Bit(L::BigDynamic);
}

// The ragdoll's own get-up: from lying on the back or on the chest, both on the get-up clip.
std::shared_ptr<engine::AnimatorController> WakeUpController() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("WakeUp");
        c->AddBool("GetUpFromBack").AddBool("GetUpFromChest");
        auto& base = c->AddLayer("Base Layer");
        base.AddState("Lying");
        base.AddState("GetUpFromBack", clips::GetUp());
        base.AddState("GetUpFromChest", clips::GetUp());
        base.AddAnyStateTransition("GetUpFromBack").If("GetUpFromBack").CanTransitionToSelf(false).Duration(0.f);
        base.AddAnyStateTransition("GetUpFromChest").If("GetUpFromChest").CanTransitionToSelf(false).Duration(0.f);
        return c;
    }();
    return controller;
}

// A voiced call of a few syllables: (start, length, pitch factor, rise over the syllable) each.
struct Syllable {
    float start, length, pitch, rise;
};
std::shared_ptr<engine::AudioClip> SynthesizeVoiceClip(const char* name, float pitch, float loudness,
                                                      std::initializer_list<Syllable> syllables) {
    constexpr int rate = engine::AudioSynth::kRate;
    float total = 0.f;
    for (const Syllable& s : syllables) total = std::max(total, s.start + s.length);
    std::vector<float> out(static_cast<size_t>((total + 0.02f) * rate), 0.f);
    for (const Syllable& s : syllables)
        for (size_t i = static_cast<size_t>(s.start * rate); i < out.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float local = t - s.start;
            if (local > s.length) break;
            const float f = pitch * s.pitch * (1.f + s.rise * local / s.length);
            const float envelope = std::sin(3.14159f * local / s.length);
            // A voiced tone with a formant-like overtone.
            out[i] += loudness * envelope * (std::sin(6.2832f * f * t) + 0.4f * std::sin(6.2832f * 2.7f * f * t));
        }
    return engine::AudioClip::FromFloats(name, rate, out);
}

// Clips are immutable, so every body with the same voice plays the same one: the pool fills with
// dozens of people of a handful of voices, and synthesis was most of building one.
std::shared_ptr<engine::AudioClip> VoiceClip(const char* name, float pitch, float loudness,
                                             std::initializer_list<Syllable> syllables) {
    using Key = std::tuple<std::string, float, float, std::vector<std::array<float, 4>>>;
    static std::mutex mutex;
    static std::map<Key, std::shared_ptr<engine::AudioClip>> clips;
    Key key{name, pitch, loudness, {}};
    for (const Syllable& s : syllables) std::get<3>(key).push_back({s.start, s.length, s.pitch, s.rise});
    const std::lock_guard lock(mutex);
    auto& clip = clips[key];
    if (!clip) clip = SynthesizeVoiceClip(name, pitch, loudness, syllables);
    return clip;
}

// Two rising syllables for the hero passing by; a sharp call on sighting a foe; a long high cry
// running away; a short low shout with a blow or a shot.
void AddVoice(GameObject& root, float pitch) {
    using Type = Game::Enemy::TalkingObject::PhraseType;
    auto* voice = root.AddComponent<engine::AudioSource>();
    voice->spatialBlend = 1.f;
    auto* talking = root.AddComponent<Game::Enemy::TalkingObject>();
    talking->audioSource = voice;
    talking->Phrases.push_back(
        {Type::Greeting, {VoiceClip("Greeting", pitch, 0.35f, {{0.f, 0.18f, 1.f, 0.15f}, {0.22f, 0.23f, 1.25f, 0.15f}})}, 0.7f});
    talking->Phrases.push_back(
        {Type::Alarm, {VoiceClip("Alarm", pitch, 0.5f, {{0.f, 0.12f, 1.3f, 0.1f}, {0.14f, 0.3f, 1.1f, -0.2f}})}, 0.5f});
    talking->Phrases.push_back({Type::RunOut, {VoiceClip("RunOut", pitch, 0.5f, {{0.f, 0.9f, 1.8f, 0.3f}})}, 0.8f});
    talking->Phrases.push_back({Type::Attack, {VoiceClip("Attack", pitch, 0.5f, {{0.f, 0.2f, 0.8f, -0.25f}})}, 0.4f});
}

void BuildPerson(GameObject& root, const Kind& kind) {
    BuildCharacter(root, kind.colors(), kind.faction, kind.ragdoll,
                   kind.faction == Faction::Police ? 140.f : kind.weight > 50.f ? 210.f : 170.f);
    auto* links = root.GetComponent<Game::Enemy::SpecificNPCLinks>();
    links->SmartActionType = kind.action;
    if (kind.weapons) links->UsingWeapons = engine::Templates::Get(kind.weapons);
}

void BuildPersonRagdoll(GameObject& root, const Kind& kind) {
    hero::BuildMannequinRagdoll(root, kind.colors());
    // The get-up lives on the ragdoll, under its hips.
    engine::Transform* hips = root.transform().Find(Game::Enemy::HumanoidStatusNPC::HipsPath);
    auto* wake = GameObject::Create("WakeUper", hips ? hips : &root.transform());
    wake->SetLayer(L::SmallDynamic);
    wake->SetTag("Untweakable");
    auto* wakeUper = wake->AddComponent<Game::Enemy::RagdollWakeUper>();
    wakeUper->RayLayerMask = GroundMask();
    wakeUper->WakeUpAnimController = WakeUpController();
    wakeUper->WakeUpFromBackAnimationLength = wakeUper->WakeUpFromChestAnimLength =
        clips::GetUp()->length;
    wake->AddComponent<Game::Enemy::RagdollStatus>();
}

// Sidewalk points in the middle of a straight run (two links, opposite ways): a stander set back
// from them is on the sidewalk whichever side it takes.
bool MidRun(const city::RoadGraph& g, const city::RoadPoint& p, engine::Vec3& along) {
    if (p.links.size() != 2) return false;
    const engine::Vec3 a = g.points[static_cast<size_t>(p.links[0].target)].point - p.point;
    const engine::Vec3 b = g.points[static_cast<size_t>(p.links[1].target)].point - p.point;
    if (glm::length(a) < 1e-3f || glm::length(b) < 1e-3f) return false;
    if (glm::dot(glm::normalize(a), glm::normalize(b)) > -0.95f) return false;
    along = glm::normalize(engine::Vec3{a.x, 0.f, a.z});
    return true;
}

// Beside the carriageway, within the sidewalk's width of it (the other side is the buildings').
bool KerbSide(const city::CityLayout& city, const engine::Vec3& p) {
    return std::any_of(city.roads.begin(), city.roads.end(), [&](const city::RoadSegment& r) {
        return r.strip.Widened(city::kSidewalkWidth * 0.5f).Contains({p.x, p.z});
    });
}

void PlaceStanders(const city::CityLayout& city, GameObject& parent) {
    const city::RoadGraph& g = city.sidewalkGraph;
    StashManager* stash = StashManager::Instance();
    std::map<std::pair<int, int>, std::vector<engine::Vec3>> squares;
    size_t placed = 0;
    for (size_t i = 0; i < g.points.size(); ++i) {
        const city::RoadPoint& p = g.points[i];
        engine::Vec3 along{0.f};
        if (!MidRun(g, p, along)) continue;
        auto& here = squares[{static_cast<int>(std::floor(p.point.x / kSquare)),
                              static_cast<int>(std::floor(p.point.z / kSquare))}];
        if (static_cast<int>(here.size()) >= kStandersPerSquare) continue;
        if (std::any_of(here.begin(), here.end(),
                        [&](const engine::Vec3& q) { return glm::length(q - p.point) < kStanderSpacing; }))
            continue;
        // On the kerb side, clear of the walkers' lanes and of the facades.
        engine::Vec3 side{along.z, 0.f, -along.x};
        if (!KerbSide(city, p.point + side * kStanderSetBack)) side = -side;
        if (!KerbSide(city, p.point + side * kStanderSetBack)) continue;
        here.push_back(p.point);
        const Kind& kind = kKinds[(placed * 7) % 20 < 12 ? 0 : (placed * 7) % 20 < 17 ? 1 : 2];
        // Every so often a rider sets off from there, each kind of ride in turn.
        const char* who = placed % kRiderEvery == kRiderEvery - 1
                              ? Riders()[(placed / kRiderEvery) % Riders().size()].character
                              : kind.name;
        auto* point = GameObject::Create("PersonSpawnPoint", &parent.transform());
        point->SetActive(false);
        // Waiting at the kerb, facing the street.
        point->transform().SetPositionAndRotation(p.point + side * kStanderSetBack, engine::math::LookRotation(side));
        auto* respawner = point->AddComponent<ObjectRespawner>();
        respawner->ObjectPrefab = engine::Templates::Get(who);
        respawner->ObjectType = RespawnedObjectType::Entity;
        if (stash) stash->ObjectsToManage.emplace_back(point);
        ++placed;
    }
}

}  // namespace

void BuildCharacter(GameObject& root, const MannequinColors& colors, Faction faction, const std::string& ragdoll,
                    float voicePitch) {
    BuildMannequin(root, colors, PeopleAnimatorController());
    // Far from the camera and behind it a body's pose is written less often; it walks as before.
    root.GetComponent<engine::Animator>()->cullingMode = engine::AnimatorCullingMode::ReduceWithDistance;
    root.SetLayerRecursively(L::Character);
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(70.f);
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
    root.AddComponent<engine::CapsuleCollider>(0.3f, 1.8f, engine::Vec3{0.f, 0.9f, 0.f});
    root.AddComponent<Game::Character::CharacterWaterSensor>();
    // What the feet stand on, for the locomotion: as the hero's, kerbs and steps included.
    auto* feet = root.AddComponent<Game::Character::SurfaceSensor>();
    feet->SurfaceLayerMask = GroundMask() | Layers::Bit(L::Water);
    feet->TransformPositionOffset = {0.f, 0.5f, 0.f};
    feet->CheckingRayLenght = 1.f;
    // Standing on level ground far off, as often as the pose is written.
    feet->ReduceWithDistance = true;

    auto* status = root.AddComponent<Game::Enemy::HumanoidStatusNPC>();
    status->Faction = faction;
    status->Ragdoll = ragdoll;
    // Shots and sight lines go from chest to chest.
    status->SetNPCShootVectorOffset({0.f, 1.4f, 0.f});
    auto* npc = root.AddComponent<Game::Enemy::HumanoidNPC>();
    npc->StatusNpc = status;
    status->BaseNPC = npc;
    npc->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
    npc->Controllers.push_back({BaseNPC::NPCControllerType::Pedestrian, engine::Templates::Get(kPedestrianBehaviour)});
    npc->Controllers.push_back({BaseNPC::NPCControllerType::Smart, engine::Templates::Get(kSmartBehaviour)});
    npc->Controllers.push_back({BaseNPC::NPCControllerType::Simple, engine::Templates::Get(kSimpleBehaviour)});
    auto* links = root.AddComponent<Game::Enemy::SpecificNPCLinks>();
    links->SmartActionType = faction == Faction::Police || faction == Faction::Transformer
                                 ? Game::Enemy::ActionType::Agressive
                                 : Game::Enemy::ActionType::Coward;
    npc->SpecificNpcLinks = links;

    AddVoice(root, voicePitch);

    auto* c = root.AddComponent<Game::Character::CharacterController::AnimationController>();
    const uint32_t ground = GroundMask();
    c->advancedSettings.GroundLayerMask = ground;
    c->ObstaclesLayerMask = ground;
    c->advancedSettings.groundStickyEffect = 3.f;
}

void RegisterPeopleTemplates() {
    engine::Templates::Register(kPedestrianBehaviour, [](GameObject& root) {
        root.AddComponent<Game::Enemy::DummyNPCSensor>();
        root.AddComponent<Game::Enemy::PedestrianHumanoidController>();
    });
    RegisterWeaponCases();
    engine::Templates::Register(kSmartBehaviour, BuildSmartBehaviour);
    engine::Templates::Register(kSimpleBehaviour, [](GameObject& root) {
        root.AddComponent<Game::Enemy::SimpleHumanoidController>();
    });
    for (const Kind& kind : kKinds) {
        engine::Templates::Register(kind.ragdoll, [&kind](GameObject& root) { BuildPersonRagdoll(root, kind); });
        engine::Templates::Register(kind.name, [&kind](GameObject& root) { BuildPerson(root, kind); });
    }
    RegisterRidingPeople();
    RegisterSpecialRagdolls();
    RegisterPeoplePickups();
}

void RegisterPeople() {
    RegisterPeopleTemplates();
    RegisterPeopleDemoScene();
    engine::Runner::AddSummaryLine(PeopleSummaryLine);
    engine::Runner::AddSummaryLine(Game::Enemy::FightStats::SummaryLine);
    engine::Runner::AddSummaryLine(TalkSummaryLine);
    engine::Runner::AddSummaryLine(SpecialRagdollsSummaryLine);
    engine::Runner::AddSummaryLine(RidersSummaryLine);
    AddFightLeg();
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
        // Now and then a passer-by rides by.
        for (const Rider& rider : Riders())
            weights->Distribution.Chances.push_back({engine::Templates::Get(rider.character), kRiderWeight});
        weights->Distribution.Normalize();
    }
    traffic->CiviliansWeightPoints = markers;
    PlacePeoplePickups();
    PlaceStanders(map->Layout(), *GameObject::Create("PeopleSpawnPoints"));
}

std::string PeopleSummaryLine() {
    const Game::Enemy::NpcCensus& census = Game::Enemy::NpcCensus::Get();
    const Game::Traffic::TrafficManager* traffic = Game::Traffic::TrafficManager::TryInstance();
    return "people: " + std::to_string(census.spawned) + " spawned, " + std::to_string(census.ActiveCount()) +
           " active, " + std::to_string(census.killed) + " killed, " + std::to_string(census.ragdolls) +
           " ragdolls, wanted " + std::to_string(traffic ? traffic->currStarsCount() : 0);
}

std::string TalkSummaryLine() {
    using Type = Game::Enemy::TalkingObject::PhraseType;
    using Game::Enemy::TalkingObject;
    return "talk: " + std::to_string(TalkingObject::Spoken(Type::Greeting)) + " greetings, " +
           std::to_string(TalkingObject::Spoken(Type::Alarm)) + " alarms, " +
           std::to_string(TalkingObject::Spoken(Type::RunOut)) + " cries for help, " +
           std::to_string(TalkingObject::Spoken(Type::Attack)) + " battle cries";
}

}  // namespace content::people
