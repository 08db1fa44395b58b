#pragma once
// One metro station: where the player comes out, and the clearance box kept free of vehicles.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}

namespace Game::GlobalComponent {

class Metro : public engine::Behaviour {
public:
    static constexpr float MetroHight = -2.f;

    engine::Weak<engine::GameObject> EnterPoint;
    // The clearance box in the station's own space.
    engine::Vec3 DeathBoxCenter{0.f};
    engine::Vec3 DeathBoxSize{0.f};

    // Each station registers with the metro when it starts.
    void Start() override;
    // Clears the box of vehicles: pooled ones go back to their pool, others are destroyed.
    void RemoveObstructive();
};

}  // namespace Game::GlobalComponent
