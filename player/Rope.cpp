/*
 * Draws a rope as a timed sequence driven by Update. A shot aims the object from the hand at the
 * target, builds a spiral along local +z and starts the clock; the line is then revealed,
 * flattened and finally replaced by two points. The aim is renewed each frame while the rope is
 * active, so the local points follow both ends.
 */
#include "player/Rope.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace RopeNamespace {

using engine::Vec3;
namespace m = engine::math;

float CPoint::x() const { return r * std::cos(phi); }
float CPoint::y() const { return r * std::sin(phi); }

// Fills the list that straighteningPoints later flattens, so it has to run first for each shot.
// With the rope's settings a turn takes ten steps, one unit of length, and the radius falls
// linearly: for a distance of 10 it starts near 0.05, for 20 or more near 0.1.
std::vector<Vec3> RopePointsMaker::CreateCurve(float d) {
    distance = d;
    const float k = std::tan(maxR / maxL);
    curR = curPhi = curZ = 0;
    const float length = std::min(d, maxL);
    const int n = dz > 0 ? static_cast<int>(length / dz) : 0;
    list.clear();
    list.push_back({0, 0, 0});
    for (int i = 0; i < n; ++i) {
        curPhi += phiSpeed;
        curZ += dz;
        curR = k * (length - curZ);
        list.push_back({curR, curPhi, curZ});
    }
    // Beyond maxL the spiral has ended, so this last point adds a straight stretch to the full
    // distance.
    list.push_back({0, 0, d});
    points.clear();
    for (const CPoint& p : list) points.push_back(p.ToVector3());
    return points;
}

std::vector<Vec3> RopePointsMaker::straighteningPoints(float t) const {
    std::vector<Vec3> out;
    out.reserve(list.size());
    for (const CPoint& p : list) out.push_back(p.decreaseR(t).ToVector3());
    return out;
}

void Rope::Awake() {
    state = State::disabled;
    lr = GetComponent<engine::LineRenderer>();
    // The points are relative to this object, so moving and turning it carries the whole rope.
    if (lr) lr->useWorldSpace = false;
    ShowLine(false);
}

void Rope::ShowLine(bool show) {
    if (lr) lr->SetEnabled(show);
}

bool Rope::RopeEnabled() const { return lr && lr->Enabled(); }

void Rope::SetRopeExpandProgress(float p) {
    if (lr) lr->SetPropertyFloat("_Progress", p);
}

Vec3 Rope::TargetPoint() const {
    if (engine::GameObject* target = movingTarget.Get()) return target->transform().Position() + offset;
    return staticTarget;
}

// Moves to the hand before aiming, as the direction depends on the new position. A target closer
// than about 0.0001 gives no direction, and the old rotation is kept.
void Rope::FollowHook() {
    if (engine::GameObject* hook = HookPlaceholder.Get()) transform().SetPosition(hook->transform().Position());
    const Vec3 to = TargetPoint() - transform().Position();
    if (m::SqrMagnitude(to) > 1e-8f) transform().LookAt(TargetPoint());
}

void Rope::Shoot(float distance, float it, float st) {
    increasingTime = it;
    straighteningTime = st;
    if (lr) lr->SetPositions(maker.CreateCurve(distance));
    // Progress goes to zero before the line is shown, so a new shot doesn't flash at full length.
    SetRopeExpandProgress(0);
    startTime = engine::Time::Now();
    t = 0;
    state = State::increasing;
    ShowLine(true);
}

void Rope::ShootTarget(const Vec3& target, float it, float st) {
    movingTarget.Reset();
    staticTarget = target;
    FollowHook();
    const float distance = m::Distance(transform().Position(), target);
    // Too close to show anything.
    if (distance <= 1.f) return;
    failShoot = false;
    Shoot(distance, it, st);
}

void Rope::ShootMovingTarget(engine::GameObject* target, const Vec3& off, float it, float st) {
    movingTarget = target;
    offset = off;
    FollowHook();
    failShoot = false;
    Shoot(m::Distance(transform().Position(), TargetPoint()), it, st);
}

// The direction should have unit length, or the end point won't lie at the distance the curve is
// built for.
void Rope::ShootFail(const Vec3& direction, float distance, float it, float st) {
    failShoot = true;
    movingTarget.Reset();
    if (engine::GameObject* hook = HookPlaceholder.Get()) transform().SetPosition(hook->transform().Position());
    staticTarget = transform().Position() + direction * distance;
    FollowHook();
    Shoot(distance, it, st);
}

void Rope::Disable() {
    state = State::disabled;
    movingTarget.Reset();
    ShowLine(false);
}

// Restarts the clock, so the rope draws back over dragDecreasingTime from this call.
void Rope::Decrease() {
    startTime = engine::Time::Now();
    state = State::dragDecreasing;
}

void Rope::Update() {
    if (state == State::disabled || state == State::fail) return;
    // A moving end gone (returned to its pool): nothing left to hold.
    if (movingTarget.Get() && !movingTarget->ActiveInHierarchy()) movingTarget.Reset();
    FollowHook();
    const double now = engine::Time::Now();
    switch (state) {
        case State::increasing:
            t = increasingTime > 0 ? m::Clamp01(static_cast<float>((now - startTime) / increasingTime)) : 1.f;
            SetRopeExpandProgress(t);
            if (t >= 1.f) state = State::straightening;
            break;
        case State::straightening:
            // The clock still runs from the shot, hence the subtraction: with both times at 0.5,
            // 0.75 seconds after the shot gives t = 0.5. A zero time finishes the phase at once.
            t = straighteningTime > 0
                    ? m::Clamp01(static_cast<float>((now - startTime - increasingTime) / straighteningTime))
                    : 1.f;
            if (lr) lr->SetPositions(maker.straighteningPoints(t));
            if (t >= 1.f) {
                state = failShoot ? State::dragDecreasing : State::decreasing;
                if (lr) {
                    lr->SetPositionCount(2);
                    lr->SetPosition(0, Vec3{0.f});
                    lr->SetPosition(1, transform().InverseTransformPoint(TargetPoint()));
                }
            }
            break;
        case State::decreasing:
            // Only the far end needs updating: the near one is the local origin, which FollowHook
            // keeps at the hand.
            if (lr && lr->positionCount() >= 2) lr->SetPosition(1, transform().InverseTransformPoint(TargetPoint()));
            break;
        case State::dragDecreasing:
            t = dragDecreasingTime > 0 ? m::Clamp01(static_cast<float>((now - startTime) / dragDecreasingTime)) : 1.f;
            SetRopeExpandProgress(1.f - t);
            if (t >= 1.f) Disable();
            break;
        default: break;
    }
}

}  // namespace RopeNamespace
