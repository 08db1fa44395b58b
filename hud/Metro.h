#pragma once
// One metro station: where the player comes out, its entry and exit cutscenes, its map mark and
// the clearance box kept free of vehicles.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <functional>

namespace engine {
class Transform;
}

namespace Game::MiniMap {
class MetroMarkForMiniMap;
}

namespace Game::GlobalComponent {

class CutsceneManager;

class Metro : public engine::Behaviour {
public:
    static constexpr float MetroHight = -2.f;

    engine::Weak<engine::GameObject> EnterPoint;
    engine::Weak<CutsceneManager> MainEnterCutsceneManager;
    engine::Weak<CutsceneManager> MainExitCutsceneManager;
    // Taken from the station's children when not set.
    engine::Weak<Game::MiniMap::MetroMarkForMiniMap> MetroMark;
    // The clearance box in the station's own space.
    engine::Vec3 DeathBoxCenter{0.f};
    engine::Vec3 DeathBoxSize{0.f};

    // Each station registers with the metro when it starts.
    void Start() override;
    // The player on foot coming down into the station takes the metro without the button.
    void OnTriggerEnter(engine::Collider& other) override;

    // Becomes the current station and plays the entry cutscene; `entered` runs at its end.
    void EnterInMetro(std::function<void()> entered);
    // The player comes out here: teleported to the enter point, then the exit cutscene.
    void ExitFromMetro();
    // Clears the box of vehicles: pooled ones go back to their pool, others are destroyed.
    void RemoveObstructive();

    Game::MiniMap::MetroMarkForMiniMap* Mark();
};

}  // namespace Game::GlobalComponent
