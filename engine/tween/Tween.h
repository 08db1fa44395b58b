#pragma once
// A tween moves, turns or scales an object (or a UI rectangle) from its value at the start to a
// target over a duration, after a delay, along an ease curve, optionally looping or ping-ponging.
// Tweens run in game time (they hold while the time scale is 0) or in real time. A tween ends
// when it completes, is killed, or its target is destroyed.
//
//   Tween::Move(*go, {0, 5, 0}, 1.f).SetEase(Ease::OutQuad).SetDelay(0.5f).OnComplete([] { ... });
#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class GameObject;
class RectTransform;
class TweenSystem;

enum class LoopType { None, Loop, PingPong };
enum class TweenTime { Game, Real };

class Tween {
public:
    using Id = uint64_t;
    enum class Property { Position, LocalPosition, Rotation, LocalRotation, Scale, AnchoredPosition };

    // World position; a rigid body on the object moves kinematically while the tween runs.
    static Tween& Move(GameObject& go, const Vec3& to, float duration);
    static Tween& MoveLocal(GameObject& go, const Vec3& to, float duration);
    // Euler angles in degrees, interpolated per component (so 0 to 360 is a full turn).
    static Tween& Rotate(GameObject& go, const Vec3& toEuler, float duration);
    static Tween& RotateLocal(GameObject& go, const Vec3& toEuler, float duration);
    // Local scale.
    static Tween& Scale(GameObject& go, const Vec3& to, float duration);
    // A UI rectangle's anchored position (x, y).
    static Tween& MoveAnchored(RectTransform& rt, const Vec2& to, float duration);

    // Stops tweens without completing them (no on-finish callback).
    static void Kill(Id id);
    static void KillAll(const GameObject& go);
    static bool IsTweening(const GameObject& go);
    static bool IsActive(Id id);

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // count: plays in all (-1: forever). A ping-pong play goes one way, the next one back.
    Tween& SetLoops(int count, LoopType type);
    Tween& SetTime(TweenTime time);
    // Starts from this value instead of the current one.
    Tween& From(const Vec3& value);
    Tween& OnStart(std::function<void()> fn);
    // Runs once, when the last play completes.
    Tween& OnComplete(std::function<void()> fn);

    Id GetId() const { return id_; }
    Property GetProperty() const { return property_; }
    float Duration() const { return duration_; }
    bool Started() const { return started_; }
    bool Finished() const { return finished_; }

private:
    friend class TweenSystem;
    Tween(Property p, GameObject& go, RectTransform* rt, const Vec3& to, float duration);
    static Tween& Add(Tween* t);
    // Advances by dt seconds of its clock; returns false once it is over.
    bool Advance(float dt);
    void HoldBody();
    void Begin();
    void End();
    bool TargetAlive() const;
    Vec3 Final() const;
    Vec3 Read() const;
    void Write(const Vec3& v);

    Id id_ = 0;
    Property property_;
    Weak<GameObject> target_;
    Weak<RectTransform> rect_;
    Vec3 from_{0.f}, to_;
    bool hasFrom_ = false;
    float duration_;
    float delay_ = 0.f;
    double elapsed_ = 0;  // since the end of the delay
    double waited_ = 0;
    Ease ease_ = Ease::Linear;
    LoopType loopType_ = LoopType::None;
    int loops_ = 1;
    TweenTime time_ = TweenTime::Game;
    std::function<void()> onStart_, onComplete_;
    bool started_ = false;
    bool finished_ = false;
    bool killed_ = false;
    bool madeKinematic_ = false;
};

}  // namespace engine
