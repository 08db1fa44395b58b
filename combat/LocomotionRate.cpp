/*
 * Counts frames and gathers their time until the next movement record is due, then hands that time
 * over and starts again.
 */
#include "combat/LocomotionRate.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace Game::Enemy {

int LocomotionRate::Interval(const engine::Animator* animator, const engine::Vec3& position) {
    // An interval of 1 makes a record due every frame.
    if (!animator || animator->cullingMode != engine::AnimatorCullingMode::ReduceWithDistance) return 1;
    const auto* animation = engine::World::Get().GetSystem<engine::AnimationSystem>();
    return animation ? animation->RatesAt(position).evaluation : 1;
}

bool LocomotionRate::Due(const engine::Animator* animator, const engine::Vec3& position, bool now) {
    gathered_ += engine::Time::DeltaTime();
    ++frames_;
    if (!now && !fresh_ && frames_ < interval_) return false;
    interval_ = Interval(animator, position);
    // At an interval of 3 with frames of 0.02 s, the third call is due and stands for 0.06 s.
    step_ = frames_ > 1 ? static_cast<float>(gathered_) : 0.f;
    fresh_ = false;
    frames_ = 0;
    gathered_ = 0;
    return true;
}

}  // namespace Game::Enemy
