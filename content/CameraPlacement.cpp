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
#include "camera/extras/CursorLocking.h"
#include "camera/extras/ExplosionSFX.h"
#include "camera/input/InputManager.h"
#include "camera/input/ThirdPersonInput.h"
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

// The camera manager with the death, shop and empty modes, and a free-flying mode that places the
// view until the follow mode comes; the camera collision; the shakes. The manager drives the
// scene's main camera.
void PlaceCameraRig(engine::GameObject* root) {
    engine::Transform& rig = root->transform();
    auto* manager = engine::GameObject::Create("CameraManager", &rig)->AddComponent<CameraManager>();
    manager->CameraTarget = engine::GameObject::Create("CameraTarget");
    auto* free = engine::GameObject::Create("FreeCameraMode", &rig)->AddComponent<Modes::FreeCameraMode>();
    manager->ActivateModeOnStart = free;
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
