#pragma once
// The store profile on the player body: the equipped set and its storage.
#include "engine/scene/Behaviour.h"

#include <string>

namespace Game::Shop {

class PlayerStoreProfile : public engine::Behaviour {
public:
    static constexpr const char* loadoutSavingKey = "Loadout";

    // Registered when created, else found on first use; fails with
    // "PlayerStoreProfile is not initialized" when there is none.
    static PlayerStoreProfile* Instance();

    // Forgets the stored equipped set (the progress resets).
    static void ClearLoadout();
    // The old save layout's flag of that weapon name; false when absent.
    static bool GetOldWeapon(const std::string& weaponName);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Game::Shop
