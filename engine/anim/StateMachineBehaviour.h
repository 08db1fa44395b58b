#pragma once
// Code attached to a state of a controller. Each animator gets its own instances (made from the
// state's factories when the controller is bound), so members may hold per-character data.
// Notifications are delivered once per frame after the layers' transitions: enter when the state
// starts playing (as the target of a transition or directly), update every frame while it plays
// (also while fading in or out), exit when it stops.
#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {}
};

}  // namespace engine
