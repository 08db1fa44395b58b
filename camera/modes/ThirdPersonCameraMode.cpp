/*
 * Follows a hero on foot in two stages. FixedStepUpdate samples the target, resolves collision and
 * moves the follow point; PostUpdate then reads the inputs, adjusts yaw and pitch, places the
 * camera behind the look point and last lets auto-aim turn it. Swing-back changes only the
 * direction and auto-aim only the camera, so the next frame reads yaw and pitch back from the
 * camera while the rotation input is valid. Init has to run first, since it binds the table and
 * builds the filter.
 */
#include "camera/modes/ThirdPersonCameraMode.h"

#include "camera/configs/ThirdPersonConfig.h"
#include "camera/input/InputManager.h"
#include "camera/utils/Math.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <cmath>

namespace Game::Character::Modes {

using Utils::Math;
namespace m = engine::math;

namespace {
// Shortest signed difference of two angles in radians.
float WrapRadians(float a) { return std::remainder(a, 2 * m::PI); }
}  // namespace

ThirdPersonCameraMode::AutoAimSource& ThirdPersonCameraMode::AutoAimProvider() {
    static AutoAimSource source;
    return source;
}

ThirdPersonCameraMode::LaserSource& ThirdPersonCameraMode::LaserProvider() {
    static LaserSource source;
    return source;
}

void ThirdPersonCameraMode::BindTable() { config = GetComponent<Configs::ThirdPersonConfig>(); }

void ThirdPersonCameraMode::Init() {
    CameraMode::Init();
    if (LerpFromLastPos) {
        if (!Target && !Big()) Target = FindPlayerObject();
        targetPos = TargetPosition();
    }
    if (engine::Camera* cam = ViewCamera.Get()) cam->transform().LookAt(cameraTarget);
    BindTable();
    lastTargetPos = TargetPosition();
    targetVelocity = 0;
    ResetFilter(TargetPosition());
    resetTimeout = 0;
    playerLookedUp_ = false;
}

// The timer makes PostUpdate hold the default pitch and the target's own yaw for about a second,
// over any stick input.
void ThirdPersonCameraMode::OnActivate() {
    if (config) config->SetCameraMode(DefaultConfiguration);
    targetVelocity = 0;
    activateTimeout = 1;
}

void ThirdPersonCameraMode::Reset() { activateTimeout = 1; }

void ThirdPersonCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    if (!config || !targetFilter) return;
    const engine::Vec2 dz = config->GetVector2("DeadZone");
    if (config->GetFloat("Spring") <= 0 && dz.x == 0 && dz.y == 0) targetPos = FilterValue();
}

void ThirdPersonCameraMode::FixedStepUpdate() {
    if (!config || !targetFilter) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    if (engine::GameObject* t = Target.Get()) targetFilter->AddSample(t->transform().Position());
    CollisionStep(Offset(), config->GetFloat("Distance"), dt);
    FollowStep(FilterValue(), config->GetVector2("DeadZone"), config->GetFloat("Spring"), dt);
}

engine::Vec3 ThirdPersonCameraMode::Offset() const {
    const engine::Vec3 off = TableOffset();
    float side = off.x;
    if (!Big()) {
        const auto& laser = LaserProvider();
        // The table's side offset counts only with the laser on: 0.3 gives 0.8 then, and 0.5
        // otherwise.
        side = laser && laser(Target.Get()) ? off.x + 0.5f : 0.5f;
    }
    return OffsetOf(side, off);
}

void ThirdPersonCameraMode::PostUpdate() {
    engine::Camera* cam = ViewCamera.Get();
    Game::Character::InputManager* input = InputManager.Get();
    if (disableInput || !input || !cam || !config) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());

    if (input->GetInput<bool>(InputType::Reset, false)) activateTimeout = 0.1f;
    cam->fieldOfView = config->GetFloat("FOV");

    const Input& rotate = input->GetInput(InputType::Rotate);
    if (rotate.Valid) {
        const engine::Vec2 r = rotate.Get<engine::Vec2>(engine::Vec2{0.f});
        rotationInput = r.x != 0 || r.y != 0;
        rotationInputTimeout += dt;
        if (rotationInput) {
            rotationInputTimeout = 0;
            hasRotated = true;
        }
        // Starting from the camera's real direction keeps what swing-back and auto-aim did last
        // frame, which the stored angles don't include.
        Math::ToSpherical(cam->transform().Forward(), rotX, rotY);
        rotY += config->GetFloat("RotationSpeedY") * r.y;
        rotX += config->GetFloat("RotationSpeedX") * r.x;
        ClampPitch();
    }

    // Drift after a hero running sideways, faded in over the second after a manual rotation.
    engine::Vec3 v = targetPos - lastTargetPos;
    v.y = 0;
    v = m::ClampMagnitude(v, 5);
    targetVelocity = dt > 0 ? m::Magnitude(v) / dt : 0;
    const Input& move = input->GetInput(InputType::Move);
    if (move.Valid) {
        const engine::Vec2 mv = m::Normalized(move.Get<engine::Vec2>(engine::Vec2{0.f}));
        // Speed times dt is the distance covered, so with the fade at 1, a step of 0.1 at full
        // sideways stick and a FollowCoef of 1 turns the yaw by 0.02 radians.
        rotX += targetVelocity * mv.x * dt * config->GetFloat("FollowCoef") * 0.2f * m::Clamp01(rotationInputTimeout);
    }

    cameraTarget = LookPoint(targetPos + Offset());

    const float defaultPitch = config->GetFloat("DefaultYRotation");
    if (!rotationInput && targetVelocity > 0.1f) {
        float p = -rotY * m::Rad2Deg;
        // With a pitch of 30, a default of 10, a speed of 5, an AutoYRotation of 2 and a dt of
        // 0.02, the share is 0.2 and the pitch becomes 26, once a second has passed since the last
        // rotation.
        p += (defaultPitch - p) * m::Clamp01(rotationInputTimeout) *
             m::Clamp01(targetVelocity * config->GetFloat("AutoYRotation") * dt);
        rotY = -p * m::Deg2Rad;
    }

    activateTimeout -= dt;
    if (activateTimeout > 0) {
        rotY = -defaultPitch * m::Deg2Rad;
        if (engine::GameObject* t = Target.Get()) {
            float pitch;
            Math::ToSpherical(t->transform().Forward(), rotX, pitch);
        } else if (!Big() && !playerLookedUp_) {
            // One scene lookup per Init is enough; a failed one isn't repeated every frame.
            playerLookedUp_ = true;
            Target = FindPlayerObject();
        }
    }
    engine::Vec3 dir;
    Math::ToCartesian(rotX, rotY, dir);
    SwingBack(dir, dt);
    PlaceCamera(dir);
    lastTargetPos = targetPos;

    AutoAimStep(dt);
}

// Turns dir toward the target's facing and leaves rotX and rotY as they are. The countdown is
// reloaded while the last stick rotation is under 0.1 seconds old, so the swing waits
// AutoResetTimeout after it. hasRotated is cleared once both angles are within 0.1 radians; from
// then on a resting stick is enough, except in the big variant.
void ThirdPersonCameraMode::SwingBack(engine::Vec3& dir, float dt) {
    if (!AutoReset) return;
    resetTimeout -= dt;
    if (rotationInputTimeout < 0.1f) resetTimeout = AutoResetTimeout;
    bool swing;
    if (hasRotated) {
        swing = resetTimeout < 0;
    } else if (Big()) {
        swing = false;
    } else {
        // The stick's last written value, valid this frame or not.
        const engine::Vec2 r = InputManager->GetInput(InputType::Rotate).Get<engine::Vec2>(engine::Vec2{0.f});
        swing = r.x == 0 && r.y == 0;
    }
    engine::GameObject* t = Target.Get();
    if (!swing || !t) return;
    float goalYaw, ignored;
    Math::ToSpherical(t->transform().Forward(), goalYaw, ignored);
    const float goalPitch = -config->GetFloat("DefaultYRotation") * m::Deg2Rad;
    // Compared the short way round: a hero facing near +-pi is behind the camera at a yaw
    // difference near 2 pi.
    if (std::abs(WrapRadians(goalYaw - rotX)) < 0.1f && std::abs(goalPitch - rotY) < 0.1f) hasRotated = false;
    engine::Vec3 goal;
    Math::ToCartesian(goalYaw, goalPitch, goal);
    const engine::Quat turn = m::FromToRotation(dir, goal);
    // Covers a share of the remaining turn per frame: at a dt of 0.02 and a speed of 1, a fifth.
    dir = m::Slerp(engine::Quat{1.f, 0.f, 0.f, 0.f}, turn, dt * AutoResetSpeed * 10) * dir;
}

// Runs last in PostUpdate, which has already checked the camera and the input manager used here.
// Once the turning time reaches AutoAimDuration, the performed flag blocks further turning until a
// call finds aim released or no target.
void ThirdPersonCameraMode::AutoAimStep(float dt) {
    const auto& provider = AutoAimProvider();
    if (!provider) return;
    const AutoAim aim = provider();
    if (!aim.use) return;
    engine::GameObject* t = aim.target;
    if (t && !t->ActiveInHierarchy()) return;
    const Input& slot = InputManager->GetInput(InputType::Aim);
    const bool aiming = slot.Valid && slot.Get<bool>(false);
    if (currentAutoAimPerformed) {
        if (!aiming || !t) {
            currentAutoAimPerformed = false;
            currentAutoAimDuration = 0;
        }
        return;
    }
    if (!aiming || !t) return;
    engine::Camera* cam = ViewCamera.Get();
    engine::Transform& ct = cam->transform();
    const engine::Vec3 f = ct.Forward();
    // Not normalised on purpose: the farther the target, the quicker the turn.
    const engine::Vec3 toTarget = t->transform().Position() + aim.offset - ct.Position();
    ct.SetForward(f + (toTarget - f) * m::Clamp01(AutoAimSensitivity * dt));
    currentAutoAimDuration += dt;
    if (currentAutoAimDuration >= AutoAimDuration) currentAutoAimPerformed = true;
}

}  // namespace Game::Character::Modes
