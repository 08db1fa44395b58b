#include "core/RealFixedJoint.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/scene/GameObject.h"

#include <cmath>

using engine::Quat;
using engine::Vec3;

void RealFixedJoint::Start() {
    engine::GameObject* start = engine::GameObject::Create("JointStart");
    engine::GameObject* end = engine::GameObject::Create("JointEnd", &start->transform());
    aimPivot_ = start;
    rollPivot_ = end;
    if (Forearm && Hand) {
        upperArm_ = glm::distance(transform().Position(), Forearm->transform().Position());
        forearm_ = glm::distance(Forearm->transform().Position(), Hand->transform().Position());
        armLength_ = upperArm_ + forearm_;
    }
}

void RealFixedJoint::LateUpdate() { Solve(); }

void RealFixedJoint::Solve() {
    if (!Forearm || !Hand || !Target || !aimPivot_ || !rollPivot_) return;
    engine::Transform& s = transform();
    engine::Transform& f = Forearm->transform();
    engine::Transform& h = Hand->transform();
    engine::Transform& aim = aimPivot_->transform();
    engine::Transform& roll = rollPivot_->transform();
    Vec3 target = Target->transform().Position();

    // 1. The solve runs in a fixed root frame.
    Quat animS = s.Rotation(), animF = f.Rotation();
    engine::Transform* root = RooTransform ? &RooTransform->transform() : nullptr;
    Quat rootRotation = root ? root->Rotation() : engine::kIdentity;
    if (root) root->SetRotation(engine::math::Euler(OfsetRotation));

    // Turns `bone` so that the direction to `tip` points at the target, keeping its roll.
    auto aimBone = [&](engine::Transform& bone, const Vec3& tip) {
        aim.SetPosition(bone.Position());
        aim.LookAt(tip);
        roll.SetPosition(bone.Position());
        roll.SetRotation(bone.Rotation());
        aim.LookAt(target);
        bone.SetRotation(roll.Rotation());
    };

    // 2. The upper arm points at the target.
    aimBone(s, f.Position());

    // 3. Elbow angle by the law of cosines, the reach capped just short of full extension. The
    // cosine is clamped, so a target at the shoulder or too close bends fully instead of failing.
    float a = upperArm_, b = forearm_;
    float d = std::min(glm::distance(s.Position(), target), a + b - 0.1f);
    if (d <= 1e-6f || a <= 1e-6f) {
        s.SetRotation(animS);
        f.SetRotation(animF);
        if (root) root->SetRotation(rootRotation);
        return;
    }
    float cosine = engine::math::Clamp((d * d + a * a - b * b) / (2.f * d * a), -1.f, 1.f);
    float elbow = std::acos(cosine) * engine::math::Rad2Deg;

    // 4. Bend the upper arm about its forward axis.
    s.RotateAround(s.Position(), s.Forward(), -elbow);
    // 5. The forearm points at the target.
    aimBone(f, h.Position());
    // 6. Roll the arm plane about the shoulder-to-target line.
    s.RotateAround(s.Position(), target - s.Position(), elbowAngle);

    // 7. Blend from the animated pose.
    float t = engine::math::Clamp01(Transition);
    Quat solvedS = s.Rotation(), solvedF = f.Rotation();
    s.SetRotation(engine::math::Slerp(animS, solvedS, t));
    f.SetRotation(engine::math::Slerp(animF, solvedF, t));

    // 8. Rig offsets, then the root goes back.
    f.SetLocalEulerAngles(f.LocalEulerAngles() + ForearmOfsetRotation);
    s.SetLocalEulerAngles(s.LocalEulerAngles() + HandOfsetRotation);
    if (root) root->SetRotation(rootRotation);
}
