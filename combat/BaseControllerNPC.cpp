/*
 * Records the controlled body on Init and forgets it on DeInit, with IsInited following along.
 */
#include "combat/BaseControllerNPC.h"

#include "combat/BaseNPC.h"

namespace Game::Enemy {

void BaseControllerNPC::Init(BaseNPC* controlledNPC) {
    CurrentControlledNpc = controlledNPC;
    IsInited = true;
}

void BaseControllerNPC::DeInit() {
    CurrentControlledNpc.Reset();
    IsInited = false;
}

}  // namespace Game::Enemy
