/*
 * Moves the object a step every frame, slowing down as it nears a target, or at constant speed
 * along its forward direction when there is none.
 */
#include "combat/PowerGuidedMove.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Game::Weapons {

void PowerGuidedMove::Update() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    if (engine::GameObject* t = target.Get()) {
        const engine::Vec3 goal = t->transform().Position() + Offset;
        const engine::Vec3 from = transform().Position();
        // With speed 2 and a frame of 0.02 it covers 4% of the remaining way; the upper bound of 1
        // keeps a long frame from overshooting.
        transform().SetPosition(from + (goal - from) * std::clamp(dt * speed, 0.f, 1.f));
    } else {
        transform().SetPosition(transform().Position() + transform().Forward() * (dt * speed * 5.f));
    }
}

}  // namespace Game::Weapons
