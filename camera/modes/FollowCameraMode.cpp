/*
 * Holds the shared steps of a chase camera, each working on protected state that a derived mode's
 * updates drive. In a physics step CollisionStep sets the allowed distance and the look-point
 * fraction, and FollowStep moves targetPos; later in the frame LookPoint, ClampPitch and
 * PlaceCamera turn that state into a pose. ResetFilter has to run before the filter value is read.
 * Without a rendering camera, the collision and placing steps do nothing.
 */
#include "camera/modes/FollowCameraMode.h"

#include "camera/collision/CameraCollision.h"
#include "camera/configs/Config.h"
#include "camera/utils/Math.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Game::Character::Modes {

using Utils::Math;

engine::GameObject* FollowCameraMode::FindPlayerObject() { return engine::GameObject::FindWithTag("Player"); }

engine::Vec3 FollowCameraMode::TargetPosition() const {
    if (engine::GameObject* t = Target.Get()) return t->transform().Position();
    return cameraTarget;
}

void FollowCameraMode::ResetFilter(const engine::Vec3& at) {
    targetFilter.emplace(10, 1.f);
    targetFilter->Reset(at);
}

void FollowCameraMode::CollisionStep(const engine::Vec3& offset, float wantedDistance, float dt) {
    engine::Camera* cam = ViewCamera.Get();
    CameraCollision* col = collision.Get();
    if (!cam) return;
    const engine::Vec3 base = targetPos + offset;
    if (col) {
        const auto result = col->ProcessCollision(base, GetTargetHeadPos(), cam->transform().Forward(), wantedDistance);
        collisionTargetDist = result.fraction;
        collisionDistance = result.distance;
    } else {
        collisionTargetDist = 1;
        collisionDistance = wantedDistance;
    }
    // A table may ask for no distance at all; the fraction then keeps what the collision gave.
    if (wantedDistance > 0) collisionTargetDist = std::min(collisionTargetDist, collisionDistance / wantedDistance);
    if (col) {
        // These speeds are fractions per call and not scaled by dt: a distance of 4 with 2 allowed
        // and a speed of 0.5 becomes 3, then 2.5. Pulling in and easing back out have separate
        // speeds.
        const float k = targetDistance > collisionDistance ? col->GetClipSpeed() : col->GetReturnSpeed();
        targetDistance += (collisionDistance - targetDistance) * k;
        const float smooth =
            currCollisionTargetDist > collisionTargetDist ? col->GetTargetClipSpeed() : col->GetReturnTargetSpeed();
        currCollisionTargetDist = engine::math::SmoothDamp(currCollisionTargetDist, collisionTargetDist,
                                                           collisionTargetVelocity, smooth, dt);
    } else {
        targetDistance = collisionDistance;
        currCollisionTargetDist = collisionTargetDist;
    }
}

void FollowCameraMode::FollowStep(const engine::Vec3& goal, const engine::Vec2& deadZone, float spring, float dt) {
    if (deadZone.x != 0 || deadZone.y != 0) {
        const engine::Vec3 d = goal - targetPos;
        const float dist = engine::math::Magnitude(d);
        // This also catches a distance of zero before the division below, as long as neither
        // radius is negative.
        if (dist <= deadZone.x && dist <= deadZone.y) return;
        const engine::Vec3 u = d / dist;
        engine::Vec3 local = u;
        if (engine::Camera* cam = ViewCamera.Get()) local = cam->transform().InverseTransformDirection(u);
        const float a = std::atan2(local.x, local.z);
        // The distance to the ellipse's edge in the goal's direction: with a dead zone of (2, 1)
        // and a goal 3 straight ahead, a is 0, r is 1, and the point is damped toward a spot 2
        // further on.
        const float r = engine::math::Magnitude(engine::Vec3{std::sin(a) * deadZone.x, 0.f, std::cos(a) * deadZone.y});
        if (dist > r)
            targetPos = engine::math::SmoothDamp(targetPos, targetPos + u * (dist - r), springVelocity, spring, dt);
        return;
    }
    targetPos = engine::math::SmoothDamp(targetPos, goal, springVelocity, spring, dt);
}

engine::Vec3 FollowCameraMode::OffsetOf(float side, const engine::Vec3& off) const {
    engine::Camera* cam = ViewCamera.Get();
    if (!cam) return engine::Vec3{side, off.y, off.z};
    const engine::Vec3 f = Math::VectorXZ(cam->transform().Forward());
    const engine::Vec3 s = Math::VectorXZ(cam->transform().Right());
    return s * side + engine::vec3::Up * off.y + f * off.z;
}

engine::Vec3 FollowCameraMode::TableOffset() const {
    return config && config->IsVector3("TargetOffset") ? config->GetVector3("TargetOffset") : engine::Vec3{0.f};
}

// A fraction of 1 leaves the base point alone; 0.25 moves it three quarters of the way to the
// head.
engine::Vec3 FollowCameraMode::LookPoint(const engine::Vec3& base) const {
    const engine::Vec3 head = GetTargetHeadPos();
    return base + (head - base) * engine::math::Clamp01(1 - currCollisionTargetDist);
}

// rotY is in radians with up positive, the table in degrees with down positive, hence the two sign
// changes. With a RotationYMax of 60, a rotY of -1.2 reads as about 68.8, is cut to 60 and stored
// as about -1.047.
void FollowCameraMode::ClampPitch() {
    if (!config) return;
    float p = -rotY * engine::math::Rad2Deg;
    const float maxDown = config->GetFloat("RotationYMax");
    const float maxUp = config->GetFloat("RotationYMin");
    if (p > maxDown || p < maxUp) {
        p = std::clamp(p, std::min(maxUp, maxDown), std::max(maxUp, maxDown));
        rotY = -p * engine::math::Deg2Rad;
    }
}

void FollowCameraMode::PlaceCamera(const engine::Vec3& forward) {
    engine::Camera* cam = ViewCamera.Get();
    if (!cam) return;
    cam->transform().SetPositionAndRotation(cameraTarget - forward * targetDistance,
                                            engine::math::LookRotation(forward));
}

}  // namespace Game::Character::Modes
