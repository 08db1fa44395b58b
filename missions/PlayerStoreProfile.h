#pragma once
// The store profile on the player body: the equipped set and its storage.
#include "engine/scene/Behaviour.h"
#include "missions/Loadout.h"

#include <string>

namespace Game::Shop {

class PlayerStoreProfile : public engine::Behaviour {
public:
    static constexpr const char* loadoutSavingKey = "Loadout";

    // Registered when created, else found on first use; fails with
    // "PlayerStoreProfile is not initialized" when there is none.
    static PlayerStoreProfile* Instance();

    // The equipped set of the player, kept for the whole process.
    static inline Loadout CurrentLoadout = Loadout::New();

    // Reads the stored set; a new one (not stored yet) when none is stored.
    static void LoadLoadout();
    static void SaveLoadout();

    // Forgets the stored equipped set and the running one (the progress resets).
    static void ClearLoadout();
    // The old save layout's flag of that weapon name; false when absent.
    static bool GetOldWeapon(const std::string& weaponName);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Game::Shop
