/*
 * Remembers the pool's prefab in Init so that DeInit can copy its animator's pose onto this
 * instance. Without a pool, a template or either animator, the pose stays as it is.
 */
#include "vehicles/CarSpecific.h"

#include "core/PoolManager.h"
#include "core/Utils.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"

namespace Game::Vehicle {

void CarSpecific::Init() {
    if (PoolManager* pool = PoolManager::FindInstance()) template_ = pool->PrefabOf(&gameObject());
}

void CarSpecific::DeInit() {
    engine::GameObject* templ = template_.Get();
    engine::Animator* mine = CarAnimator.Get();
    auto* theirs = templ ? templ->GetComponent<CarSpecific>() : nullptr;
    if (!mine || !theirs || !theirs->CarAnimator) return;
    Utils::CopyTransforms(theirs->CarAnimator->transform(), mine->transform());
}

}  // namespace Game::Vehicle
