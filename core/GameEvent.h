#pragma once
// A named happening as a shared data object: raising it runs the response of every listener
// registered with it, last registered first.
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace Game::Events {

class GameEventListener;

class GameEvent {
public:
    explicit GameEvent(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    // Listeners that unregister themselves or others during a response do not disturb the rest:
    // the raise walks a copy and skips listeners that are gone by the time their turn comes.
    void Raise();
    void RegisterListener(GameEventListener* listener);
    void UnregisterListener(GameEventListener* listener);
    bool IsRegistered(const GameEventListener* listener) const;
    size_t ListenerCount() const { return listeners_.size(); }

private:
    std::string name_;
    std::vector<engine::Weak<GameEventListener>> listeners_;
};

}  // namespace Game::Events
