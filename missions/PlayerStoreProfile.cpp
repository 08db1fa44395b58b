/*
 * Keeps the player's equipped set in memory and moves it to and from the stored profile.
 * LoadLoadout fills CurrentLoadout, SaveLoadout writes whatever it holds at that moment, and
 * ClearLoadout resets both the stored and the running set. The object is reached through one weak
 * registration, and Instance throws when none is found, so its callers never receive null.
 */
#include "missions/PlayerStoreProfile.h"

#include "core/BaseProfile.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "player/PlayerAbilityManager.h"

#include <stdexcept>

namespace Game::Shop {

namespace {
engine::Weak<PlayerStoreProfile>& Registered() {
    static engine::Weak<PlayerStoreProfile> instance;
    return instance;
}
}  // namespace

PlayerStoreProfile* PlayerStoreProfile::Instance() {
    if (!Registered()) Registered() = engine::World::Get().FindObjectOfType<PlayerStoreProfile>(true);
    if (PlayerStoreProfile* p = Registered().Get()) return p;
    throw std::runtime_error("PlayerStoreProfile is not initialized");
}

void PlayerStoreProfile::Awake() {
    if (!Registered()) Registered() = this;
}

void PlayerStoreProfile::OnDestroy() {
    if (Registered().Get() == this) Registered().Reset();
}

void PlayerStoreProfile::LoadLoadout() {
    core::TypeOf<Loadout>();  // so that the stored text can name the record
    // Only a missing value leads to a new loadout; any other exception reaches the caller and
    // leaves CurrentLoadout as it was.
    try {
        CurrentLoadout = core::BaseProfile::GetValue<Loadout>(loadoutSavingKey);
    } catch (const core::BaseProfile::NullValueStoredExeption&) {
        engine::Log::Warning("Cant find saved loadout. Creating new one.");
        CurrentLoadout = Loadout::New();
    }
}

void PlayerStoreProfile::SaveLoadout() {
    core::BaseProfile::StoreValue(CurrentLoadout, loadoutSavingKey);
}

void PlayerStoreProfile::ClearLoadout() {
    core::BaseProfile::ClearValue(loadoutSavingKey);
    // The running game forgets the set too, so that the next save does not write it back.
    Game::Character::Superpowers::PlayerAbilityManager::ClearAbilities();
    CurrentLoadout = Loadout::New();
}

// The weapon name itself is the profile key, with false as the fallback.
bool PlayerStoreProfile::GetOldWeapon(const std::string& weaponName) {
    return core::BaseProfile::ResolveValue<bool>(weaponName, false);
}

}  // namespace Game::Shop
