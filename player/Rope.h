#pragma once
// The hero's rope line: a spiral from the hand that expands over its length, straightens and
// then stays taut to its end (a fixed point or a point on a moving object), or, after a miss,
// vanishes. Drawn by the line renderer on the same object, whose material's "_Progress" reveals
// the rope from the hand outwards.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace RopeNamespace {

enum class State { disabled = 0, increasing = 1, straightening = 2, decreasing = 3, dragDecreasing = 4, fail = 5 };

// A point in cylindrical coordinates about the rope's forward axis.
struct CPoint {
    float r = 0, phi = 0, z = 0;
    float x() const;
    float y() const;
    engine::Vec3 ToVector3() const { return {x(), y(), z}; }
    CPoint decreaseR(float t) const { return {r * (1.f - t), phi, z}; }
};

// The spiral's points along +z, up to maxL long, its radius shrinking to nothing at the end.
class RopePointsMaker {
public:
    RopePointsMaker(float phiSpeed, float maxR, float maxL, float dz)
        : phiSpeed(phiSpeed), maxR(maxR), maxL(maxL), dz(dz) {}

    std::vector<engine::Vec3> CreateCurve(float distance);
    // Every point with its radius scaled by (1 - t).
    std::vector<engine::Vec3> straighteningPoints(float t) const;

    float distance = 0;
    float phiSpeed, maxR, maxL, dz;
    float curR = 0, curPhi = 0, curZ = 0;
    std::vector<CPoint> list;
    std::vector<engine::Vec3> points;
};

class Rope : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> HookPlaceholder;  // the hand the rope starts from
    State state = State::disabled;
    float StartDelay = 0;
    float increasingTime = 0.5f;
    float straighteningTime = 0.5f;
    float dragDecreasingTime = 0.1f;

    void Awake() override;
    void Update() override;

    void ShootTarget(const engine::Vec3& target, float increasingTime, float straighteningTime);
    void ShootMovingTarget(engine::GameObject* target, const engine::Vec3& offset, float increasingTime,
                           float straighteningTime);
    void ShootFail(const engine::Vec3& direction, float distance, float increasingTime, float straighteningTime);
    void Disable();
    void Decrease();
    bool RopeEnabled() const;
    void SetRopeExpandProgress(float p);

    bool FailShoot() const { return failShoot; }
    engine::LineRenderer* Line() const { return lr; }
    // Where the rope's end is now: on the moving object, or the fixed point.
    engine::Vec3 TargetPoint() const;

private:
    void Shoot(float distance, float it, float st);
    void FollowHook();
    void ShowLine(bool show);

    double startTime = 0;
    bool failShoot = false;
    engine::Vec3 staticTarget{0.f};
    engine::Weak<engine::GameObject> movingTarget;
    engine::Vec3 offset{0.f};
    engine::LineRenderer* lr = nullptr;
    RopePointsMaker maker{0.6283185f, 0.1f, 20.f, 0.1f};
    float t = 0;
};

}  // namespace RopeNamespace
