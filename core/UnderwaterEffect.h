#pragma once
// Turns the scene fog and the camera background into water colour while the camera is below the
// water surface that the player's water sensor reports, and restores the scene's look after.
#include "engine/render/Color.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
}

class UnderwaterEffect : public engine::Behaviour {
public:
    engine::Color FogColor{0.05f, 0.22f, 0.30f, 1.f};
    float FogStartDistance = 25.f;

    // The registered effect; when none is registered or it was destroyed, the scene's.
    static UnderwaterEffect* Instance();

    UnderwaterEffect();
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The water surface height for the current frame (the surface sensor reports it each step).
    void SetDepth(float height) { depth_ = height; }
    float Depth() const { return depth_; }
    void EnableEffect();
    void DisableEffect();
    bool EffectEnabled() const { return effectEnabled_; }
    void SetCamera(engine::Camera* camera);

private:
    engine::Weak<engine::Camera> gameCamera_;
    engine::Color normalFogColor_;
    // The look the effect replaced, restored whole when it ends.
    engine::RenderSettingsState saved_;
    float depth_ = -1000.f;
    bool effectEnabled_ = false;
};
