/*
 * Reads both mouse axes every frame and turns the object by the chosen mode. The pitch is
 * accumulated in rotationY, while the yaw lives in the transform alone.
 */
#include "camera/extras/MouseLook.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Game::Character {

void MouseLook::Awake() {
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->SetConstraints(body->Constraints() | engine::RigidbodyConstraints::FreezeRotation);
}

void MouseLook::Update() {
    const float mx = engine::Input::GetAxis("Mouse X");
    const float my = engine::Input::GetAxis("Mouse Y");
    switch (axes) {
        case RotationAxes::MouseXAndY: {
            const float yaw = transform().LocalEulerAngles().y + mx * sensitivityX;
            // The clamp acts on the stored pitch, so mouse travel past a limit is not saved up: at
            // 55 with a step of 15 it stops at 60, and moving back takes effect at once.
            rotationY = std::clamp(rotationY + my * sensitivityY, minimumY, maximumY);
            transform().SetLocalEulerAngles({-rotationY, yaw, 0});
            break;
        }
        case RotationAxes::MouseX:
            transform().Rotate(engine::Vec3{0, 1, 0}, mx * sensitivityX);
            break;
        case RotationAxes::MouseY:
            rotationY = std::clamp(rotationY + my * sensitivityY, minimumY, maximumY);
            // Writes the current yaw back unchanged and sets the roll to zero.
            transform().SetLocalEulerAngles({-rotationY, transform().LocalEulerAngles().y, 0});
            break;
    }
}

}  // namespace Game::Character
