#include "content/vehicles/WheelModelFollower.h"

#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"

namespace content::vehicles {

void WheelModelFollower::LateUpdate() {
    engine::WheelCollider* wheel = Wheel.Get();
    engine::GameObject* model = Model.Get();
    if (!wheel || !model) return;
    engine::Vec3 p;
    engine::Quat q;
    wheel->GetWorldPose(p, q);
    model->transform().SetPositionAndRotation(p, q);
}

}  // namespace content::vehicles
