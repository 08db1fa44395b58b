#pragma once
// A timed camera shake: a clock with fade-in, full and fade-out phases. Subclasses decide what to
// add to the camera's position or rotation; the base keeps what was added so that the next frame,
// a loop restart and a stop can take it back.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Game::Character::Effects {

class CameraEffect : public engine::Behaviour {
public:
    enum class FadeState { FadeIn = 0, Full = 1, FadeOut = 2 };

    bool Loop = false;
    float Length = 1;
    float FadeIn = 0.5f;
    float FadeOut = 0.5f;

    virtual void Init();
    virtual void OnPlay() {}
    virtual void OnStop() {}
    virtual void OnUpdate() {}

    void Play();
    // Ends the effect and takes its last offset off the camera.
    void Stop();
    // Removes the effect from the manager.
    void Delete();
    // One frame of the clock and the effect (called by the manager while playing).
    void PostUpdate();

    bool Playing() const { return playing_; }
    bool Initialized() const { return initialized_; }
    float Timeout() const { return timeout; }
    float TimeoutNormalized() const { return timeoutNormalized; }
    float FadeInNormalized() const { return fadeInNormalized; }
    float FadeOutNormalized() const { return fadeOutNormalized; }
    FadeState State() const { return fadeState; }
    engine::Camera* EffectCamera() const { return camera_.Get(); }

    void Start() override;

protected:
    // The transform of the effect's camera, or null when there is none.
    engine::Transform* CameraTransform() const;
    // The spring effects' weight of displacement d in the current phase.
    float SpringWeight(float d) const;
    // The noise and nod effects' amplitude from the base amplitude a in the current phase.
    float FadeSize(float a) const;
    // Replaces last frame's rotation offset (Euler degrees, world or local) by this one.
    void ApplyRotationOffset(const engine::Vec3& offsetDeg, bool local = false);
    // Replaces last frame's position offset by this one when the camera was left where the shakes
    // put it; a camera that its mode has placed again carries no old offset.
    void ApplyPositionOffset(const engine::Vec3& offset);

    float timeout = 0;
    float timeoutNormalized = 0;
    float fadeInNormalized = 0;
    float fadeOutNormalized = 0;
    FadeState fadeState = FadeState::FadeIn;

private:
    friend class EffectManager;
    // Takes the rotation and position offsets of the last frame off the camera. `force` when they
    // were applied in this very frame.
    void RemoveOffsets(bool force);

    engine::Weak<engine::Camera> camera_;
    bool initialized_ = false;
    bool playing_ = false;
    engine::Vec3 rotationDiff_{0.f};
    bool rotationLocal_ = false;
    engine::Vec3 positionDiff_{0.f};
};

}  // namespace Game::Character::Effects
