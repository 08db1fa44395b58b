#pragma once
// How often a person's driver hands its locomotion a movement record. Near the camera every
// frame; beyond the animators' low-rate distance as often as the body's animator evaluates there
// (it reads the record's parameters only then), over the time gathered since, so turning, easing
// and the pull to the ground keep their pace. The driver asks for a record at once when what it
// wants changes (a start, a stop, a new point) and while the body is off the ground.
#include "engine/math/Types.h"

namespace engine {
class Animator;
}

namespace Game::Enemy {

class LocomotionRate {
public:
    // The next frame hands a record over.
    void Reset() {
        fresh_ = true;
        frames_ = 0;
        gathered_ = 0;
    }
    // Counts this frame; true when a record is due now (always with `now`).
    bool Due(const engine::Animator* animator, const engine::Vec3& position, bool now);
    // The time the record due stands for: 0 when it covers this frame only (the frame's own step).
    float StepTime() const { return step_; }
    // Frames between records for a body with this animator at this place.
    static int Interval(const engine::Animator* animator, const engine::Vec3& position);

private:
    bool fresh_ = true;
    int frames_ = 0;
    // Worked out at each record: the body is far, and moves little, until the next.
    int interval_ = 1;
    double gathered_ = 0;
    float step_ = 0.f;
};

}  // namespace Game::Enemy
