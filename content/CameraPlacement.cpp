#include "content/CameraPlacement.h"

#include "camera/CameraInstance.h"
#include "camera/extras/CursorLocking.h"
#include "camera/extras/ExplosionSFX.h"
#include "camera/input/InputManager.h"
#include "camera/input/ThirdPersonInput.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace content {

void PlaceCameraFramework(engine::Scene&) {
    using namespace Game::Character;
    // The camera root; the camera manager and its modes go on it too.
    engine::GameObject* root = CameraInstance::Root();
    engine::GameObject* input = engine::GameObject::Create(InputManager::kObjectName, &root->transform());
    input->AddComponent<InputManager>()->InputPreset = InputPreset::ThirdPerson;
    input->AddComponent<ThirdPersonInput>();
    // Tab locks the pointer for mouse look, Escape frees it.
    engine::GameObject::Create("CursorLocking", &root->transform())->AddComponent<CursorLocking>();

    // The fallback visual of explosions without an effect template: a short burst.
    engine::GameObject* sfx = engine::GameObject::Create("ExplosionSFX");
    auto* burst = engine::GameObject::Create("Burst", &sfx->transform())->AddComponent<engine::ParticleSystem>();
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
