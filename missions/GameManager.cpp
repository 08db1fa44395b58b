/*
 * Keeps one weak reference to the manager, filled by Awake or by the first lookup, whichever comes
 * earlier.
 */
#include "missions/GameManager.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace Game::Managers {

namespace {
engine::Weak<GameManager>& Registered() {
    static engine::Weak<GameManager> instance;
    return instance;
}
}  // namespace

GameManager* GameManager::Instance() {
    if (!Registered()) Registered() = engine::World::Get().FindObjectOfType<GameManager>(true);
    return Registered().Get();
}

void GameManager::Awake() {
    if (!Registered()) Registered() = this;
}

// Only the registered manager clears the reference, so destroying a duplicate leaves it intact.
void GameManager::OnDestroy() {
    if (Registered().Get() == this) Registered().Reset();
}

}  // namespace Game::Managers
