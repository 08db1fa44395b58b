/*
 * Supplies the flight side of the chase camera: its table, its velocity per frame and a pitch
 * taken from the flight path.
 */
#include "camera/modes/FlyCameraMode.h"

#include "camera/configs/FlyConfig.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Game::Character::Modes {

void FlyCameraMode::BindTable() {
    auto* table = GetComponent<Configs::FlyConfig>();
    if (table) table->LoadDefault();
    config = table;
}

void FlyCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    if (!config) return;
    const engine::Vec2 dz = config->GetVector2("DeadZone");
    // With neither spring nor dead zone the follow point sits on the target, and it must do so
    // before velocity is measured.
    if (config->GetFloat("Spring") <= 0 && dz.x == 0 && dz.y == 0) targetPos = TargetPosition();
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    if (dt > 0) AddVelocity((targetPos - lastTargetPos) / dt);
}

float FlyCameraMode::GoalPitchDegrees() const {
    const engine::Vec3 v = FilteredVelocity();
    // Standing still gives no direction to look along, so the pitch goal is level.
    if (engine::math::SqrMagnitude(v) == 0) return 0;
    return engine::math::EulerAngles(engine::math::LookRotation(v)).x;
}

}  // namespace Game::Character::Modes
