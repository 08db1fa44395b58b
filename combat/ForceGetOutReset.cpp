/*
 * Clears the animator flag once playback passes ResetTime; entering the state re-arms the latch,
 * so the next pull-out gets its own reset.
 */
#include "combat/ForceGetOutReset.h"

#include "engine/anim/Animator.h"

namespace Game::Enemy {

void ForceGetOutReset::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) { reseted = false; }

void ForceGetOutReset::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int) {
    if (reseted || state.normalizedTime <= ResetTime) return;
    animator.SetBool("ForceGet", false);
    reseted = true;
}

}  // namespace Game::Enemy
