#pragma once
// Runs its response whenever its event is raised, while it is enabled.
#include "engine/scene/Behaviour.h"

#include <functional>
#include <memory>
#include <vector>

namespace Game::Events {

class GameEvent;

class GameEventListener : public engine::Behaviour {
public:
    std::shared_ptr<GameEvent> Event;
    std::vector<std::function<void()>> Response;

    void OnEnable() override;
    void OnDisable() override;
    void OnEventRaised();
};

}  // namespace Game::Events
