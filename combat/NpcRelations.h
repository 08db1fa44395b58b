#pragma once
// How two non-player factions stand to each other (matched in either order), and the list asset.
#include "combat/Faction.h"
#include "core/BaseListScriptable.h"

namespace Game::Factions {

struct NpcRelations {
    Faction FirstFaction = Faction::NoneFaction;
    Faction SecondFaction = Faction::NoneFaction;
    Relations TheirRelations = Relations::Neutral;

    bool Matches(Faction a, Faction b) const {
        return (FirstFaction == a && SecondFaction == b) || (FirstFaction == b && SecondFaction == a);
    }
};

class NpcRelationsList : public BaseListScriptable<NpcRelations> {};

}  // namespace Game::Factions
