#pragma once
// A platform module plugged into the frame loop (physics, animation, rendering, audio, ...).
namespace engine {

class Scene;

class System {
public:
    virtual ~System() = default;
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
    // After the behaviours' FixedUpdate: simulate one step of `dt` and deliver notifications.
    virtual void OnFixedStep(double dt) {}
    // Once per frame, after Update and the frame routines.
    virtual void OnUpdate(double dt) {}
    // After Update: animation, root motion and IK.
    virtual void OnAnimate(double dt) {}
    // After LateUpdate: draw the frame.
    virtual void OnRender() {}
    // After drawing and end-of-frame routines, before destruction.
    virtual void OnFrameEnd() {}
    // A scene is about to lose its objects.
    virtual void OnSceneUnloading(Scene& scene) {}
};

}  // namespace engine
