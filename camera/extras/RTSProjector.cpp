#include "camera/extras/RTSProjector.h"

#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

#include <cmath>
#include <numbers>

namespace Game::Character {

void RTSProjector::Awake() {
    RegisteredSingleton::Awake();
    engine::GameObject* spot = engine::GameObject::Create("ProjectorSpot", &transform());
    // The quad faces -Z; a quarter turn about X lays it on the ground facing up.
    spot->transform().SetLocalRotation(engine::math::Euler(90, 0, 0));
    spot_ = spot->AddComponent<engine::MeshRenderer>(
        engine::Mesh::Quad(), engine::Material::Create(color_, engine::ShaderKind::Unlit));
    fov_ = FovMax;
    Apply();
}

void RTSProjector::Project(const engine::Vec3& point, const engine::Color& color) {
    color_ = color;
    enabled_ = true;
    fov_ = FovMax;
    timeout_ = AnimTimeout;
    transform().SetPosition(point + engine::Vec3{0, 1, 0} * Distance);
    Apply();
}

void RTSProjector::Enable() {
    enabled_ = true;
    Apply();
}

void RTSProjector::Disable() {
    enabled_ = false;
    Apply();
}

void RTSProjector::Update() {
    timeout_ -= static_cast<float>(engine::Time::DeltaTime());
    if (timeout_ <= 0 || AnimTimeout <= 0) {
        fov_ = FovMax;
    } else {
        // Two pulses: the spot shrinks from FovMax toward FovMin in each half.
        float f = timeout_ / AnimTimeout;
        float g = f > 0.5f ? f - 0.5f : f;
        fov_ = FovMin + 2 * g * (FovMax - FovMin);
    }
    Apply();
}

void RTSProjector::Apply() {
    if (!spot_) return;
    spot_->SetEnabled(enabled_);
    spot_->material().color = color_;
    // The lit spot on the ground below the projector.
    float size = 2 * Distance * std::tan(fov_ * 0.5f * std::numbers::pi_v<float> / 180);
    spot_->transform().SetLocalPosition(engine::Vec3{0, -Distance, 0});
    spot_->transform().SetLocalScale(engine::Vec3{size, size, 1});
}

}  // namespace Game::Character
