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
    // A container of one stack for the item's type, unless the type has one.
    void CreateContainer(Game::Items::GameItemAmmo* gameItemAmmo);
    // One more stack of the type's reserve; nothing for None or a type without a container.
    void AddAmmo(Game::Weapons::AmmoTypes ammoType);

private:
    // Takes the containers placed under the manager, once.
    void Init();

    std::vector<engine::Weak<Game::Weapons::JointAmmoContainer>> ammoContainers_;
    bool inited_ = false;
};
