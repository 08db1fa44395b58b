/*
 * A factory such as Move builds a tween and hands it to TweenSystem, whose update calls Advance
 * until killed_ or finished_ is set. Advance waits out the delay, calls Begin once to fix the
 * start value, then sends an eased blend through Write; after the last play it writes Final, calls
 * End and runs the completion callback. Kill and KillAll set the flag and call End, leaving the
 * erasing to the system. With HEROCITY_TWEEN_PHYSICS, HoldBody and End bracket that life by making
 * a dynamic rigid body kinematic and then dynamic again.
 */
#include "engine/tween/Tween.h"

#include "engine/math/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"

#ifdef HEROCITY_TWEEN_PHYSICS
#include "engine/physics/Rigidbody.h"
#endif

#include <cmath>

namespace engine {
namespace {

[[maybe_unused]] bool MovesPose(Tween::Property p) {
    return p == Tween::Property::Position || p == Tween::Property::LocalPosition || p == Tween::Property::Rotation ||
           p == Tween::Property::LocalRotation;
}

}  // namespace

Tween::Tween(Property p, GameObject& go, RectTransform* rt, const Vec3& to, float duration)
    : property_(p), target_(&go), rect_(rt), to_(to), duration_(duration) {}

// Takes ownership of `t`. The returned reference serves for chaining setters and dies when the
// system erases the ended tween, so keep the id for later use.
Tween& Tween::Add(Tween* t) {
    Tween& added = TweenSystem::Get().Add(std::unique_ptr<Tween>(t));
    added.HoldBody();
    return added;
}

void Tween::HoldBody() {
    // From the tween's creation, so no physics step moves the body between now and its start.
#ifdef HEROCITY_TWEEN_PHYSICS
    if (MovesPose(property_))
        if (auto* body = target_->GetComponent<Rigidbody>(); body && !body->IsKinematic()) {
            // Only a body found dynamic is switched and remembered, so End leaves alone one that
            // was kinematic already.
            body->SetIsKinematic(true);
            madeKinematic_ = true;
        }
#endif
}

Tween& Tween::Move(GameObject& go, const Vec3& to, float d) { return Add(new Tween(Property::Position, go, nullptr, to, d)); }
Tween& Tween::MoveLocal(GameObject& go, const Vec3& to, float d) {
    return Add(new Tween(Property::LocalPosition, go, nullptr, to, d));
}
Tween& Tween::Rotate(GameObject& go, const Vec3& to, float d) { return Add(new Tween(Property::Rotation, go, nullptr, to, d)); }
Tween& Tween::RotateLocal(GameObject& go, const Vec3& to, float d) {
    return Add(new Tween(Property::LocalRotation, go, nullptr, to, d));
}
Tween& Tween::Scale(GameObject& go, const Vec3& to, float d) { return Add(new Tween(Property::Scale, go, nullptr, to, d)); }
Tween& Tween::MoveAnchored(RectTransform& rt, const Vec2& to, float d) {
    return Add(new Tween(Property::AnchoredPosition, rt.gameObject(), &rt, Vec3(to, 0.f), d));
}

void Tween::Kill(Id id) {
    if (Tween* t = TweenSystem::Get().Find(id)) {
        // The entry stays in the system's list, so a callback can kill tweens while the update
        // loop is walking it.
        t->killed_ = true;
        t->End();
    }
}

void Tween::KillAll(const GameObject& go) {
    for (const auto& t : TweenSystem::Get().tweens_)
        if (!t->killed_ && !t->finished_ && t->target_.Raw() == &go) {
            t->killed_ = true;
            t->End();
        }
}

bool Tween::IsTweening(const GameObject& go) {
    for (const auto& t : TweenSystem::Get().tweens_)
        if (!t->killed_ && !t->finished_ && t->target_.Get() == &go) return true;
    return false;
}

bool Tween::IsActive(Id id) { return TweenSystem::Get().Find(id) != nullptr; }

Tween& Tween::SetDelay(float s) {
    delay_ = s;
    return *this;
}
Tween& Tween::SetEase(Ease e) {
    ease_ = e;
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    // Without a loop type the count is ignored and the tween plays once.
    loops_ = type == LoopType::None ? 1 : count;
    loopType_ = type;
    return *this;
}
Tween& Tween::SetTime(TweenTime time) {
    time_ = time;
    return *this;
}
Tween& Tween::From(const Vec3& v) {
    from_ = v;
    hasFrom_ = true;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

// The rectangle matters only for anchored positions; the other factories pass null for it.
bool Tween::TargetAlive() const { return target_ && (property_ != Property::AnchoredPosition || rect_); }

Vec3 Tween::Read() const {
    Transform& t = target_->transform();
    switch (property_) {
        case Property::Position: return t.Position();
        case Property::LocalPosition: return t.LocalPosition();
        case Property::Rotation: return t.EulerAngles();
        case Property::LocalRotation: return t.LocalEulerAngles();
        case Property::Scale: return t.LocalScale();
        case Property::AnchoredPosition: return Vec3(rect_->AnchoredPosition(), 0.f);
    }
    return Vec3(0.f);
}

void Tween::Write(const Vec3& v) {
    Transform& t = target_->transform();
    switch (property_) {
        case Property::Position: t.SetPosition(v); break;
        case Property::LocalPosition: t.SetLocalPosition(v); break;
        case Property::Rotation: t.SetRotation(math::Euler(v)); break;
        case Property::LocalRotation: t.SetLocalRotation(math::Euler(v)); break;
        case Property::Scale: t.SetLocalScale(v); break;
        case Property::AnchoredPosition: rect_->SetAnchoredPosition(Vec2(v)); break;
    }
#ifdef HEROCITY_TWEEN_PHYSICS
    // A kinematic body is also given the resulting world pose, so a tween of a local property
    // reaches it in world terms.
    if (madeKinematic_ || MovesPose(property_))
        if (auto* body = target_->GetComponent<Rigidbody>(); body && body->IsKinematic()) {
            body->MovePosition(t.Position());
            body->MoveRotation(t.Rotation());
        }
#endif
}

void Tween::Begin() {
    started_ = true;
    // Read after the delay, so the tween starts from the value the object has then, not the one at
    // creation.
    if (!hasFrom_) from_ = Read();
    if (onStart_) onStart_();
    // The start callback may have destroyed the target, hence the second check.
    if (TargetAlive()) Write(from_);
}

void Tween::End() {
#ifdef HEROCITY_TWEEN_PHYSICS
    if (madeKinematic_ && target_)
        if (auto* body = target_->GetComponent<Rigidbody>()) body->SetIsKinematic(false);
#endif
    // Cleared so that a second call changes nothing.
    madeKinematic_ = false;
}

Vec3 Tween::Final() const {
    // An even number of ping-pong plays ends where it began: with 2, play 0 goes to to_ and play 1
    // comes back to from_.
    if (loopType_ == LoopType::PingPong && loops_ > 0 && loops_ % 2 == 0) return from_;
    return to_;
}

bool Tween::Advance(float dt) {
    if (!TargetAlive()) {
        killed_ = true;
        return false;
    }
    double step = dt;
    if (!started_) {
        waited_ += dt;
        if (waited_ < delay_) return true;
        // Time beyond the delay counts towards the first play: with a delay of 0.5 and frames of
        // 0.2, the third frame starts the tween with a step of 0.1.
        step = waited_ - delay_;
        Begin();
        if (killed_ || !TargetAlive()) return false;
    }
    elapsed_ += step;
    // A duration of zero or less skips the division and finishes below at once, even when loops_
    // is -1.
    const int64_t play = duration_ > 0.f ? static_cast<int64_t>(std::floor(elapsed_ / duration_)) : loops_;
    if (duration_ <= 0.f || (loops_ >= 0 && play >= loops_)) {
        Write(Final());
        // Set before the callback runs, so IsActive and IsTweening no longer count this tween
        // there.
        finished_ = true;
        End();
        if (onComplete_) onComplete_();
        return false;
    }
    // With a duration of 2 and 6.5 elapsed, play is 3 and local is 0.25; a ping-pong is then on
    // its way back, so the curve is evaluated at 0.75.
    const float local = static_cast<float>((elapsed_ - static_cast<double>(play) * duration_) / duration_);
    const bool backward = loopType_ == LoopType::PingPong && play % 2 == 1;
    const float e = Evaluate(ease_, backward ? 1.f - local : local);
    Write(from_ + (to_ - from_) * e);
    return true;
}

}  // namespace engine
