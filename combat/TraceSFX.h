#pragma once
// The scene's one bullet trace: a streak from the muzzle along the shot, with the particle
// systems under it played at the muzzle.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class LineRenderer;
}

namespace Game::Weapons {

class TraceSFX : public engine::Behaviour {
public:
    // Seconds a streak stays visible.
    float StreakTime = 0.06f;
    // Longest streak drawn.
    float MaxLength = 120.f;

    static TraceSFX* Instance() { return Slot().Get(); }
    void Awake() override;
    void Update() override;
    void Emit(const engine::Vec3& position, const engine::Vec3& direction, float length = 60.f);

private:
    static engine::Weak<TraceSFX>& Slot() {
        static engine::Weak<TraceSFX> slot;
        return slot;
    }
    engine::Weak<engine::LineRenderer> line_;
    double hideAt_ = 0;
};

}  // namespace Game::Weapons
