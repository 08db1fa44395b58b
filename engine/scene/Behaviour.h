#pragma once
// A component with an enabled flag, the per-frame and per-step hooks, routines and named
// delayed calls.
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <string>

namespace engine {

class Behaviour : public Component {
public:
    // Final so the activation walk reads the flag without a virtual call.
    bool Enabled() const final { return enabled_; }
    // Enabling or disabling runs OnEnable / OnDisable at once when the object is active.
    void SetEnabled(bool enabled);

    // Starts a routine on this behaviour; it runs at once until its first wait. Refused (logged)
    // when the object is inactive.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRunning(RoutineId id) const;

    // Named delayed calls in game time. They go on through deactivation and disabling and end
    // only with the behaviour's destruction or a cancel. A repeat period > 0 repeats the call.
    void Invoke(const std::string& name, double delaySeconds, std::function<void()> fn, double repeatSeconds = 0);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

protected:
    Behaviour();

private:
    friend class GameObject;
    friend class World;
    bool enabled_ = true;
    int routineCount_ = 0;  // live routines, so stopping none costs nothing
};

}  // namespace engine
