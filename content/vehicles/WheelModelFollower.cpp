#include "content/vehicles/WheelModelFollower.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"

namespace content::vehicles {

void WheelModelFollower::LateUpdate() {
    engine::WheelCollider* wheel = Wheel.Get();
    engine::GameObject* model = Model.Get();
    if (!wheel || !model) return;
    const uint64_t wheelVersion = wheel->transform().Version();
    // The body above the wheel changes only with its chain, which gives the wheel a new version.
    if (!placed_ || wheelVersion != wheelVersion_ || !body_) body_ = wheel->AttachedRigidbody();
    const engine::Rigidbody* body = body_.Get();
    const bool still = !body || body->IsKinematic() || body->IsSleeping();
    if (placed_ && still && wheelVersion == wheelVersion_ && model->transform().Version() == modelVersion_ &&
        wheel->SteerAngle() == steer_ && wheel->IsGrounded() == grounded_ && wheel->SuspensionDistance() == travel_)
        return;
    engine::Vec3 p;
    engine::Quat q;
    wheel->GetWorldPose(p, q);
    model->transform().SetPositionAndRotation(p, q);
    placed_ = true;
    wheelVersion_ = wheel->transform().Version();  // changes too if the model lies above the wheel
    modelVersion_ = model->transform().Version();
    steer_ = wheel->SteerAngle();
    grounded_ = wheel->IsGrounded();
    travel_ = wheel->SuspensionDistance();
}

}  // namespace content::vehicles
