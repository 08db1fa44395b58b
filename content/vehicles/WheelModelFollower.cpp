#include "content/vehicles/WheelModelFollower.h"

#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace content::vehicles {

namespace {

bool UnscaledChain(const engine::Transform* t) {
    for (; t; t = t->Parent())
        if (t->LocalScale() != engine::Vec3(1.f)) return false;
    return true;
}

}  // namespace

void WheelModelFollower::LateUpdate() {
    engine::WheelCollider* wheel = Wheel.Get();
    engine::GameObject* model = Model.Get();
    if (!wheel || !model) return;
    const engine::Transform& w = wheel->transform();
    engine::Transform& m = model->transform();
    engine::Vec3 p;
    engine::Quat q;
    if (m.Parent() != w.Parent() || !UnscaledChain(w.Parent())) {
        placed_.valid = false;
        wheel->GetWorldPose(p, q);
        m.SetPositionAndRotation(p, q);
        return;
    }
    Placed& k = placed_;
    const float length = wheel->SuspensionLength(), steer = wheel->SteerAngle(), spin = wheel->SpinAngle();
    if (k.valid && length == k.length && spin == k.spin && steer == k.steer && w.LocalPosition() == k.mount &&
        w.LocalRotation() == k.mountRotation && w.LocalScale() == k.scale && wheel->Center() == k.center &&
        m.LocalPosition() == k.position && m.LocalRotation() == k.rotation)
        return;
    wheel->GetLocalPose(p, q);
    m.SetLocalPositionAndRotation(p, q);
    k.mount = w.LocalPosition();
    k.mountRotation = w.LocalRotation();
    k.scale = w.LocalScale();
    k.center = wheel->Center();
    k.length = length;
    k.steer = steer;
    k.spin = spin;
    k.position = m.LocalPosition();
    k.rotation = m.LocalRotation();
    k.valid = true;
}

}  // namespace content::vehicles
