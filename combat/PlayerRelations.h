#pragma once
// The player's standing with one faction, and the list asset of them.
#include "combat/Faction.h"
#include "core/BaseListScriptable.h"

namespace Game::Factions {

struct PlayerRelations {
    static constexpr float kHostileAt = -10.f;
    static constexpr float kFriendlyAt = 10.f;

    Faction NpcFaction = Faction::NoneFaction;
    float RelationValue = 0.f;

    // Hostile at or below -10, friendly at or above 10.
    Relations CurrentRelations() const {
        if (RelationValue <= kHostileAt) return Relations::Hostile;
        if (RelationValue >= kFriendlyAt) return Relations::Friendly;
        return Relations::Neutral;
    }
    void SetCurrentRelations(Relations r) {
        if (r == Relations::Friendly) RelationValue = kFriendlyAt;
        if (r == Relations::Neutral) RelationValue = 0.f;
        if (r == Relations::Hostile) RelationValue = kHostileAt;
    }
    // No bound: standings may run past -10 and 10.
    void ChangeRelationValue(float delta) { RelationValue += delta; }
};

class PlayerRelationsList : public BaseListScriptable<PlayerRelations> {};

}  // namespace Game::Factions
