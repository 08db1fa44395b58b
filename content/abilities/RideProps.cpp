/*
 * Builds rideable boards and a small bicycle out of primitives and puts them in the game in two
 * forms: inactive copies carried under the hero, and pick-ups lying beside street props. One
 * table, kRides, drives both, so a kind's look, speed and standing height stay in step.
 * PlaceRideProps fills the hero's CharacterPropsController from that table and then scatters the
 * pick-ups. The autoplay leg picks the nearest pick-up when it begins, then steers there, mounts,
 * rides and gets off by feeding axes and buttons, reading its progress back from the controller.
 */
#include "content/abilities/RideProps.h"

#include "content/autoplay/AutoplayRoute.h"
#include "core/PseudoDynamicObject.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "player/CharacterPropsController.h"
#include "player/Player.h"
#include "player/PropPickUpDummy.h"

#include <cmath>
#include <memory>

namespace content::abilities {

using engine::Vec3;
using Kind = Game::Enemy::HumanoidBehaiviour;

namespace {

struct RideKind {
    Kind kind;
    const char* name;
    engine::Color color;
    float speed;   // while sprinting
    // Used for both the raised model position and the foot points, so it has to agree with the
    // deck height drawn in Shape.
    float lift;    // the model stands this high on it
};

// Order matters in two places: the first row is the fallback of Ride(), and the scattering in
// PlaceRideProps indexes the rows modulo 4, so a fifth row would never be laid out until that
// number changes too.
const RideKind kRides[] = {
    {Kind::SkateBoard, "Skateboard", engine::Color(0.85f, 0.3f, 0.2f, 1.f), 9.f, 0.12f},
    {Kind::HoverBoard, "Hoverboard", engine::Color(0.2f, 0.8f, 0.9f, 1.f), 12.f, 0.35f},
    {Kind::Gyro, "Gyro", engine::Color(0.25f, 0.25f, 0.3f, 1.f), 7.f, 0.15f},
    {Kind::SmallBicycle, "SmallBicycle", engine::Color(0.3f, 0.7f, 0.3f, 1.f), 10.f, 0.45f},
};

void Part(engine::GameObject* parent, engine::PrimitiveType type, const Vec3& at, const Vec3& size,
          const std::shared_ptr<engine::Material>& m) {
    auto* go = engine::CreatePrimitive(type, "Part", &parent->transform(), m);
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalScale(size);
}

// The look of a ride: a deck (with wheels, or glowing underneath), or a small frame with wheels.
void Shape(engine::GameObject* root, const RideKind& r) {
    auto deck = engine::Material::Create(r.color);
    auto dark = engine::Material::Create(engine::Color(0.1f, 0.1f, 0.1f, 1.f));
    using P = engine::PrimitiveType;
    switch (r.kind) {
        case Kind::SkateBoard:
            Part(root, P::Box, {0, 0.08f, 0}, {0.25f, 0.03f, 0.8f}, deck);
            for (float z : {-0.28f, 0.28f}) Part(root, P::Box, {0, 0.035f, z}, {0.22f, 0.06f, 0.06f}, dark);
            break;
        case Kind::HoverBoard: {
            Part(root, P::Box, {0, 0.3f, 0}, {0.35f, 0.05f, 0.9f}, deck);
            // A material of its own, because emission set on the deck's shared one would light the
            // deck as well.
            auto glow = engine::Material::Create(r.color);
            glow->emission = r.color;
            Part(root, P::Box, {0, 0.26f, 0}, {0.25f, 0.02f, 0.7f}, glow);
            break;
        }
        case Kind::Gyro:
            Part(root, P::Box, {0, 0.12f, 0}, {0.6f, 0.05f, 0.22f}, deck);
            for (float x : {-0.35f, 0.35f}) Part(root, P::Cylinder, {x, 0.12f, 0}, {0.1f, 0.12f, 0.24f}, dark);
            break;
        // Every kind without a case of its own gets the bicycle shape; of the table's rows that is
        // only SmallBicycle.
        default:
            Part(root, P::Box, {0, 0.45f, 0}, {0.05f, 0.05f, 0.7f}, deck);
            for (float z : {-0.35f, 0.35f}) Part(root, P::Cylinder, {0, 0.2f, z}, {0.4f, 0.03f, 0.4f}, dark);
            // The handlebar. The hand points in PlaceRideProps use the same height 0.75 and depth
            // 0.3, so move them together.
            Part(root, P::Box, {0, 0.75f, 0.3f}, {0.45f, 0.04f, 0.04f}, deck);
            break;
    }
}

// A prop lying in the city: its look and a trigger that offers it to the hero.
void LyingProp(const RideKind& r, const Vec3& at, float yaw) {
    auto* go = engine::GameObject::Create(r.name);
    go->transform().SetPosition(at);
    go->transform().SetEulerAngles({0.f, yaw, 0.f});
    BuildLyingRide(*go, r.kind);
}

// A kind that is not in the table gets the skateboard's row, so callers always have a valid
// reference into static data.
const RideKind& Ride(Kind kind) {
    for (const RideKind& r : kRides)
        if (r.kind == kind) return r;
    return kRides[0];
}

// Shared by the leg's begin and step, which are lambdas without captures. Being weak, it reads as
// null once the ride is destroyed, and the step then ends the leg.
engine::Weak<engine::GameObject>& RideTarget() {
    static engine::Weak<engine::GameObject> t;
    return t;
}

}  // namespace

void BuildRideLook(engine::GameObject& root, Kind kind) { Shape(&root, Ride(kind)); }

float RideDeckHeight(Kind kind) { return Ride(kind).lift; }

void BuildLyingRide(engine::GameObject& root, Kind kind) {
    root.SetLayer(engine::PhysicsLayer::IgnoreRaycast);
    Shape(&root, Ride(kind));
    auto* box = root.AddComponent<engine::BoxCollider>(Vec3{1.2f, 1.2f, 1.4f});
    // Half the box's height, so the trigger stands on the root's origin, from 0 to 1.2, instead of
    // reaching below it.
    box->SetCenter({0.f, 0.6f, 0.f});
    box->SetIsTrigger(true);
    root.AddComponent<PropPickUpDummy>()->type = kind;
}

void PlaceRideProps(engine::GameObject* hero) {
    if (!hero) return;
    auto* props = hero->AddComponent<CharacterPropsController>();
    engine::Transform* rig = hero->transform().Find("metarig");
    for (const RideKind& r : kRides) {
        auto* carried = engine::GameObject::Create(std::string("Carried") + r.name, &hero->transform());
        Shape(carried, r);
        CharacterPropsController::Prop entry;
        entry.name = r.name;
        entry.behaviour = r.kind;
        entry.propObject = carried;
        // Without a "metarig" child the entry has no model, and the rest position below falls back
        // to zero.
        entry.mainModel = rig ? &rig->gameObject() : nullptr;
        entry.speed = r.speed;
        const Vec3 rest = rig ? rig->LocalPosition() : Vec3{0.f};
        // The rig's own offset plus the deck height: a rig resting at y 0 stands at 0.35 on the
        // hoverboard.
        entry.RootPlayerPosition = rest + Vec3{0.f, r.lift, 0.f};
        // Feet on the deck (the bicycle's on the pedals, hands on the bar).
        auto point = [&](const char* name, const Vec3& at) {
            // Children of the carried ride, so the points move with it and are switched off with
            // it.
            auto* p = engine::GameObject::Create(name, &carried->transform());
            p->transform().SetLocalPosition(at);
            return p;
        };
        const float deck = r.lift;
        entry.leftLeg = point("LeftFoot", {-0.1f, deck, 0.15f});
        entry.rightLeg = point("RightFoot", {0.1f, deck, -0.15f});
        if (r.kind == Kind::SmallBicycle) {
            entry.leftHand = point("LeftHand", {-0.2f, 0.75f, 0.3f});
            entry.rightHand = point("RightHand", {0.2f, 0.75f, 0.3f});
        }
        carried->SetActive(false);
        // Stores a copy, so each field of the entry must be set before this.
        props->props.push_back(entry);
    }
    // Beside some of the street furniture, the four kinds in turn.
    int n = 0;
    for (auto* pdo : engine::World::Get().FindObjectsOfType<PseudoDynamicObject>()) {
        // Takes props 0, 6, 12 and so on. n is already incremented below: it is 1, 7, 13, so n / 6
        // gives rows 0, 1, 2 and the yaw comes out as 47, 329, 251 degrees.
        if (n++ % 6 != 0) continue;
        const Vec3 at = pdo->transform().Position() + Vec3{1.4f, 0.f, 0.f};
        LyingProp(kRides[(n / 6) % 4], Vec3{at.x, at.y, at.z}, static_cast<float>((n * 47) % 360));
    }
}

// Walks onto the nearest ride, rides it a few seconds with a sprint, and gets off.
void AddRideLeg() {
    using namespace autoplay;
    using Game::Character::Player;
    Leg leg;
    leg.name = "ride";
    leg.order = kLegKickAndRide + 10;
    leg.maxSeconds = 30;
    leg.available = [] { return Player::Current() != nullptr && CharacterPropsController::instance != nullptr; };
    leg.begin = [] {
        RideTarget().Reset();
        Player* p = Player::Current();
        // Also the search radius: with no ride closer than 80 the target stays empty and the first
        // step ends the leg.
        float best = 80.f;
        for (auto* d : engine::World::Get().FindObjectsOfType<PropPickUpDummy>()) {
            const float dist = engine::math::Distance(d->transform().Position(), p->transform().Position());
            if (dist < best) {
                best = dist;
                RideTarget() = &d->gameObject();
            }
        }
    };
    leg.step = [](double t) {
        Player* p = Player::Current();
        CharacterPropsController* props = CharacterPropsController::instance;
        if (!p || !props) return true;
        // Leg time at which riding began, or -1 before that. It is static and outlives a run of
        // the leg, so the mounting branch sets it back.
        static double rodeSince = -1;
        if (props->Rides() == 0 || !props->isSkating) {
            // Mounting has begun but the ride is not yet counted: let go of everything and wait,
            // so the prop button is not pressed again midway.
            if (props->isSkating || props->Mounting()) {
                Axis("Vertical", 0.f);
                Axis("Horizontal", 0.f);
                Button(CharacterPropsController::PropButtonName, false);
                rodeSince = -1;
                return false;
            }
            if (props->Rides() > 0) return true;  // rode and got off
            engine::GameObject* target = RideTarget().Get();
            if (!target) return true;
            Vec3 to = target->transform().Position() - p->transform().Position();
            to.y = 0;
            Vec3 f{0.f, 0.f, 1.f}, r{1.f, 0.f, 0.f};
            if (engine::Camera* cam = engine::Camera::main()) {
                f = cam->transform().Forward();
                r = cam->transform().Right();
            }
            const bool inReach = props->DummyProp() != nullptr;
            if (engine::math::SqrMagnitude(to) > 1e-6f) to = engine::math::Normalized(to);
            // Splits the direction to the target into stick axes relative to the camera: with the
            // view along +z, a target toward +x gives Vertical 0 and Horizontal 1.
            Axis("Vertical", inReach ? 0.f : engine::math::Dot(to, f));
            Axis("Horizontal", inReach ? 0.f : engine::math::Dot(to, r));
            // Pressed for 0.1 s in each half second, so a press that did not take is followed by a
            // fresh one.
            Button(CharacterPropsController::PropButtonName, inReach && std::fmod(t, 0.5) < 0.1);
            return false;
        }
        if (rodeSince < 0) rodeSince = t;
        // A few seconds along, the last of them sprinting, then off.
        const double riding = t - rodeSince;
        Axis("Vertical", riding < 5 ? 1.f : 0.f);
        Axis("Horizontal", riding > 2 && riding < 3 ? 0.4f : 0.f);
        Button("Sprint", riding > 3 && riding < 5);
        // Starts after half a second without throttle and repeats until isSkating drops; the
        // branch above then sees a counted ride and finishes the leg.
        Button(CharacterPropsController::PropButtonName, riding > 5.5 && std::fmod(riding, 0.5) < 0.1);
        return false;
    };
    // Releases every input the step drives, so none stays held after the leg, even if it stops in
    // mid-ride.
    leg.end = [] {
        autoplay::Axis("Vertical", 0.f);
        autoplay::Axis("Horizontal", 0.f);
        autoplay::Button("Sprint", false);
        autoplay::Button(CharacterPropsController::PropButtonName, false);
    };
    AddLeg(std::move(leg));
}

}  // namespace content::abilities
