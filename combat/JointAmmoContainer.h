#pragma once
// The reserve of one ammunition type, shared by every weapon of that type. Its count is stored as
// the bought count of its ammunition item in the shop.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Game::Items {
class GameItemAmmo;
}

namespace Game::Weapons {

class JointAmmoContainer : public engine::Behaviour {
public:
    engine::Weak<Game::Items::GameItemAmmo> GameItemAmmo;
    int ammoCount = 0;

    virtual int GetAmmoCount() const { return ammoCount; }
    int AmmoCount() const { return GetAmmoCount(); }
    void SetAmmoCount(int count) { ammoCount = count; }
    // Stores the count as the item's bought count.
    void SaveAmmo();
    // Reads the count back from the item's bought count and refreshes the player's ammunition text.
    void UpdateAmmo();
};

}  // namespace Game::Weapons
