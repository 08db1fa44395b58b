#include "content/CameraPlacement.h"

#include "camera/CameraInstance.h"
#include "camera/CameraManager.h"
#include "camera/collision/CameraCollision.h"
#include "camera/configs/CollisionConfig.h"
#include "camera/configs/DeadConfig.h"
#include "camera/configs/EmptyConfig.h"
#include "camera/effects/EffectManager.h"
#include "camera/effects/Earthquake.h"
#include "camera/effects/ExplosionCFX.h"
#include "camera/effects/Fall.h"
#include "camera/effects/FireKick.h"
#include "camera/effects/No.h"
#include "camera/effects/SprintShake.h"
#include "camera/effects/Stomp.h"
#include "camera/effects/Yes.h"
#include "camera/modes/DeadCameraMode.h"
#include "camera/modes/EmptyCameraMode.h"
#include "camera/modes/FreeCameraMode.h"
#include "camera/modes/ShopCameraMode.h"
#include "camera/modes/ThirdPersonCameraMode.h"
#include "camera/configs/ThirdPersonConfig.h"
#include "camera/configs/CarConfig.h"
#include "camera/configs/FlyConfig.h"
#include "camera/modes/FlyCameraMode.h"
#include "camera/modes/VehicleCameraMode.h"
#include "camera/extras/CursorLocking.h"
#include "camera/extras/ExplosionSFX.h"
#include "camera/input/InputManager.h"
#include "camera/input/ThirdPersonInput.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace content {

namespace {

using namespace Game::Character;

// The game's shakes with their tuning: a short landing dip, a small recoil kick, a light sprint
// tremble, and the bumps, tremors and nods that triggers can start.
void PlaceCameraEffects(engine::Transform& root) {
    engine::GameObject* go = engine::GameObject::Create("CameraEffects", &root);
    go->AddComponent<Effects::EffectManager>();
    auto* fall = go->AddComponent<Effects::Fall>();
    fall->Length = 0.6f;
    fall->FadeIn = 0;
    fall->FadeOut = 0.3f;
    fall->Mass = 1;
    fall->Strength = 60;
    fall->Damping = 8;
    fall->Force = 1.2f;
    fall->ForceFrames = 3;
    auto* kick = go->AddComponent<Effects::FireKick>();
    kick->Length = 0.25f;
    kick->FadeIn = kick->FadeOut = 0;
    kick->KickTime = 0.05f;
    auto* sprint = go->AddComponent<Effects::SprintShake>();
    sprint->Loop = true;
    sprint->Size = 0.4f;
    sprint->Speed = 12;
    sprint->FadeIn = sprint->FadeOut = 0.3f;
    auto* blast = go->AddComponent<Effects::ExplosionCFX>();
    blast->Mass = 1;
    blast->Distance = 0.3f;
    blast->Strength = 80;
    blast->Damping = 6;
    blast->Size = 1.5f;
    blast->Speed = 15;
    blast->FadeIn = 0.05f;
    blast->FadeOut = 0.6f;
    auto* stomp = go->AddComponent<Effects::Stomp>();
    stomp->Mass = 1;
    stomp->Distance = 0.25f;
    stomp->Strength = 100;
    stomp->Damping = 6;
    stomp->Length = 0.8f;
    stomp->FadeIn = 0.05f;
    stomp->FadeOut = 0.4f;
    auto* quake = go->AddComponent<Effects::Earthquake>();
    quake->Size = 1.5f;
    quake->Speed = 20;
    quake->Length = 3;
    quake->FadeIn = 0.5f;
    quake->FadeOut = 1;
    for (Effects::NodShake* nod : std::initializer_list<Effects::NodShake*>{
             go->AddComponent<Effects::Yes>(), go->AddComponent<Effects::No>()}) {
        nod->Angle = 3;
        nod->Speed = 12;
        nod->FadeIn = 0.2f;
        nod->FadeOut = 0.3f;
    }
}

// Picks what the camera follows before the manager starts its first mode: the hero (the object
// tagged "Player") with the follow camera, else, in a scene without a hero, the free-flying view.
// Development builds switch between the two with F2.
class GameCameraStart : public engine::Behaviour {
public:
    engine::Weak<CameraManager> manager;
    engine::Weak<Modes::ThirdPersonCameraMode> follow;
    engine::Weak<Modes::FreeCameraMode> free;
    static constexpr float kStartDistance = 2;

    void Start() override {
        CameraManager* m = manager.Get();
        if (!m) return;
        if (engine::GameObject* hero = Modes::FollowCameraMode::FindPlayerObject()) {
            m->CameraTarget = hero;
            m->ActivateModeOnStart = follow.Get();
            // The follow camera keeps the distance it finds and closes in slowly: start close behind.
            if (engine::Camera* cam = CameraManager::ViewCameraOrMain()) {
                engine::AnimationSystem::Instance().SetViewer(&cam->gameObject());
                const engine::Transform& h = hero->transform();
                cam->transform().SetPosition(h.Position() - h.Forward() * kStartDistance);
                cam->transform().LookAt(h.Position());
            }
        } else {
            engine::Log::Info("No hero in the scene: the camera flies freely");
            m->ActivateModeOnStart = free.Get();
        }
    }

#ifdef HEROCITY_DEV_BUILD
    void Update() override {
        CameraManager* m = manager.Get();
        if (!m || !engine::Input::GetKeyDown(engine::KeyCode::F2)) return;
        Modes::CameraMode* current = m->GetCurrentCameraMode();
        if (current == free.Get())
            m->ResetCameraMode();
        else
            m->SetMode(free.Get(), true);
    }
#endif
};

// The camera manager with the follow, vehicle, flight, death, shop and empty modes and the
// free-flying view; the camera collision; the shakes. The manager drives the scene's main camera.
void PlaceCameraRig(engine::GameObject* root) {
    engine::Transform& rig = root->transform();
    // Created first, so it starts before the manager picks its first mode.
    auto* start = engine::GameObject::Create("GameCameraStart", &rig)->AddComponent<GameCameraStart>();
    auto* manager = engine::GameObject::Create("CameraManager", &rig)->AddComponent<CameraManager>();
    manager->CameraTarget = engine::GameObject::Create("CameraTarget");
    engine::GameObject* follow = engine::GameObject::Create("ThirdPersonCameraMode", &rig);
    follow->AddComponent<Configs::ThirdPersonConfig>();
    auto* followMode = follow->AddComponent<Modes::ThirdPersonCameraMode>();
    // Vehicles switch to their camera when the hero takes the wheel; glide and rope flight to the
    // flight camera.
    engine::GameObject* vehicle = engine::GameObject::Create("VehicleCameraMode", &rig);
    vehicle->AddComponent<Configs::CarConfig>();
    vehicle->AddComponent<Modes::VehicleCameraMode>();
    engine::GameObject* fly = engine::GameObject::Create("FlyCameraMode", &rig);
    fly->AddComponent<Configs::FlyConfig>();
    fly->AddComponent<Modes::FlyCameraMode>();
    auto* free = engine::GameObject::Create("FreeCameraMode", &rig)->AddComponent<Modes::FreeCameraMode>();
    manager->ActivateModeOnStart = followMode;
    start->manager = manager;
    start->follow = followMode;
    start->free = free;
    engine::GameObject* dead = engine::GameObject::Create("DeadCameraMode", &rig);
    dead->AddComponent<Configs::DeadConfig>();
    dead->AddComponent<Modes::DeadCameraMode>();
    engine::GameObject::Create("ShopCameraMode", &rig)->AddComponent<Modes::ShopCameraMode>();
    engine::GameObject* empty = engine::GameObject::Create("EmptyCameraMode", &rig);
    empty->AddComponent<Configs::EmptyConfig>();
    empty->AddComponent<Modes::EmptyCameraMode>();
    engine::GameObject* collision = engine::GameObject::Create("CameraCollision", &rig);
    collision->AddComponent<Configs::CollisionConfig>();
    collision->AddComponent<CameraCollision>();
    PlaceCameraEffects(rig);
}

}  // namespace

void PlaceCameraFramework(engine::Scene&) {
    using namespace Game::Character;
    // The camera root; the camera manager and its modes go on it too.
    engine::GameObject* root = CameraInstance::Root();
    engine::GameObject* input = engine::GameObject::Create(InputManager::kObjectName, &root->transform());
    input->AddComponent<InputManager>()->InputPreset = InputPreset::ThirdPerson;
    input->AddComponent<ThirdPersonInput>();
    // Tab locks the pointer for mouse look, Escape frees it.
    engine::GameObject::Create("CursorLocking", &root->transform())->AddComponent<CursorLocking>();
    PlaceCameraRig(root);

    // The fallback visual of explosions without an effect template: a short burst.
    engine::GameObject* sfx = engine::GameObject::Create("ExplosionSFX");
    auto* burst =
        engine::GameObject::Create("Burst", &sfx->transform())->AddComponent<engine::ParticleSystem>();
    burst->playOnAwake = false;
    burst->loop = false;
    burst->duration = 0.2f;
    burst->emissionRate = 200;
    burst->startLifetime = 0.6f;
    burst->startSpeed = 6;
    burst->coneAngle = 80;
    burst->startColor = engine::Color(1, 0.6f, 0.2f);
    sfx->AddComponent<ExplosionSFX>();
}

}  // namespace content
