#pragma once
// The ground marker: a spot projected down on a point that pulses twice after each Project and
// then rests. The spot is a flat quad under the marker sized by the projector's field of view.
#include "engine/render/Color.h"
#include "core/SingletonRegistered.h"

namespace engine {
class MeshRenderer;
}

namespace Game::Character {

class RTSProjector : public RegisteredSingleton<RTSProjector> {
public:
    static constexpr const char* kNotInitializedMessage = "RTSProjector is not initialized";

    // Length of the marker animation (s), height of the projector above the point, field of view
    // at rest and at the bottom of a pulse (degrees).
    float AnimTimeout = 1;
    float Distance = 5;
    float FovMax = 30;
    float FovMin = 10;

    void Project(const engine::Vec3& point, const engine::Color& color);
    void Enable();
    void Disable();

    float FieldOfView() const { return fov_; }
    bool ProjectorEnabled() const { return enabled_; }
    const engine::Color& ProjectorColor() const { return color_; }

    void Awake() override;
    void Update() override;

private:
    void Apply();

    engine::MeshRenderer* spot_ = nullptr;
    float timeout_ = 0;
    float fov_ = 30;
    bool enabled_ = false;
    engine::Color color_ = engine::Color::White();
};

}  // namespace Game::Character
