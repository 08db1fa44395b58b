/*
 * Builds a small city scene in which one walker is steered by clicks, and a scripted leg that
 * plays those clicks. The leg projects a world point to screen pixels and sets it on the virtual
 * axes and button; ClickWaypointInput turns that, or a real mouse click, into a ground point in
 * the hub's WaypointPos slot for the walker's AIController. HubRefresh keeps the hub updated ahead
 * of the frame's other behaviours. The leg's progress lives in one static WalkState, which has to
 * be reset before each run.
 */
#include "content/nav/NavWalk.h"

#include "camera/input/InputManager.h"
#include "content/Mannequin.h"
#include "content/autoplay/AutoplayRoute.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityMap.h"
#include "content/combat/CombatPlacement.h"
#include "content/hero/HeroAnimatorController.h"
#include "content/nav/NavPlacement.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "player/AIController.h"
#include "player/AnimationController.h"
#include "player/Human.h"

namespace content::nav {

using engine::Vec3;
using Game::Character::InputType;
namespace L = engine::PhysicsLayer;

namespace {

// The hub of this scene has no camera manager to refresh it: this does, first in the frame.
class HubRefresh : public engine::Behaviour {
public:
    // The low order runs this ahead of behaviours with a higher one, so they read this frame's
    // input and not the last one's.
    HubRefresh() { SetExecutionOrder(-1000); }
    void Update() override {
        if (auto* hub = GetComponent<Game::Character::InputManager>()) hub->GameUpdate();
    }
};

// Level and of unit length, so a multiple of it is a distance along the ground; yaw 0 looks along
// +Z.
engine::Vec3 Forward(float yaw) { return engine::math::Euler(0.f, yaw, 0.f) * Vec3{0.f, 0.f, 1.f}; }

// Phase 0 waits for the mesh, 1 walks to the first point, 2 waits for the attack; clickedAt is the
// leg time of the latest click.
struct WalkState {
    int phase = 0;
    double clickedAt = 0;
};
// The leg's lambdas capture nothing, so begin and step share their progress through this one
// instance.
WalkState& Walk() {
    static WalkState w;
    return w;
}

// Where the walk starts: the city's first hospital, as for the hero.
void StartPlace(engine::GameObject* city, Vec3& at, float& yaw) {
    // Set first, so that a missing city, map or hospital still leaves the caller a usable start at
    // the origin.
    at = Vec3{0.f};
    yaw = 0.f;
    auto* map = city ? city->GetComponent<city::CityMap>() : nullptr;
    if (!map) return;
    for (const auto& r : map->Layout().respawns)
        if (r.kind == city::RespawnKind::Hospital) {
            at = r.position;
            yaw = r.yaw;
            return;
        }
}

}  // namespace

// Without a click in this frame it returns before touching `inputs`. The mouse is tested first, so
// it wins if both buttons go down together.
void ClickWaypointInput::UpdateInput(Game::Character::InputArray& inputs) {
    engine::Vec2 screen{0.f};
    if (engine::Input::GetMouseButtonDown(0)) screen = engine::Input::MousePosition();
    else if (engine::Input::GetButtonDown(kClickButton))
        screen = {engine::Input::GetAxis(kClickX), engine::Input::GetAxis(kClickY)};
    else
        return;
    // Filled by FindWaypointPosition and read only when that succeeds.
    Vec3 ground;
    // A click on nothing solid is no waypoint (not the world's origin).
    if (FindWaypointPosition(screen, ground)) SetInput(inputs, InputType::WaypointPos, ground);
}

engine::GameObject* BuildWalker(const Vec3& position, float yaw) {
    // Made on the first call and then shared by every walker, so a change to it reaches them all.
    static auto controller = hero::MakeHeroController();
    auto* go = engine::GameObject::Create(kWalkerName);
    go->transform().SetPositionAndRotation(position, engine::math::Euler(0, yaw, 0));
    BuildMannequin(*go, WorkerColors(), controller);
    // Has to follow BuildMannequin, so that the parts it adds under the root get the layer too.
    go->SetLayerRecursively(L::Character);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(70.f);
    // Pitch and roll are locked to keep the capsule upright; yaw stays free so that the body can
    // turn.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
    // A height of 1.8 centred at 0.9 puts the capsule's bottom at the object's origin, between the
    // feet.
    go->AddComponent<engine::CapsuleCollider>(0.3f, 1.8f, Vec3{0.f, 0.9f, 0.f});
    go->AddComponent<Game::Character::Human>();
    auto* c = go->AddComponent<Game::Character::CharacterController::AnimationController>();
    using engine::Layers;
    // Character is left out, so the walker's own capsule is neither ground nor obstacle to it.
    const uint32_t ground = Layers::Bit(L::Default) | Layers::Bit(L::Terrain) | Layers::Bit(L::SimpleStaticObject) |
                            Layers::Bit(L::ComplexStaticObject) | Layers::Bit(L::BigDynamic);
    c->advancedSettings.GroundLayerMask = ground;
    c->ObstaclesLayerMask = ground;
    c->advancedSettings.groundStickyEffect = 3.f;
    go->AddComponent<Game::Character::AIController>();
    return go;
}

void RegisterNavWalkScene() {
    engine::SceneManager::Register(kNavWalkScene, [](engine::Scene& scene) {
        engine::GameObject* city = city::BuildCity(scene, city::kDefaultCitySeed);
        // The city may be null here: PlaceNavMesh and StartPlace both accept that, and the walk
        // then starts at the origin.
        PlaceNavMesh(city);
        Vec3 at;
        float yaw = 0.f;
        StartPlace(city, at, yaw);
        BuildWalker(at + Vec3{0.f, 0.05f, 0.f}, yaw);
        combat::PlaceDamageDummies(at, yaw, 14.f);

        auto* input = engine::GameObject::Create(Game::Character::InputManager::kObjectName);
        auto* hub = input->AddComponent<Game::Character::InputManager>();
        // Has to equal what ClickWaypointInput::PresetType returns, since that is how an input
        // names the preset it belongs to.
        hub->InputPreset = Game::Character::InputPreset::RTS;
        input->AddComponent<ClickWaypointInput>();
        input->AddComponent<HubRefresh>();

        auto* sun = engine::GameObject::Create("Sun");
        sun->transform().SetRotation(engine::math::Euler(50.f, -30.f, 0.f));
        sun->AddComponent<engine::Light>();
        // Above and behind the start, looking down the walk.
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        const Vec3 ahead = Forward(yaw);
        // 14 back and 22 up, aimed at a point 10 ahead: 24 along the ground for 22 down, a view
        // about 43 degrees below level.
        cam->transform().SetPosition(at - ahead * 14.f + Vec3{0.f, 22.f, 0.f});
        cam->transform().LookAt(at + ahead * 10.f);
        cam->AddComponent<engine::Camera>();
    });
}

void AddNavWalkLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "nav walk";
    leg.order = kLegOnFoot + 50;
    leg.maxSeconds = 30;
    // Ties the leg to scenes that hold a walker.
    leg.available = [] { return engine::GameObject::Find(kWalkerName) != nullptr; };
    leg.begin = [] { Walk() = WalkState{}; };
    // Returning true ends the leg, false asks for another step. The waits are bounded: a first
    // click at t = 2 gives way to the dummy click just after t = 10 at the latest, and the leg
    // ends just after t = 22, within the 30 seconds allowed.
    leg.step = [](double t) {
        engine::GameObject* walker = engine::GameObject::Find(kWalkerName);
        engine::Camera* cam = engine::Camera::main();
        auto* ai = walker ? walker->GetComponent<Game::Character::AIController>() : nullptr;
        if (!ai || !cam || !ai->Agent()) return true;
        WalkState& w = Walk();
        // Released at the start of each step, so a press lasts one step and the next click is
        // again a fresh button-down, which is what ClickWaypointInput tests for.
        Button(kClickButton, false);
        // The axes are set along with the button because the input reads them in the frame the
        // button goes down. Moving the phase on here keeps a click from being repeated in the next
        // step.
        auto click = [&](const Vec3& world) {
            const Vec3 s = cam->WorldToScreenPoint(world);
            Axis(kClickX, s.x);
            Axis(kClickY, s.y);
            Button(kClickButton, true);
            w.clickedAt = t;
            ++w.phase;
        };
        switch (w.phase) {
            case 0:  // the mesh under the body first
                // Until the agent stands on the mesh no click is made and the phase stays 0; only
                // maxSeconds limits this wait.
                if (ai->Agent()->IsOnNavMesh()) click(walker->transform().Position() + walker->transform().Forward() * 10.f);
                return false;
            case 1:  // walking there, then on the dummies' row
                // Arrival counts within 1.2 of the target; the 8 seconds let the leg go on when
                // the walker is held up.
                if (t - w.clickedAt > 8.0 || glm::distance(walker->transform().Position(), ai->TargetPos()) < 1.2f) {
                    engine::GameObject* dummy = engine::GameObject::Find(std::string(combat::kDummyName) + "1");
                    if (!dummy) return true;
                    click(dummy->transform().Position() + Vec3{0.f, 0.5f, 0.f});
                }
                return false;
            default:
                // An attack and a 12-second wait without one end the leg alike, so its end alone
                // does not prove that a fight began.
                return ai->AttackEnemy() || t - w.clickedAt > 12.0;
        }
    };
    AddLeg(std::move(leg));
}

}  // namespace content::nav
