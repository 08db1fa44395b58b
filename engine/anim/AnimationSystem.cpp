/*
 * Keeps weak lists of animators and clip players, evaluates both once per frame, and tells how
 * often a body at a position needs its passes. OnAnimate refreshes the viewer's frustum first,
 * because RatesAt reads it while animators are being evaluated. The rates follow from squared
 * distance and visibility; without an active viewer the default rates apply.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {
template <typename T>
void AddOnce(std::vector<Weak<T>>& list, T* a) {
    // The address alone is not enough: a new object may sit where a destroyed one was, so the
    // entry must also be alive.
    for (const auto& w : list)
        if (w.Raw() == a && w.Get()) return;
    list.emplace_back(a);
}

template <typename T>
void RemoveFrom(std::vector<Weak<T>>& list, T* a) {
    // Entries whose object is gone are swept out along with the one asked for.
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Weak<T>& w) { return w.Raw() == a || !w.Get(); }),
        list.end());
}

// Components may be disabled or destroyed by the events and hooks of another; a copy of the
// list and a liveness check keep the walk safe.
template <typename T>
void EvaluateAll(const std::vector<Weak<T>>& list, double dt) {
    std::vector<Weak<T>> copy = list;
    for (const auto& w : copy) {
        T* a = w.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        // A standard exception ends only this component's step; the rest of the list still runs.
        try {
            a->Evaluate(dt);
        } catch (const std::exception& e) {
            Log::Error("Exception in animation of '{}': {}", a->gameObject().Name(), e.what());
        }
    }
}
}  // namespace

AnimatorRates AnimationSystem::RatesAt(const Vec3& position) const {
    const GameObject* viewer = viewer_.Get();
    if (!viewer || !viewer->ActiveInHierarchy()) return {};
    const Transform& t = viewer->transform();
    const Vec3 d = position - t.Position();
    const float near = fullRateDistance;
    const float distanceSq = math::SqrMagnitude(d);
    // Without a valid frustum, a body is out of view when its position lies behind the viewer,
    // with no allowance for its radius.
    const bool outOfView =
        viewValid_ ? !view_.IntersectsSphere(position, bodyRadius) : math::Dot(d, t.Forward()) < 0;
    AnimatorRates r;
    if (distanceSq <= near * near) {
        if (outOfView) {
            r.pose = hiddenNearPoseInterval;
            r.ik = false;
        }
        return r;
    }
    // With the near distance at 20, 4 * 20 * 20 is 40 squared, so a visible body at 35 gets 2 and
    // one at 45 gets 4.
    r.pose = outOfView ? hiddenPoseInterval : distanceSq <= 4 * near * near ? 2 : 4;
    // In view the evaluation waits as long as the pose does. Out of view it runs more often than
    // the pose by default, 8 against 32 frames, so that events and state changes do not lag as far
    // behind.
    if (distanceSq > lowRateDistance * lowRateDistance) r.evaluation = outOfView ? hiddenEvaluationInterval : r.pose;
    r.ik = !outOfView && distanceSq <= ikDistance * ikDistance;
    return r;
}

int AnimationSystem::CheckInterval(const Vec3& position) const {
    // Near bodies check every frame, seen or not: they are the ones the hero meets.
    const GameObject* viewer = viewer_.Get();
    if (!viewer || !viewer->ActiveInHierarchy()) return 1;
    const float near = fullRateDistance;
    if (math::SqrMagnitude(position - viewer->transform().Position()) <= near * near) return 1;
    return std::min(RatesAt(position).pose, hiddenEvaluationInterval);
}

void AnimationSystem::RefreshView() {
    // Cleared first, so that an early return does not leave an older frustum in use.
    viewValid_ = false;
    const GameObject* viewer = viewer_.Get();
    const Camera* camera = viewer ? viewer->GetComponent<Camera>() : nullptr;
    if (!camera || !camera->IsActiveAndEnabled()) return;
    view_ = camera->GetFrustum();
    viewValid_ = true;
}

AnimationSystem& AnimationSystem::Instance() {
    return World::Get().GetOrAddSystem<AnimationSystem>();
}

void AnimationSystem::OnAnimate(double dt) {
    RefreshView();
    EvaluateAll(animators_, dt);
    EvaluateAll(players_, dt);
}

void AnimationSystem::Add(Animator* a) {
    AddOnce(animators_, a);
}
void AnimationSystem::Remove(Animator* a) {
    RemoveFrom(animators_, a);
}
void AnimationSystem::Add(Animation* a) {
    AddOnce(players_, a);
}
void AnimationSystem::Remove(Animation* a) {
    RemoveFrom(players_, a);
}

}  // namespace engine
