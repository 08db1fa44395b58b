#pragma once
// The scene's holder of the player's reserve ammunition: one container per ammunition item.
#include "combat/AmmoTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace Game::Items {
class GameItemAmmo;
}
namespace Game::Weapons {
class JointAmmoContainer;
}

class AmmoManager : public engine::Behaviour {
public:
    // The cached manager, else the first found in the scene.
    static AmmoManager* Instance();

    // The first container of that type, or none.
    Game::Weapons::JointAmmoContainer* GetContainer(Game::Weapons::AmmoTypes ammoType);
    // A container for the item's type, unless the type has one: its stored count when the item
    // has one, else one stack.
    void CreateContainer(Game::Items::GameItemAmmo* gameItemAmmo);
    // One stack more in the container of the item's id; without one, CreateContainer.
    void AddContainer(Game::Items::GameItemAmmo* gameItemAmmo);
    // One more stack of the type's reserve, stored at once so that ammunition paid for is never
    // lost to a killed app; refreshes the player's ammunition text. Nothing for None.
    void AddAmmo(Game::Weapons::AmmoTypes ammoType);
    // The container of that type reads its stored count again.
    void UpdateAmmo(Game::Weapons::AmmoTypes ammoType);

private:
    // Takes the containers placed under the manager, once.
    void Init();
    static void RefreshAmmoText(Game::Weapons::AmmoTypes ammoType);

    std::vector<engine::Weak<Game::Weapons::JointAmmoContainer>> ammoContainers_;
    bool inited_ = false;
};
