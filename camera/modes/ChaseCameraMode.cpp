/*
 * Follows a moving target with a camera that falls back with speed and swings behind it.
 * FixedStepUpdate moves the follow point targetPos and runs the collision step; PostUpdate then
 * works out yaw and pitch, applies the hold and the automatic turn, and places the camera. Both
 * rely on Init having bound the table and filled the filters. The velocity passed to AddVelocity
 * drives the pull back and the turn, and Flight() decides where it is measured.
 */
#include "camera/modes/ChaseCameraMode.h"

#include "camera/configs/Config.h"
#include "camera/input/InputManager.h"
#include "camera/utils/Math.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Game::Character::Modes {

using Utils::Math;
namespace m = engine::math;

void ChaseCameraMode::Init() {
    CameraMode::Init();
    if (LerpFromLastPos) {
        if (Flight() && !Target) Target = FindPlayerObject();
        // Starts the follow point on the target.
        targetPos = TargetPosition();
    }
    if (engine::Camera* cam = ViewCamera.Get()) cam->transform().LookAt(cameraTarget);
    BindTable();
    lastTargetPos = TargetPosition();
    targetVelocity = engine::Vec3{0.f};
    ResetFilter(TargetPosition());
    // A ratio of 1 weights the samples equally, giving a plain mean of the newest nine. Resetting
    // to zero keeps speed from an earlier activation out of it.
    velocityFilter.emplace(10, 1.f);
    velocityFilter->Reset(engine::Vec3{0.f});
    resetTimeout = 0;
}

void ChaseCameraMode::OnActivate() {
    if (config) config->SetCameraMode(DefaultConfiguration);
    targetVelocity = engine::Vec3{0.f};
    // Holds the camera behind the target for the first second; PostUpdate counts this down.
    activateTimeout = 1;
}

void ChaseCameraMode::Reset() { activateTimeout = 1; }

engine::Vec3 ChaseCameraMode::FilteredVelocity() const {
    return velocityFilter ? velocityFilter->GetValue() : engine::Vec3{0.f};
}

void ChaseCameraMode::AddVelocity(const engine::Vec3& v) {
    // The raw value steers the automatic turn, while the filtered one sets the pull back and the
    // flight pitch.
    targetVelocity = v;
    if (velocityFilter) velocityFilter->AddSample(v);
}

void ChaseCameraMode::FixedStepUpdate() {
    if (!config || !targetFilter) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    const engine::Vec3 target = TargetPosition();
    targetFilter->AddSample(target);
    // Uses the pull back from the last PostUpdate, so collision is tested at the lengthened
    // distance.
    CollisionStep(OffsetOf(TableOffset().x, TableOffset()), config->GetFloat("Distance") + rollbackDistance, dt);
    if (!Flight() && dt > 0) AddVelocity((target - lastTargetPos) / dt);
    const engine::Vec2 deadZone = config->GetVector2("DeadZone");
    const float spring = config->GetFloat("Spring");
    if (deadZone.x != 0 || deadZone.y != 0) {
        FollowStep(FilterValue(), deadZone, spring, dt);
    } else if (Flight()) {
        FollowStep(FilterValue(), deadZone, spring, dt);
    } else {
        // Just a vehicle without a dead zone gets here; it damps toward the raw target, while the
        // other cases follow the filtered one.
        targetPos = m::SmoothDamp(lastTargetPos, target, springVelocity, spring, dt);
    }
    // Flight waits until the end of PostUpdate, because its GameUpdate still needs the previous
    // frame's point to measure velocity.
    if (!Flight()) lastTargetPos = targetPos;
}

void ChaseCameraMode::PostUpdate() {
    engine::Camera* cam = ViewCamera.Get();
    Game::Character::InputManager* input = InputManager.Get();
    if (!cam || !config) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());

    // The reset button reuses the activation hold, shortened to 0.1.
    if (input && input->GetInput<bool>(InputType::Reset, false)) activateTimeout = 0.1f;
    cam->fieldOfView = config->GetFloat("FOV");

    const float x = engine::Input::GetAxis(HorizontalRName);
    const float y = engine::Input::GetAxis(VerticalRName);
    rotationInput = x != 0 || y != 0;
    rotationInputTimeout += dt;
    if (rotationInput) {
        rotationInputTimeout = 0;
        autoRotSpeed = config->GetFloat("AutoTurnMinSpeed");
    }
    // The angles are read back from the camera each frame, so a rotation set elsewhere is carried
    // on from, not overwritten.
    Math::ToSpherical(cam->transform().Forward(), rotX, rotY);
    rotY += config->GetFloat("RotationSpeedY") * y;
    rotX += config->GetFloat("RotationSpeedX") * x;
    ClampPitch();

    const engine::Vec3 off = TableOffset();
    cameraTarget = LookPoint(targetPos + OffsetOf(off.x, off));

    activateTimeout -= dt;
    if (activateTimeout > 0) {
        // Table pitch is positive downward and rotY positive upward, hence the sign: 20 degrees
        // becomes about -0.35 radians. The target gives the yaw alone; its own pitch is dropped.
        rotY = -GoalPitchDegrees() * m::Deg2Rad;
        if (engine::GameObject* t = Target.Get()) {
            float pitch;
            Math::ToSpherical(t->transform().Forward(), rotX, pitch);
        }
    }
    AutoTurn(dt);
    engine::Vec3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    // The clamp limits the pull back to one extra Distance. With Distance 6, SpeedRollback 0.01
    // and a filtered speed of 30 it is 6 * 0.3 = 1.8.
    rollbackDistance =
        config->GetFloat("Distance") * m::Clamp01(config->GetFloat("SpeedRollback") * m::Magnitude(FilteredVelocity()));
    PlaceCamera(forward);
    if (Flight()) lastTargetPos = targetPos;
}

void ChaseCameraMode::AutoTurn(float dt) {
    if (!config->GetBool("AutoReset")) return;
    resetTimeout -= dt;
    // Stick use within the last 0.1 refills the wait, so the turn starts only after the stick has
    // rested for the full timeout.
    if (rotationInputTimeout < 0.1f) resetTimeout = config->GetFloat("AutoResetTimeout");
    if (resetTimeout > 0) {
        autoCameraVelocityTurn = false;
        return;
    }
    resetTimeout = 0;
    const float minSpeed = config->GetFloat("AutoTurnMinSpeed");
    const float turnAbove = config->GetFloat("WhenRotateSpeed");
    const float kmh = m::Magnitude(targetVelocity) * 3.6f;
    // Without a direction of travel to follow, the goal keeps the current yaw and just the pitch
    // is corrected. With WhenRotateSpeed at 20, following starts above 20 km/h and is dropped
    // below 2.
    float goalYaw = rotX;
    // Follows the direction of travel above the threshold, and keeps doing so down to a tenth of it.
    if (kmh > turnAbove || (autoCameraVelocityTurn && kmh > turnAbove * 0.1f)) {
        float ignored;
        Math::ToSpherical(targetVelocity, goalYaw, ignored);
        autoCameraVelocityTurn = true;
    } else {
        autoRotSpeed = minSpeed;
        if (autoCameraVelocityTurn && kmh < turnAbove * 0.1f) autoCameraVelocityTurn = false;
    }
    const float goalPitch = -GoalPitchDegrees() * m::Deg2Rad;
    engine::Vec3 dir, goal;
    Math::ToCartesian(rotX, rotY, dir);
    Math::ToCartesian(goalYaw, goalPitch, goal);
    // One rotation between the two directions closes yaw and pitch together and needs no special
    // case where yaw wraps around.
    const engine::Quat q = m::FromToRotation(dir, goal);
    const float angle = m::Angle(engine::Quat{1.f, 0.f, 0.f, 0.f}, q);
    // The rate grows by the acceleration each frame up to the maximum, never above the remaining
    // angle unless it already was; bounds that cross (from a text) still give a defined rate.
    const float upper = std::min(autoRotSpeed * config->GetFloat("AutoTurnAcceleration"),
                                 config->GetFloat("AutoTurnMaxSpeed"));
    // With a rate of 10 and an upper bound of 10.5, a remaining angle of 40 gives 10.5, 10.2 gives
    // 10.2 and 3 keeps 10.
    autoRotSpeed = m::Clamp(angle, autoRotSpeed, upper);
    const engine::Quat turn = m::RotateTowards(engine::Quat{1.f, 0.f, 0.f, 0.f}, q, autoRotSpeed * dt);
    // No rotation this frame means the goal is reached, so the next turn speeds up from the
    // minimum again.
    if (m::Angle(engine::Quat{1.f, 0.f, 0.f, 0.f}, turn) == 0) autoRotSpeed = minSpeed;
    Math::ToSpherical(turn * dir, rotX, rotY);
}

}  // namespace Game::Character::Modes
