/*
 * Holds weak references to listeners and calls them from a copy of the list taken when Raise
 * begins.
 */
#include "core/GameEvent.h"

#include "core/GameEventListener.h"

#include <algorithm>

namespace Game::Events {

void GameEvent::Raise() {
    const std::vector<engine::Weak<GameEventListener>> snapshot = listeners_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        GameEventListener* l = it->Get();
        // Checks the live list, so a listener unregistered earlier in this raise is skipped; one
        // added meanwhile waits for the next raise.
        if (l && IsRegistered(l)) l->OnEventRaised();
    }
}

void GameEvent::RegisterListener(GameEventListener* listener) {
    // A repeated registration is ignored, so a listener responds once per raise.
    if (!listener || IsRegistered(listener)) return;
    listeners_.emplace_back(listener);
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
    // Destroyed listeners are dropped on the way.
    std::erase_if(listeners_,
                  [listener](const engine::Weak<GameEventListener>& w) { return !w || w.Get() == listener; });
}

bool GameEvent::IsRegistered(const GameEventListener* listener) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [listener](const engine::Weak<GameEventListener>& w) { return w.Get() == listener; });
}

}  // namespace Game::Events
