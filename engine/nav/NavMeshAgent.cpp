/*
 * Plans a path to a destination and moves an agent along it, or tracks the transform when
 * something else moves the body. Setting a destination plans at once; each step then re-plans if
 * due, advances the current corner, and either steers along the mesh with limited acceleration or
 * derives the velocity from the transform's movement. corner_ is the index of the path corner
 * being headed for, and steering, remaining distance and stray checks all read it. Steps do
 * nothing until the agent is enabled and registered.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Lower bound for the stopping distance, so an agent with a stopping distance of 0 still comes to
// rest.
constexpr float kArrived = 0.05f;
// A body this far from its path segment is planned for again.
constexpr float kStrayDistance = 2.f;
// Re-planning after a mesh change waits this long since the last plan (tiles stream in often).
constexpr float kMeshChangeRepath = 0.25f;
// A destination found off the mesh is taken as the same one within this distance, and is asked
// for again (a tile may have come in, a carving car driven off) after this pause.
constexpr float kSameOffMeshTarget = 0.5f;
constexpr float kOffMeshPause = 2.f;

// Drops the height; the result's y is the world z.
Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }

// Horizontal distance from p to the segment a-b.
float SegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec2 ab = Flat(b) - Flat(a), ap = Flat(p) - Flat(a);
    const float len2 = glm::dot(ab, ab);
    // The projection is clamped to the segment's ends, and a segment of almost no length counts as
    // a point, which avoids dividing by zero. With a (0, 0), b (2, 0) and p (3, 1), t is 6 / 4,
    // clamped to 1, and the distance is about 1.41.
    const float t = len2 > 1e-8f ? std::clamp(glm::dot(ap, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(ap - ab * t);
}

}  // namespace

Vec3 NavMeshAgent::Position() const {
    // With updatePosition the agent owns its position; otherwise the transform does, less the
    // offset between the body's origin and the mesh.
    if (updatePosition) return position_;
    return transform().Position() - Vec3{0.f, baseOffset, 0.f};
}

Vec3 NavMeshAgent::NextPosition() const { return Position(); }

void NavMeshAgent::OnEnable() {
    // The body may have been moved while the agent was disabled.
    position_ = transform().Position() - Vec3{0.f, baseOffset, 0.f};
    velocity_ = Vec3{0.f};
    NavSystem::Get().Add(this);
    registered_ = true;
    // A destination outlives disabling, but its path may start far from here by now.
    if (hasDestination_) Plan();
}

void NavMeshAgent::OnDisable() {
    if (registered_)
        if (NavSystem* s = NavSystem::Find()) s->Remove(this);
    registered_ = false;
    velocity_ = Vec3{0.f};
}

bool NavMeshAgent::Plan() {
    NavMesh& mesh = NavMesh::Get();
    // Reset before the outcome is known, so a failing destination is also retried at intervals and
    // not at every step.
    sinceRepath_ = 0.f;
    meshVersion_ = mesh.Version();
    const Vec3 from = Position();
    // A recent off-mesh answer is reused for a target that has barely moved, which skips the
    // direct query that would fail again. A target 0.3 m from the remembered one, asked 1 s later,
    // qualifies.
    const bool known = offMesh_.active && offMesh_.age < kOffMeshPause &&
                       glm::distance(offMesh_.target, destination_) <= kSameOffMeshTarget;
    bool ok = false;
    startedOffMesh_ = false;
    if (known) {
        ok = PlanOffMesh(mesh, from);
    } else {
        offMesh_.active = false;
        ok = PlanFrom(mesh, from, destination_);
        // path_ carries the flags of the last query in PlanFrom, so a start off the mesh has
        // already been dealt with where possible.
        if (!ok && path_.endOffMesh) {
            NavHit hit;
            // Remembered even if no near point turns up: until the pause ends, further plans for
            // this target then fail without a query.
            offMesh_ = {destination_, Vec3{0.f}, false, true, 0.f};
            offMesh_.hasNearest = offMeshReach > 0.f && mesh.SamplePosition(destination_, offMeshReach, areaMask, hit);
            offMesh_.nearest = hit.position;
            ok = PlanOffMesh(mesh, from);
        }
    }
    // From off the mesh the way starts at the path's first corner, where the mesh begins.
    corner_ = path_.corners.size() > 1 && !startedOffMesh_ ? 1 : 0;
    // Clearing also wipes the off-mesh flags, so they have to be read before this.
    if (!ok) path_.Clear();
    else WidenCorners(mesh);
    return ok;
}

// From where the agent stands or, off the mesh (a fighter stepped onto the road), from the mesh
// point nearest it within the reach.
bool NavMeshAgent::PlanFrom(NavMesh& mesh, const Vec3& from, const Vec3& to) {
    if (mesh.CalculatePath(from, to, areaMask, path_)) return true;
    NavHit hit;
    // Moving the start helps only if the start was the reason for the failure.
    if (!path_.startOffMesh || offMeshReach <= 0.f || !mesh.SamplePosition(from, offMeshReach, areaMask, hit))
        return false;
    startedOffMesh_ = true;
    return mesh.CalculatePath(hit.position, to, areaMask, path_);
}

// To the mesh point nearest the destination: the path ends short of it.
bool NavMeshAgent::PlanOffMesh(NavMesh& mesh, const Vec3& from) {
    if (!offMesh_.hasNearest || !PlanFrom(mesh, from, offMesh_.nearest)) return false;
    // The query may call the path complete, since it reached the substitute point; the real
    // destination is still not reached.
    path_.status = NavPathStatus::Partial;
    return true;
}

void NavMeshAgent::WidenCorners(NavMesh& mesh) {
    // The mesh already keeps its own radius off walls, so only the difference is added: a radius
    // of 0.9 on a mesh built for 0.4 leaves 0.5.
    const float extra = radius - mesh.AgentRadius();
    if (extra <= 0.05f || path_.corners.size() < 3) return;
    for (size_t i = 1; i + 1 < path_.corners.size(); ++i) {
        // Corners are changed in place, so prev is the already widened one and the ray tests the
        // leg as it will be walked.
        const Vec3 prev = path_.corners[i - 1], c = path_.corners[i], next = path_.corners[i + 1];
        Vec3 d1 = c - prev, d2 = next - c;
        d1.y = d2.y = 0.f;
        if (glm::length(d1) < 1e-3f || glm::length(d2) < 1e-3f) continue;
        // Away from the inside of the turn, where the wall's corner is.
        Vec3 out = glm::normalize(d1) - glm::normalize(d2);
        if (glm::length(out) < 1e-3f) continue;  // no turn
        // Going along +x and turning to +z gives out = (1, 0, -1); with 0.5 extra the corner moves
        // by about (0.35, 0, -0.35).
        const Vec3 moved = c + glm::normalize(out) * extra;
        NavHit toMoved, fromMoved;
        // Raycast returns true when blocked. If the first ray gets through, its position is the
        // moved corner on the mesh, from which the second one can start.
        if (mesh.Raycast(prev, moved, areaMask, toMoved) || mesh.Raycast(toMoved.position, next, areaMask, fromMoved))
            continue;  // no room: the walker's corner it is
        path_.corners[i] = toMoved.position;
    }
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    destination_ = target;
    // Kept even if planning fails, so later steps try again.
    hasDestination_ = true;
    return Plan();
}

void NavMeshAgent::ResetPath() {
    // Without this the next due re-plan in Step would bring the path back.
    hasDestination_ = false;
    path_.Clear();
    corner_ = 0;
}

bool NavMeshAgent::CalculatePath(const Vec3& target, NavPath& path) const {
    return NavMesh::Get().CalculatePath(Position(), target, areaMask, path);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    stopped_ = stopped;
    // Stops dead instead of braking; the destination and path stay for resuming.
    if (stopped) velocity_ = Vec3{0.f};
}

void NavMeshAgent::AdvanceCorners() {
    if (!HasPath()) return;
    const Vec3 p = Position();
    const float reach = std::max(0.2f, radius * 0.5f);
    // Several corners can be passed in one call, but the last is never passed, so corner_ stays a
    // valid index.
    while (corner_ + 1 < path_.corners.size()) {
        const Vec3& c = path_.corners[corner_];
        const Vec3& next = path_.corners[corner_ + 1];
        const bool atCorner = glm::length(Flat(p) - Flat(c)) < reach;
        // A body that steers itself may cut a corner: passing it counts once it is on the way on.
        const bool passed = glm::dot(Flat(p) - Flat(c), Flat(next) - Flat(c)) > 0.f &&
                            SegmentDistance(p, c, next) < kStrayDistance * 0.5f;
        if (!atCorner && !passed) break;
        ++corner_;
    }
}

bool NavMeshAgent::Strayed() const {
    // At corner 0 the agent is still on its way to the path's start, so there is no leg to stray
    // from.
    if (!HasPath() || corner_ == 0) return false;
    return SegmentDistance(Position(), path_.corners[corner_ - 1], path_.corners[corner_]) > kStrayDistance;
}

Vec3 NavMeshAgent::SteeringTarget() const {
    if (!HasPath()) return Position();
    return path_.corners[std::min(corner_, path_.corners.size() - 1)];
}

float NavMeshAgent::RemainingDistance() const {
    if (!HasPath()) return 0.f;
    const size_t i = std::min(corner_, path_.corners.size() - 1);
    float d = glm::distance(Position(), path_.corners[i]);
    for (size_t k = i + 1; k < path_.corners.size(); ++k) d += glm::distance(path_.corners[k - 1], path_.corners[k]);
    return d;
}

Vec3 NavMeshAgent::DesiredVelocity() const {
    if (!HasPath() || stopped_) return Vec3{0.f};
    const Vec3 p = Position();
    const bool last = corner_ + 1 >= path_.corners.size();
    const float remaining = RemainingDistance();
    if (last && remaining <= std::max(stoppingDistance, kArrived)) return Vec3{0.f};
    Vec3 dir = SteeringTarget() - p;
    dir.y = 0.f;
    const float len = glm::length(dir);
    // Directly above or below the corner there is no horizontal direction to normalise.
    if (len < 1e-4f) return Vec3{0.f};
    float v = speed;
    // On the last leg the speed is capped at what the acceleration can still brake, sqrt(2 * a *
    // d): with acceleration 8 and 1 m left to the stopping distance, 4 m/s.
    if (autoBraking && last)
        v = std::min(v, std::sqrt(2.f * std::max(acceleration, 0.01f) * std::max(0.f, remaining - stoppingDistance)));
    return dir / len * v;
}

bool NavMeshAgent::SamplePathPosition(uint32_t mask, float maxDistance, NavHit& hit) const {
    hit = NavHit{};
    const Vec3 p = Position();
    if (!HasPath()) {
        NavMesh::Get().SamplePosition(p, 1.f, NavArea::AllAreas, hit);
        // The sample only serves to fill in the area; the reported position stays the agent's own.
        hit.position = p;
        return false;
    }
    Vec3 from = p;
    float travelled = 0.f;
    size_t i = std::min(corner_, path_.corners.size() - 1);
    // areas[i] belongs to the leg starting at corner i, so the leg leading to corner i has the
    // area at i - 1.
    int area = path_.areas.empty() ? NavArea::Walkable : path_.areas[i > 0 ? i - 1 : 0];
    for (; i < path_.corners.size(); ++i) {
        // Tested before the leg is walked, so the hit lies where the excluded area's leg begins,
        // at distance 0 if the agent is already on it.
        if (!(mask & (1u << area))) {
            hit.position = from;
            hit.distance = travelled;
            hit.area = area;
            hit.hit = true;
            return true;
        }
        const Vec3& to = path_.corners[i];
        const float seg = glm::distance(from, to);
        if (travelled + seg >= maxDistance) {
            // With 3 m travelled, a 4 m leg and a limit of 5, the point lies halfway along the
            // leg. The lower bound on seg covers coinciding corners.
            hit.position = from + (to - from) * ((maxDistance - travelled) / std::max(seg, 1e-6f));
            hit.distance = maxDistance;
            hit.area = area;
            return false;
        }
        travelled += seg;
        from = to;
        if (i < path_.areas.size()) area = path_.areas[i];
    }
    hit.position = from;
    hit.distance = travelled;
    hit.area = area;
    return false;
}

bool NavMeshAgent::Warp(const Vec3& p) {
    NavHit hit;
    // With no mesh within 2 m nothing is changed.
    if (!NavMesh::Get().SamplePosition(p, 2.f, areaMask, hit)) return false;
    position_ = hit.position;
    velocity_ = Vec3{0.f};
    // Set together with position_, so a body that moves itself does not show the jump as velocity
    // at the next step.
    transform().SetPosition(position_ + Vec3{0.f, baseOffset, 0.f});
    path_.Clear();
    if (hasDestination_) Plan();
    return true;
}

bool NavMeshAgent::IsOnNavMesh() const {
    NavHit hit;
    return NavMesh::Get().SamplePosition(Position(), 1.f, areaMask, hit);
}

void NavMeshAgent::MeshReplaced() {
    // Planned again at the next step: the new mesh may still be empty now.
    meshVersion_ = 0;
    path_.Clear();
    // The remembered nearest point belongs to the old mesh.
    offMesh_.active = false;
    sinceRepath_ = repathInterval;
}

void NavMeshAgent::Step(float dt) {
    if (!registered_) return;
    NavMesh& mesh = NavMesh::Get();
    sinceRepath_ += dt;
    offMesh_.age += dt;
    if (hasDestination_) {
        const bool soon = sinceRepath_ >= kMeshChangeRepath;
        const bool meshChanged = mesh.Version() != meshVersion_;
        // The regular interval applies on its own; a changed mesh or a strayed body brings the
        // plan forward, but not sooner than 0.25 s after the last one.
        if (sinceRepath_ >= repathInterval || (soon && (meshChanged || Strayed()))) Plan();
    }
    AdvanceCorners();
    if (!updatePosition) {
        // Here position_ is merely the previous step's position, kept to measure the velocity.
        const Vec3 now = Position();
        velocity_ = dt > 0.f ? (now - position_) / dt : Vec3{0.f};
        position_ = now;
        return;
    }
    if (dt <= 0.f) return;
    // The change in velocity is limited per step: acceleration 8 over 0.02 s allows 0.16 m/s.
    velocity_ = math::MoveTowards(velocity_, DesiredVelocity(), acceleration * dt);
    if (glm::dot(velocity_, velocity_) < 1e-10f) {
        velocity_ = Vec3{0.f};
        return;
    }
    // The mesh may shorten or bend the move at its edge; velocity_ keeps the value steered for.
    position_ = mesh.MoveAlongSurface(position_, position_ + velocity_ * dt, areaMask);
    transform().SetPosition(position_ + Vec3{0.f, baseOffset, 0.f});
    const Vec3 flat{velocity_.x, 0.f, velocity_.z};
    // At very low speed the heading is kept, as the direction means little and a zero vector
    // cannot be normalised.
    if (updateRotation && glm::length(flat) > 0.1f)
        transform().SetRotation(
            math::RotateTowards(transform().Rotation(), math::LookRotation(glm::normalize(flat)), angularSpeed * dt));
}

}  // namespace engine
