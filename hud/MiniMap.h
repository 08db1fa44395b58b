#pragma once
// The scene's map: it follows a target (the player, or the vehicle being driven) and holds the
// player's waypoint. Instance: the registered map, else the first found in the scene.
#include "engine/scene/Object.h"
#include "missions/SceneRegistered.h"

namespace Game::MiniMap {

class MiniMap : public Game::GlobalComponent::SceneRegistered<MiniMap> {
public:
    engine::Weak<engine::GameObject> Target;
    // The player's waypoint on the map, or none.
    engine::Weak<engine::GameObject> UserMark;

    // The first target is the player, once the player is registered.
    void Start() override;
    void SetTarget(engine::GameObject* target) { Target = target; }
    void ResetTarget() { Target = firstTarget_; }

private:
    engine::Weak<engine::GameObject> firstTarget_;
};

}  // namespace Game::MiniMap
