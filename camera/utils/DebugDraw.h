#pragma once
// A development aid: up to 20 coloured spheres shown for a number of frames each.
#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <array>
#include <cstdint>

namespace Game::Character::Utils {

class DebugDraw : public engine::Behaviour {
public:
    static constexpr int kSlots = 20;
    static constexpr const char* kObjectName = "DebugDraw";
    // Each frame the spheres are shown or hidden by it.
    static inline bool Enabled = true;

    struct DbgObject {
        engine::Weak<engine::GameObject> sphere;
        int32_t timer = 0;  // frames left
    };

    // The registered drawer; made under the camera root as "DebugDraw" when there is none.
    static DebugDraw* Instance();

    // Shows a sphere for `time` frames: an idle sphere is reused, else a new one is made, else
    // the one with the fewest frames left is taken.
    void Sphere(const engine::Vec3& position, float scale, const engine::Color& color, int32_t time);

    const std::array<DbgObject, kSlots>& Slots() const { return slots_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::GameObject* spheresRoot_ = nullptr;
    std::array<DbgObject, kSlots> slots_{};
};

}  // namespace Game::Character::Utils
