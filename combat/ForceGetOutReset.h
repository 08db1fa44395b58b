#pragma once
// On the state of a character pulled out of a vehicle: once the state has played 0.9 of its
// length the animator's "ForceGet" is cleared, so the character may move again; once per entry.
#include "engine/anim/StateMachineBehaviour.h"

namespace Game::Enemy {

class ForceGetOutReset : public engine::StateMachineBehaviour {
public:
    static constexpr float ResetTime = 0.9f;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    bool reseted = false;
};

}  // namespace Game::Enemy
