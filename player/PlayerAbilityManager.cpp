/*
 * Keeps ability items in two static slot arrays, picking the array from the item's IsActive flag.
 * Adding and removing switch items on or off, then mirror both arrays as ids into the current
 * loadout and save it. Loading turns those ids back into catalogue items, and EnableEbilities has
 * to follow before they run. Clearing switches off and empties the slots but leaves the stored
 * loadout alone until the next save.
 */
#include "player/PlayerAbilityManager.h"

#include "missions/GameItemAbility.h"
#include "missions/ItemsManager.h"
#include "missions/PlayerStoreProfile.h"

#include <algorithm>

namespace Game::Character::Superpowers {

using Game::Items::GameItemAbility;
using Game::Shop::PlayerStoreProfile;

namespace {
PlayerAbilityManager::Slots& SlotsOf(const GameItemAbility& ability) {
    return ability.IsActive ? PlayerAbilityManager::ActiveAbilities : PlayerAbilityManager::PasiveAbilities;
}

// The id list may grow but is never cut, so stored entries past the last slot survive a save. An
// empty slot is written as 0: three slots with only item 12 in the middle give 0, 12, 0.
void Mirror(const PlayerAbilityManager::Slots& slots, std::vector<int32_t>& ids) {
    ids.resize(std::max(ids.size(), slots.size()), 0);
    for (size_t i = 0; i < slots.size(); ++i) ids[i] = slots[i] ? slots[i]->ID : 0;
}

void Fill(PlayerAbilityManager::Slots& slots, const std::vector<int32_t>& ids) {
    auto* catalogue = Game::Items::ItemsManager::Instance();
    // Stored entries beyond the slots have no slot to fill.
    for (size_t i = 0; i < std::min(ids.size(), slots.size()); ++i) {
        if (ids[i] == 0) continue;
        // Without a catalogue, or when the item found is not an ability, the slot ends up empty,
        // whatever it held before.
        slots[i] = catalogue ? dynamic_cast<GameItemAbility*>(catalogue->GetItem(ids[i])) : nullptr;
    }
}
}  // namespace

void PlayerAbilityManager::AddAbility(GameItemAbility* ability, int slotNumber) {
    if (!ability) return;
    // The range check comes before any change, so a bad number leaves slots and items untouched. A
    // negative number becomes a huge index and throws as well.
    auto& slot = SlotsOf(*ability).at(static_cast<size_t>(slotNumber));
    GameItemAbility* previous = slot.Get();
    slot = ability;
    // Putting an item into the slot it already holds switches it off and on again, so it still
    // ends up on.
    if (previous) previous->Disable();
    ability->Enable();
    SaveAbilities();
}

void PlayerAbilityManager::RemoveAbility(GameItemAbility* ability) {
    if (ability) {
        Slots& slots = SlotsOf(*ability);
        auto it = std::find_if(slots.begin(), slots.end(),
                               [&](const auto& s) { return s && s->ID == ability->ID; });
        if (it != slots.end()) {
            it->Reset();
            ability->Disable();
        }
    }
    SaveAbilities();
}

bool PlayerAbilityManager::IsAbilityAdded(const GameItemAbility* ability) {
    if (!ability) return false;
    const Slots& slots = SlotsOf(*ability);
    return std::any_of(slots.begin(), slots.end(), [&](const auto& s) { return s && s->ID == ability->ID; });
}

bool PlayerAbilityManager::SkinCanBeRemoved(const Game::Items::GameItemSkin* skin,
                                            const GameItemAbility* ability) {
    for (const Slots* slots : {&ActiveAbilities, &PasiveAbilities})
        for (const auto& s : *slots) {
            const GameItemAbility* other = s.Get();
            // The ability being asked about doesn't count, so its own need for the outfit item
            // never blocks the removal.
            if (!other || other == ability) continue;
            for (const auto& needed : other->RelatedSkins)
                if (needed.Get() == skin) return false;
        }
    return true;
}

void PlayerAbilityManager::SaveAbilities() {
    Mirror(ActiveAbilities, PlayerStoreProfile::CurrentLoadout.ActiveSuperpowers);
    Mirror(PasiveAbilities, PlayerStoreProfile::CurrentLoadout.PasiveSuperpowers);
    PlayerStoreProfile::SaveLoadout();
}

void PlayerAbilityManager::LoadAbilities() {
    Fill(ActiveAbilities, PlayerStoreProfile::CurrentLoadout.ActiveSuperpowers);
    Fill(PasiveAbilities, PlayerStoreProfile::CurrentLoadout.PasiveSuperpowers);
}

void PlayerAbilityManager::EnableEbilities() {
    for (const Slots* slots : {&ActiveAbilities, &PasiveAbilities})
        for (const auto& s : *slots)
            if (GameItemAbility* a = s.Get()) a->Enable();
}

void PlayerAbilityManager::ClearAbilities() {
    for (Slots* slots : {&ActiveAbilities, &PasiveAbilities})
        for (auto& s : *slots) {
            if (GameItemAbility* a = s.Get()) a->Disable();
            s.Reset();
        }
}

}  // namespace Game::Character::Superpowers
