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
    Placed& k = placed_;
    // The stamp stands for the wheel's travel, steer, spin and centre.
    if (k.valid && k.stamp == wheel->PoseStamp() && k.wheel == wheel && k.model == model) {
        // Equal versions also mean the same parents and scales as when the pose was seen to hold.
        if (k.wheelVersion == w.Version() && k.modelVersion == m.Version()) return;
        if (m.Parent() == w.Parent() && w.LocalPosition() == k.mount && w.LocalRotation() == k.mountRotation &&
            w.LocalScale() == k.scale && m.LocalPosition() == k.position && m.LocalRotation() == k.rotation &&
            UnscaledChain(w.Parent())) {
            k.wheelVersion = w.Version();
            k.modelVersion = m.Version();
            return;
        }
    }
    engine::Vec3 p;
    engine::Quat q;
    if (m.Parent() != w.Parent() || !UnscaledChain(w.Parent())) {
        k.valid = false;
        wheel->GetWorldPose(p, q);
        m.SetPositionAndRotation(p, q);
        return;
    }
    wheel->GetLocalPose(p, q);
    m.SetLocalPositionAndRotation(p, q);
    k.mount = w.LocalPosition();
    k.mountRotation = w.LocalRotation();
    k.scale = w.LocalScale();
    k.position = m.LocalPosition();
    k.rotation = m.LocalRotation();
    k.stamp = wheel->PoseStamp();
    k.wheel = wheel;
    k.model = model;
    k.valid = true;
    k.wheelVersion = k.modelVersion = 0;
}

}  // namespace content::vehicles
