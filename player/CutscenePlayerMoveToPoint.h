#pragma once
// A cutscene piece that walks the player by navigation to a point (into a metro station, say)
// while the player's own controls are off: once the player is out of any vehicle, the body's
// navigation agent plans the way and each frame the locomotion controller gets the smoothed
// direction to the agent's next corner.
#include "camera/input/InputFilter.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "hud/Cutscene.h"
#include "hud/CutsceneManager.h"
#include "player/AttackState.h"

namespace engine {
class GameObject;
class NavMeshAgent;
}  // namespace engine

namespace Game::Character {

class Player;

class CutscenePlayerMoveToPoint : public Game::GlobalComponent::Cutscene {
public:
    float MoveSpeed = 1.f;
    engine::Weak<engine::GameObject> EndPosition;
    float DistanceToPoint = 0.5f;

    void StartScene() override;
    void EndScene(bool isCheck) override;
    void Update() override;

    bool Walking() const { return walking; }

private:
    engine::Routine Walk();
    bool Arrived() const;

    engine::Weak<Player> player;
    engine::Weak<engine::NavMeshAgent> agent;
    InputFilter velocityFilter{10, 1.f};
    AttackState attackState;
    engine::RoutineId routine{};
    bool walking = false;
};

}  // namespace Game::Character
