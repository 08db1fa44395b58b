#include "player/OnLevelUpEffectEnabler.h"

#include "engine/scene/GameObject.h"
#include "player/LevelManager.h"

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
    if (auto* go = Effect.Get()) go->SetActive(true);
}

}  // namespace Game::Character::Stats
