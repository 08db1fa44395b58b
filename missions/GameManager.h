#pragma once
// Game-wide switches read by many parts of the game.
#include "engine/scene/Behaviour.h"
#include "hud/ControlsType.h"

#include <vector>

namespace Game::Managers {

class GameManager : public engine::Behaviour {
public:
    // Switches on the optional developer lines (the pool dump, the level-up line); nothing in the
    // game sets it.
    static inline bool ShowDebugs = false;

    // The registered manager; when none, the first one found in the scene becomes it.
    static GameManager* Instance();

    bool IsTransformersGame = false;
    std::vector<Game::GlobalComponent::ControlsType> TransformationTypes;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Game::Managers
