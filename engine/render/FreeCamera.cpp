/*
 * Start takes the angles from the transform; from then on Update owns them and writes the rotation
 * before moving, so movement follows the new view.
 */
#include "engine/render/FreeCamera.h"

#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FreeCamera::Start() {
    Vec3 e = transform().EulerAngles();
    // Brings the angle to -180..180: 350 becomes -10, which the clamp in Update would otherwise
    // turn into 89.
    pitch_ = e.x > 180 ? e.x - 360 : e.x;
    yaw_ = e.y;
}

void FreeCamera::Update() {
    // Unscaled time, so the camera still flies while the game's time is slowed or stopped.
    const float dt = static_cast<float>(Time::UnscaledDeltaTime());
    if (Input::GetButton("Aim") || Input::CursorLocked()) {
        // Mouse movement is already an amount per frame, so unlike the stick it is not multiplied
        // by dt.
        yaw_ += Input::GetAxis("Mouse X") * lookSpeed;
        pitch_ -= Input::GetAxis("Mouse Y") * lookSpeed;
    }
    yaw_ += Input::GetAxis("Horizontal_R") * stickLookSpeed * dt;
    pitch_ -= Input::GetAxis("Vertical_R") * stickLookSpeed * dt;
    pitch_ = std::clamp(pitch_, -89.f, 89.f);
    transform().SetRotation(math::Euler(pitch_, yaw_, 0));

    Vec3 move = transform().Right() * Input::GetAxis("Horizontal") + transform().Forward() * Input::GetAxis("Vertical");
    if (Input::GetButton("Jump")) move.y += 1;
    if (Input::GetButton("Crouch")) move.y -= 1;
    float v = speed * (Input::GetButton("Sprint") ? sprintFactor : 1.f);
    transform().SetPosition(transform().Position() + move * v * dt);
}

}  // namespace engine
