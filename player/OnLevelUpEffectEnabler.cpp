#include "player/OnLevelUpEffectEnabler.h"

#include "engine/scene/GameObject.h"
#include "player/LevelManager.h"
#include "player/PlayerInteractionsManager.h"

namespace Game::Character::Stats {

void OnLevelUpEffectEnabler::Awake() {
    if (auto* go = Effect.Get()) go->SetActive(false);
    // The level manager is created before any level-up effect.
    subscription = LevelManager::Instance()->OnLevelUpAction.Add([this] { Activate(); });
}

void OnLevelUpEffectEnabler::OnDestroy() {
    if (auto* levels = LevelManager::TryInstance()) levels->OnLevelUpAction.Remove(subscription);
}

void OnLevelUpEffectEnabler::Activate() {
    // Not over the car's roof: the effect waits for the next level-up on foot.
    if (auto* access = PlayerInteractionsManager::Instance(); access && access->inVehicle()) return;
    if (auto* go = Effect.Get()) go->SetActive(true);
}

}  // namespace Game::Character::Stats
