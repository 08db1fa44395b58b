/*
 * Draws a short-lived bullet streak: Emit places the object, sets the line and its hide time, and
 * Update clears the line once that time has passed.
 */
#include "combat/TraceSFX.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Game::Weapons {

void TraceSFX::Awake() {
    Slot() = this;
    line_ = gameObject().GetComponentInChildren<engine::LineRenderer>(true);
}

void TraceSFX::Update() {
    engine::LineRenderer* line = line_.Get();
    if (line && line->positionCount() > 0 && engine::Time::Now() >= hideAt_) line->SetPositionCount(0);
}

void TraceSFX::Emit(const engine::Vec3& position, const engine::Vec3& direction, float length) {
    // A zero direction has no unit vector: normalizing it would put NaN into the rotation and the
    // line's end.
    if (glm::length(direction) < 1e-6f) return;
    const engine::Vec3 dir = glm::normalize(direction);
    transform().SetPosition(position);
    transform().SetForward(dir);
    if (engine::LineRenderer* line = line_.Get()) {
        // With MaxLength at 120, a length of 300 draws 120, and a negative one gives a streak of
        // zero length.
        line->SetPositions({position, position + dir * std::clamp(length, 0.f, MaxLength)});
        hideAt_ = engine::Time::Now() + StreakTime;
    }
    for (auto* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) system->Play();
}

}  // namespace Game::Weapons
