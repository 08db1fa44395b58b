// The animation demonstration: the hero mannequin runs its scripted loop under a following
// camera while three bystanders idle, walk and run around it.
#include "content/Mannequin.h"
#include "content/MannequinDemo.h"
#include "content/MannequinDemoDriver.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"

namespace content {

namespace {

// Keeps the camera at a fixed offset from its target, looking at the target's chest.
class DemoFollowCamera : public engine::Behaviour {
public:
    // Held weakly, so the camera simply stays where it is once the target is gone.
    engine::Weak<engine::GameObject> target;
    // Added in world axes, so the camera does not swing round when the target turns.
    engine::Vec3 offset{2.2f, 1.6f, 3.2f};

    // Late in the frame, after the ordinary updates, so the camera follows the position the target
    // has reached in this frame.
    void LateUpdate() override {
        engine::GameObject* t = target.Get();
        if (!t) return;
        // For a target at the origin the chest is at (0, 1.15, 0) and the camera at (2.2, 2.75,
        // 3.2).
        engine::Vec3 chest = t->transform().Position() + engine::Vec3{0, 1.15f, 0};
        transform().SetPosition(chest + offset);
        transform().LookAt(chest);
    }
};

// Runs when the scene is built and needs the mannequin templates registered beforehand. The hero
// comes before the bystanders and the camera because both the idle driver and the camera keep a
// reference to it.
void BuildAnimDemoScene(engine::Scene&) {
    auto* light = engine::GameObject::Create("Sun");
    light->AddComponent<engine::Light>();
    light->transform().SetRotation(engine::math::Euler(50, -30, 0));

    auto* ground = engine::CreatePrimitive(engine::PrimitiveType::Plane, "Ground", nullptr,
                                           engine::Material::Create(engine::Color(0.42f, 0.50f, 0.40f)));
    ground->transform().SetLocalScale({10, 1, 10});
    ground->GetComponent<engine::MeshRenderer>()->SetStatic(true);

    auto* hero = engine::Templates::Instantiate(kMannequinHero, engine::Vec3{0.f}, engine::kIdentity);
    hero->SetName("Hero");
    // No mode is set here, so the hero runs on the driver's default, while each bystander below
    // chooses its own.
    hero->AddComponent<MannequinDemoDriver>();

    auto* civilian =
        engine::Templates::Instantiate(kMannequinCivilian, {-3, 0, 4}, engine::math::Euler(0, 150, 0));
    auto* idle = civilian->AddComponent<MannequinDemoDriver>();
    idle->mode = MannequinDemoDriver::Mode::Idle;
    idle->lookTarget = hero;

    auto* worker = engine::Templates::Instantiate(kMannequinWorker, {5, 0, 0}, engine::kIdentity);
    auto* walker = worker->AddComponent<MannequinDemoDriver>();
    walker->mode = MannequinDemoDriver::Mode::Walk;
    walker->forward = 0.5f;
    // The worker and the officer get turns of opposite sign, and the officer twice the forward
    // input, 1 against 0.5.
    walker->turn = -0.35f;

    auto* officer =
        engine::Templates::Instantiate(kMannequinOfficer, {-8, 0, -4}, engine::math::Euler(0, 90, 0));
    auto* runner = officer->AddComponent<MannequinDemoDriver>();
    runner->mode = MannequinDemoDriver::Mode::Walk;
    runner->forward = 1.f;
    runner->turn = 0.25f;

    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 50;
    cam->AddComponent<DemoFollowCamera>()->target = hero;
}

}  // namespace

// Call this before the demo scene is loaded. It only registers: the builder is handed over as a
// function, and the templates it instantiates are registered first.
void RegisterMannequinContent() {
    RegisterMannequins();
    MannequinDemoDriver::RegisterOperations();
    engine::SceneManager::Register(kAnimDemoScene, BuildAnimDemoScene);
}

}  // namespace content
