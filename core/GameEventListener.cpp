/*
 * Registers with Event on enable, unregisters on disable, and runs the non-empty callbacks of
 * Response in list order.
 */
#include "core/GameEventListener.h"

#include "core/GameEvent.h"

namespace Game::Events {

void GameEventListener::OnEnable() {
    if (Event) Event->RegisterListener(this);
}

void GameEventListener::OnDisable() {
    if (Event) Event->UnregisterListener(this);
}

void GameEventListener::OnEventRaised() {
    for (const auto& r : Response)
        if (r) r();
}

}  // namespace Game::Events
