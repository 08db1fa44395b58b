#pragma once
// Two short forward rays on the body, one near the head and one near the waist: a wall is in
// front when both hit, and its top edge is reached when only the lower one does.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace engine {
class Transform;
}

namespace Game::Character::CharacterController {

class ClimbingSensors : public engine::Behaviour {
public:
    struct Result {
        bool wall = false;
        bool onTop = false;
    };

    float RaycastLength = 1.f;
    bool DrawDebug = false;
    engine::Weak<engine::GameObject> TopPoint, BottomPoint, playerTransform;
    uint32_t HookLayerMask = 0;
    int maxNoWallTick = 10;
    float disableTime = 1.f;

    Result CheckWall();
    // The rule on given ray results at time `now`; the check itself feeds it the two rays.
    Result Evaluate(bool topHit, bool bottomHit, double now);
    void DisableSensorsForJumpOffTheWall();
    void EnableSensors() { disabled = false; }
    bool Disabled() const { return disabled; }

private:
    bool prevHasWall = false;
    int timer = 0;
    bool disabled = false;
    double lastCheckTime = 0;
};

}  // namespace Game::Character::CharacterController
