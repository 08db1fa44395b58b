/*
 * Turns mouse drags into angular velocities, adds these to two stored angles and places the object
 * behind its target at the scrolled distance. The velocities are added whether or not the button
 * is down, and fade at the end of each frame. Without a target the whole step is skipped, so
 * angles and velocities stay frozen.
 */
#include "camera/extras/DragMouseOrbit.h"

#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Game::Character {

// Takes the starting angles from the object itself, so the orbit continues from its placed view,
// and keeps physics from turning a body on it.
void DragMouseOrbit::Awake() {
    engine::Vec3 angles = transform().EulerAngles();
    rotationYAxis = angles.y;
    rotationXAxis = angles.x;
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->SetConstraints(body->Constraints() | engine::RigidbodyConstraints::FreezeRotation);
}

void DragMouseOrbit::LateUpdate() {
    engine::GameObject* t = target.Get();
    if (!t) return;
    if (engine::Input::GetMouseButton(1)) {
        // Horizontal drag grows with the distance: at xSpeed 120 and distance 5, an axis value of
        // 1 adds 120 * 5 * 0.02 = 12 degrees per frame.
        velocityX += xSpeed * engine::Input::GetAxis("Mouse X") * distance * 0.02f;
        velocityY += ySpeed * engine::Input::GetAxis("Mouse Y") * 0.02f;
    }
    rotationYAxis += velocityX;
    rotationXAxis -= velocityY;
    // A full turn is taken off before the clamp, so 370 becomes 10 and not yMaxLimit.
    if (rotationXAxis < -360) rotationXAxis += 360;
    if (rotationXAxis > 360) rotationXAxis -= 360;
    rotationXAxis = std::clamp(rotationXAxis, yMinLimit, yMaxLimit);
    const engine::Quat rotation = engine::math::Euler(rotationXAxis, rotationYAxis, 0);
    distance = std::clamp(distance - engine::Input::MouseScrollDelta() * 5, distanceMin, distanceMax);
    // A wall between target and camera brings the camera in front of it for this frame only, so
    // the orbit returns to its distance once the view is clear.
    const engine::Vec3 targetPos = t->transform().Position();
    float placed = distance;
    engine::RaycastHit hit;
    if (engine::Physics::Linecast(targetPos, rotation * engine::Vec3{0, 0, -distance} + targetPos, &hit))
        placed = std::min(distance, hit.distance);
    transform().SetRotation(rotation);
    transform().SetPosition(rotation * engine::Vec3{0, 0, -placed} + targetPos);
    // With smoothTime 2 and a frame of 0.02 s, k is 0.04 and each velocity keeps 96 percent.
    const float k = static_cast<float>(engine::Time::DeltaTime()) * smoothTime;
    velocityX = engine::math::Lerp(velocityX, 0, k);
    velocityY = engine::math::Lerp(velocityY, 0, k);
}

}  // namespace Game::Character
