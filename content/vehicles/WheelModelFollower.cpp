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

WheelModelFollower::~WheelModelFollower() { StopWatching(); }

void WheelModelFollower::StopWatching() {
    wheelWatch_.Watch(nullptr);
    modelWatch_.Watch(nullptr);
    if (engine::WheelCollider* w = Wheel.Get(); w && w == listened_ && w->GetPoseListener() == this)
        w->SetPoseListener(nullptr);
    listened_ = nullptr;
}

void WheelModelFollower::Rest(engine::WheelCollider& wheel, engine::Transform& w, engine::Transform& m) {
    // Another listener is not taken over: that model goes on as it was.
    if (wheel.GetPoseListener() && wheel.GetPoseListener() != this) return;
    wheelWatch_.owner = modelWatch_.owner = this;
    wheelWatch_.Watch(&w);
    modelWatch_.Watch(&m);
    wheel.SetPoseListener(this);
    listened_ = &wheel;
    resting_ = true;
    SetEnabled(false);
}

void WheelModelFollower::Wake() {
    if (!resting_) return;
    resting_ = false;
    SetEnabled(true);
}

void WheelModelFollower::LateUpdate() {
    if (listened_) StopWatching();
    engine::WheelCollider* wheel = Wheel.Get();
    engine::GameObject* model = Model.Get();
    if (!wheel || !model) return;
    const int held = held_;
    held_ = 0;
    engine::Transform& w = wheel->transform();
    engine::Transform& m = model->transform();
    Placed& k = placed_;
    // The stamp stands for the wheel's travel, steer, spin and centre.
    if (k.valid && k.stamp == wheel->PoseStamp() && k.wheel == wheel && k.model == model) {
        // Equal versions also mean the same parents and scales as when the pose was seen to hold.
        if (k.wheelVersion == w.Version() && k.modelVersion == m.Version()) {
            // Held for a while (not a car carried along with still wheels for a frame or two).
            if ((held_ = held + 1) >= kRestAfter) Rest(*wheel, w, m);
            return;
        }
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
