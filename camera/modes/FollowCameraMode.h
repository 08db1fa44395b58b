#pragma once
// What the chase cameras (on foot, in a vehicle, in flight) share: yaw and pitch in radians, a
// filtered follow point with a dead-zone ellipse or a spring, the camera collision step that pulls
// the look point toward the head and the camera in front of walls, and the offset from the follow
// point to the orbited point in the camera's flattened axes.
#include "camera/input/InputFilter.h"
#include "camera/modes/CameraMode.h"

#include <optional>

namespace Game::Character::Modes {

class FollowCameraMode : public CameraMode {
public:
    // On activation the follow point starts at the target's current position.
    bool LerpFromLastPos = true;
    // Developer aid: the dead-zone ring above the follow point.
    bool dbgRing = false;

    float Yaw() const { return rotX; }
    float Pitch() const { return rotY; }
    const engine::Vec3& TargetPos() const { return targetPos; }
    float LookPointFraction() const { return currCollisionTargetDist; }
    float CollisionDistance() const { return collisionDistance; }

    // The first object tagged "Player" (a set-up lookup, never per frame).
    static engine::GameObject* FindPlayerObject();

protected:
    // The target's position, else the look point.
    engine::Vec3 TargetPosition() const;
    void ResetFilter(const engine::Vec3& at);
    const engine::Vec3& FilterValue() const { return targetFilter->GetValue(); }
    // The collision step of one physics step for a wanted distance: the look-point fraction and
    // the allowed distance, the per-step approach of the distance and the smoothed fraction.
    void CollisionStep(const engine::Vec3& offset, float wantedDistance, float dt);
    // The follow point toward `goal`: inside the dead-zone ellipse (x across the view, y along
    // it) it stays, outside it moves only as far as the ellipse's edge; without a dead zone it
    // springs toward the goal with smooth time `spring`.
    void FollowStep(const engine::Vec3& goal, const engine::Vec2& deadZone, float spring, float dt);
    // s * side + up * off.y + f * off.z with the camera's flattened right s and forward f.
    engine::Vec3 OffsetOf(float side, const engine::Vec3& off) const;
    engine::Vec3 TableOffset() const;
    // base + (head - base) * clamp01(1 - fraction).
    engine::Vec3 LookPoint(const engine::Vec3& base) const;
    // Yaw and pitch clamped by the table's "RotationYMin" / "RotationYMax" (degrees, down positive).
    void ClampPitch();
    void PlaceCamera(const engine::Vec3& forward);

    bool rotationInput = false;
    float rotationInputTimeout = 0;
    float rotX = 0;
    float rotY = 0;
    float collisionDistance = 0;
    float currCollisionTargetDist = 0;
    float collisionTargetDist = 0;
    float collisionTargetVelocity = 0;
    engine::Vec3 targetPos{0.f};
    engine::Vec3 lastTargetPos{0.f};
    engine::Vec3 springVelocity{0.f};
    float activateTimeout = 0;
    float resetTimeout = 0;
    std::optional<PositionFilter> targetFilter;
};

}  // namespace Game::Character::Modes
