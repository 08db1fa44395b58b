#include "content/abilities/AbilitiesPlacement.h"
#include "content/abilities/RideProps.h"
#include "content/abilities/FlightView.h"

#include "content/autoplay/AutoplayRoute.h"
#include "content/combat/CombatLeg.h"
#include "content/combat/CombatTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSynth.h"
#include "engine/render/LineRenderer.h"
#include "hud/PointSoundManager.h"
#include "core/PseudoDynamicObject.h"
#include "engine/scene/Templates.h"
#include "combat/WeaponController.h"
#include "engine/app/Runner.h"
#include "player/CharacterPropsController.h"
#include "player/Rope.h"
#include "player/SuperKick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "player/AnimationController.h"
#include "player/ClimbingSensors.h"
#include "player/Player.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace content::abilities {

using Game::Character::Player;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::ClimbingSensors;

namespace {

// The rope's and the kick's sounds in the scene's sound table, where it lacks them.
void AbilitySounds() {
    using Game::GlobalComponent::PointSoundManager;
    using Game::GlobalComponent::TypeOfSound;
    auto* sounds = engine::World::Get().FindObjectOfType<PointSoundManager>(true);
    if (!sounds) return;
    const struct {
        const char* name;
        TypeOfSound type;
        std::shared_ptr<engine::AudioClip> clip;
    } rows[] = {
        {"RopeShoot", TypeOfSound::RopeShoot, engine::AudioSynth::UiClick()},
        {"KickHumen", TypeOfSound::KickHumen, engine::AudioSynth::Hit()},
        {"KickCar", TypeOfSound::KickCar, engine::AudioSynth::Hit()},
        {"KickObj", TypeOfSound::KickObj, engine::AudioSynth::Hit()},
    };
    for (const auto& r : rows) sounds->AddClipIfMissing(r.type, r.name, r.clip, 0.8f);
}

// The rope from the right hand: it flies the hero to the buildings' walls and pulls street
// props, people and vehicles; the ground and the water stop it.
void PlaceRope(engine::GameObject* hero, AnimationController& c) {
    namespace L = engine::PhysicsLayer;
    using engine::Layers;
    c.useRope = true;
    c.WallsLayerMask = Layers::Bit(L::SimpleStaticObject) | Layers::Bit(L::ComplexStaticObject);
    c.DragLayerMask = Layers::Bit(L::SmallDynamic) | Layers::Bit(L::Character) | Layers::Bit(L::BigDynamic);
    c.DoNotShootThroughThisLayerMask = Layers::Bit(L::Default) | Layers::Bit(L::Terrain) | Layers::Bit(L::Water);
    auto* go = engine::GameObject::Create("Rope", &hero->transform());
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->startWidth = 0.04f;
    line->endWidth = 0.025f;
    line->startColor = line->endColor = engine::Color(0.92f, 0.92f, 0.88f, 1.f);
    auto* rope = go->AddComponent<RopeNamespace::Rope>();
    engine::GameObject* hand = nullptr;
    if (auto* a = hero->GetComponentInChildren<engine::Animator>())
        if (engine::Transform* bone = a->GetBoneTransform(engine::HumanBodyBones::RightHand)) hand = &bone->gameObject();
    rope->HookPlaceholder = hand ? hand : hero;
    c.rope = rope;
}

// The kick's trigger volume in front of the hero, clear of the ground and of the hero's capsule.
void PlaceSuperKick(engine::GameObject* hero) {
    auto* go = engine::GameObject::Create("SuperKick", &hero->transform());
    go->SetLayer(engine::PhysicsLayer::IgnoreRaycast);
    go->transform().SetLocalPosition({0.f, 1.f, 1.3f});
    auto* box = go->AddComponent<engine::BoxCollider>(engine::Vec3{1.2f, 1.4f, 1.8f});
    box->SetIsTrigger(true);
    go->AddComponent<Game::Character::SuperKick>();
}

}  // namespace

void PlaceAbilities(engine::GameObject* hero) {
    auto* c = hero ? hero->GetComponent<AnimationController>() : nullptr;
    if (!c) return;
    c->UseSuperFly = true;
    // Wall climbing: a ray at head height and one at the waist, on the city's buildings.
    namespace L = engine::PhysicsLayer;
    auto* sensors = hero->AddComponent<ClimbingSensors>();
    auto point = [&](const char* name, float height) {
        auto* go = engine::GameObject::Create(name, &hero->transform());
        go->transform().SetLocalPosition({0.f, height, 0.1f});
        return go;
    };
    sensors->TopPoint = point("ClimbTopPoint", 1.6f);
    sensors->BottomPoint = point("ClimbBottomPoint", 0.9f);
    sensors->playerTransform = hero;
    sensors->HookLayerMask = engine::Layers::Bit(L::Default) | engine::Layers::Bit(L::SimpleStaticObject) |
                             engine::Layers::Bit(L::ComplexStaticObject);
    c->climbingSensors = sensors;
    c->EnableClimbWalls = true;
    // The powers: beams from the eyes (following the head), throws from the right hand.
    auto* eyes = point("PowerEyes", 1.7f);
    eyes->transform().SetLocalPosition({0.f, 1.7f, 0.3f});
    auto* hand = point("PowerHand", 1.4f);
    hand->transform().SetLocalPosition({0.3f, 1.4f, 1.2f});
    c->Effects = {combat::kLaser, combat::kFlame, combat::kWeb, combat::kBalloon, combat::kBubble};
    c->SpawnPoints = {eyes, eyes, hand, hand, hand};
    c->Parents = {eyes, eyes};
    c->overlapSpherePoint = hand;
    PlaceRope(hero, *c);
    PlaceSuperKick(hero);
    PlaceRideProps(hero);
    AbilitySounds();
}

namespace {

bool Press(double t, double at) { return t >= at && t < at + 0.1; }

// Up above the roofs, a cruise with a sprint stretch, down to the street and back on foot.
void AddFlightLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "flight";
    leg.order = kLegAbilities;
    leg.maxSeconds = 45;
    leg.available = [] { return Player::Current() != nullptr; };
    // Above most roofs and well clear of the one it starts from, below the flight ceiling.
    static float cruise = 45.f;
    static bool throwFirst = false;
    leg.begin = [] {
        const Player* p = Player::Current();
        cruise = p ? std::clamp(p->transform().Position().y + 20.f, 45.f, 75.f) : 45.f;
        // No power thrown yet (the climb was cut short): a web first, standing.
        const auto* c = p ? p->Controller() : nullptr;
        throwFirst = c && c->PowersUsed() == 0;
    };
    leg.step = [](double t) {
        Player* p = Player::Current();
        if (!p) return true;
        auto* c = p->Controller();
        if (throwFirst) {
            if (t < 2.5) {
                Button("Webthrow", c && c->PowersUsed() == 0 && std::fmod(t, 0.5) < 0.1);
                return false;
            }
            Button("Webthrow", false);
            t -= 2.5;
        }
        const float y = p->transform().Position().y;
        const float kCruise = cruise;
        constexpr double kDescend = 26.0;
        const bool descending = t >= kDescend;
        const bool down = descending && c && c->OnGround();
        Button("Fly", Press(t, 0.2) || (down && p->IsFlying() && std::fmod(t, 1.0) < 0.1));
        Axis("Vertical", p->IsFlying() && !down ? 1.f : 0.f);
        // Climb steeply, level off at cruise height, then dive gently toward the street.
        float pitch = y < kCruise - 5.f ? 35.f : (y > kCruise + 5.f ? -10.f : 0.f);
        if (descending) pitch = -35.f;
        PitchView(pitch);
        // Toward the city's middle, where the streets are, never out to its border walls.
        engine::Vec3 home = -p->transform().Position();
        home.y = 0;
        float turn = 0.f;
        if (engine::Camera* cam = engine::Camera::main(); cam && engine::math::Magnitude(home) > 60.f) {
            const engine::Vec3 f = cam->transform().Forward();
            const float a = std::remainder(std::atan2(home.x, home.z) - std::atan2(f.x, f.z), 6.2831853f);
            turn = std::clamp(a * 0.01f, -0.05f, 0.05f);
        }
        // A taller building in the way: turn along its face (the flight slides along walls).
        Axis("Horizontal_R", c && c->FlyNearWalls() && !descending ? 0.05f : turn);
        Button("Sprint", t >= 10 && t < 18 && !descending);
        return t > kDescend && !p->IsFlying() && (!c || c->OnGround());
    };
    leg.end = [] {
        autoplay::Axis("Vertical", 0.f);
        autoplay::Axis("Vertical_R", 0.f);
        autoplay::Axis("Horizontal_R", 0.f);
        autoplay::Button("Sprint", false);
        autoplay::Button("Fly", false);
        autoplay::Button("Webthrow", false);
    };
    AddLeg(std::move(leg));
}

uint32_t BuildingLayers() {
    namespace L = engine::PhysicsLayer;
    return engine::Layers::Bit(L::SimpleStaticObject) | engine::Layers::Bit(L::ComplexStaticObject);
}

// The nearest building face in clear sight at waist height, searched once when the leg begins.
struct WallTarget {
    bool found = false;
    engine::Vec3 face{0.f};
    engine::Vec3 normal{0.f};
};

WallTarget& Target() {
    static WallTarget t;
    return t;
}

WallTarget FindWall(const engine::Vec3& from) {
    WallTarget best;
    float bestD = 1e30f;
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 24.f;
        const engine::Vec3 dir{std::sin(a), 0.f, std::cos(a)};
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(from + engine::Vec3{0.f, 1.f, 0.f}, dir, &hit, 60.f, BuildingLayers(),
                                      engine::QueryTriggerInteraction::Ignore))
            continue;
        // A steep face tall enough to be a building, met roughly square on.
        if (std::fabs(hit.normal.y) > 0.2f || engine::math::Dot(hit.normal, -dir) < 0.8f) continue;
        if (!engine::Physics::Raycast(hit.point + hit.normal * 0.3f + engine::Vec3{0.f, 4.f, 0.f}, -hit.normal,
                                      nullptr, 1.f, BuildingLayers()))
            continue;
        if (hit.distance < bestD) {
            bestD = hit.distance;
            best.found = true;
            best.face = hit.point;
            best.normal = hit.normal;
        }
    }
    return best;
}

// Walks to the nearest building, jumps at its wall and climbs it to the roof.
void AddClimbLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "climb";
    leg.order = kLegAbilities + 20;
    leg.maxSeconds = 45;
    leg.available = [] { return Player::Current() != nullptr; };
    leg.begin = [] {
        Player* p = Player::Current();
        Target() = p ? FindWall(p->transform().Position()) : WallTarget{};
    };
    leg.step = [](double t) {
        Player* p = Player::Current();
        const WallTarget& w = Target();
        if (!p || !w.found) return true;
        auto* c = p->Controller();
        const engine::Vec3 pos = p->transform().Position();
        engine::Vec3 to = w.face - pos;
        to.y = 0;
        // How far from the wall's plane: sliding along the face still counts as at the wall.
        const float dist = std::fabs(engine::math::Dot(pos - w.face, w.normal));
        const float away = engine::math::Magnitude(to);
        engine::Vec3 dir = away > 1e-3f ? to / away : -w.normal;
        engine::Vec3 f{0.f, 0.f, 1.f}, r{1.f, 0.f, 0.f};
        if (engine::Camera* cam = engine::Camera::main()) {
            f = cam->transform().Forward();
            r = cam->transform().Right();
        }
        f.y = r.y = 0;
        if (engine::math::SqrMagnitude(f) > 1e-6f) f = engine::math::Normalized(f);
        if (engine::math::SqrMagnitude(r) > 1e-6f) r = engine::math::Normalized(r);
        const bool onWall = c && c->IsWallClimbing();
        // First the rope: aimed a few metres up the face, it flies the hero onto the wall.
        if (c && c->RopeShots() == 0 && t < 10.0 && !onWall) {
            // Room to fly first: a few steps back from the face.
            if (dist < 5.f) {
                engine::Vec3 f{0.f, 0.f, 1.f}, r{1.f, 0.f, 0.f};
                if (engine::Camera* cam = engine::Camera::main()) {
                    f = cam->transform().Forward();
                    r = cam->transform().Right();
                }
                Axis("Vertical", engine::math::Dot(w.normal, f));
                Axis("Horizontal", engine::math::Dot(w.normal, r));
                return false;
            }
            const engine::Vec3 aim = w.face + engine::Vec3{0.f, 3.f, 0.f} + w.normal * 0.05f;
            Axis("Vertical", 0.f);
            Axis("Horizontal", 0.f);
            content::combat::LookAt(aim);
            Button("ShootRope", content::combat::OnTarget(aim, 3.f));
            return false;
        }
        Button("ShootRope", false);
        Axis("Horizontal_R", 0.f);
        Axis("Vertical_R", 0.f);
        // Close to the face: push into it; jump once when near, again every two seconds if missed.
        if (dist < 2.5f || onWall) dir = -w.normal;
        Axis("Vertical", engine::math::Dot(dir, f));
        Axis("Horizontal", engine::math::Dot(dir, r));
        // Done once standing on the roof after the climb, with a web thrown from up there.
        const bool climbedUp = c && c->Climbs() > 0 && !onWall && c->OnGround() && pos.y > w.face.y + 2.f;
        Button("Jump", !climbedUp && !onWall && dist < 2.f && std::fmod(t, 2.0) < 0.1);
        if (climbedUp) {
            Axis("Vertical", 0.f);
            Axis("Horizontal", 0.f);
        }
        Button("Webthrow", climbedUp && std::fmod(t, 0.5) < 0.1);
        return climbedUp && c->PowersUsed() > 0 && !c->IsThrowing();
    };
    leg.end = [] {
        autoplay::Axis("Vertical", 0.f);
        autoplay::Axis("Horizontal", 0.f);
        autoplay::Button("Jump", false);
        autoplay::Button("Webthrow", false);
        autoplay::Button("ShootRope", false);
    };
    AddLeg(std::move(leg));
}

// Kicks the nearest street prop away, then smashes the ground once with the smash on.
void AddKickLeg() {
    using namespace autoplay;
    static engine::Weak<engine::GameObject> prop;
    Leg leg;
    leg.name = "kick";
    leg.order = kLegKickAndRide;
    leg.maxSeconds = 12;
    leg.available = [] { return Player::Current() != nullptr; };
    leg.begin = [] {
        prop.Reset();
        Player* p = Player::Current();
        if (!p) return;
        float best = 30.f;
        for (auto* pdo : engine::World::Get().FindObjectsOfType<PseudoDynamicObject>()) {
            const float d = engine::math::Distance(pdo->transform().Position(), p->transform().Position());
            if (!pdo->IsDynamic() && d < best) {
                best = d;
                prop = &pdo->gameObject();
            }
        }
    };
    leg.step = [](double t) {
        Player* p = Player::Current();
        auto* c = p ? p->Controller() : nullptr;
        auto* kick = p ? p->GetComponentInChildren<Game::Character::SuperKick>() : nullptr;
        if (!c || !kick) return true;
        if (kick->Kicks() == 0 && prop.Get()) {
            engine::Vec3 to = prop->transform().Position() - p->transform().Position();
            to.y = 0;
            engine::Vec3 f{0.f, 0.f, 1.f}, r{1.f, 0.f, 0.f};
            if (engine::Camera* cam = engine::Camera::main()) {
                f = cam->transform().Forward();
                r = cam->transform().Right();
            }
            const bool close = engine::math::Magnitude(to) < 1.5f;
            if (engine::math::SqrMagnitude(to) > 1e-6f) to = engine::math::Normalized(to);
            Axis("Vertical", close ? 0.f : engine::math::Dot(to, f));
            Axis("Horizontal", close ? 0.f : engine::math::Dot(to, r));
            Button("SuperKick", kick->LastTarget() == prop.Get() && std::fmod(t, 0.5) < 0.1);
            return false;
        }
        // The smash ability for a moment: the next punch goes into the ground.
        Axis("Vertical", 0.f);
        Axis("Horizontal", 0.f);
        Button("SuperKick", false);
        if (!c->SmashPrefab.Get()) {
            c->SmashPrefab = engine::Templates::Get(content::combat::kRocketBlast);
            if (auto* w = p->GetWeaponController()) w->ActivateFists();
        }
        Button("Jab", std::fmod(t, 1.0) < 0.1);
        return c->Smashes() > 0;
    };
    leg.end = [] {
        if (Player* p = Player::Current())
            if (auto* c = p->Controller()) c->SmashPrefab.Reset();
        autoplay::Axis("Vertical", 0.f);
        autoplay::Axis("Horizontal", 0.f);
        autoplay::Button("SuperKick", false);
        autoplay::Button("Jab", false);
    };
    AddLeg(std::move(leg));
}

}  // namespace

namespace {
// The kicks, smashes and rides of the run (the flight, climbs, rope and powers are on the hero line).
std::string AbilitiesSummary() {
    Player* p = Player::Current();
    auto* c = p ? p->Controller() : nullptr;
    if (!c) return {};
    auto* kick = p->GetComponentInChildren<Game::Character::SuperKick>();
    const CharacterPropsController* props = CharacterPropsController::instance;
    return fmt::format("abilities: {} kicks, {} smashes, {} rides", kick ? kick->Kicks() : 0, c->Smashes(),
                       props ? props->Rides() : 0);
}
}  // namespace

void RegisterAbilities() {
    engine::Runner::AddSummaryLine(AbilitiesSummary);
    AddFlightLeg();
    AddClimbLeg();
    AddKickLeg();
    AddRideLeg();
    RegisterFlightViewScene();
}

}  // namespace content::abilities
