#pragma once
// The relation tables: authored defaults and the live lists that a run of the game changes.
#include "combat/NpcRelations.h"
#include "combat/PlayerRelations.h"

#include <memory>
#include <vector>

namespace Game::Factions {

class RelationManager {
public:
    RelationManager();

    std::shared_ptr<PlayerRelationsList> m_DefaultPlayerRaltions;
    std::shared_ptr<PlayerRelationsList> m_PlayerRelationsListVariable;
    std::shared_ptr<NpcRelationsList> m_DefaultNPCRelations;
    std::shared_ptr<NpcRelationsList> m_NPCRelationsListVariable;
    std::vector<Faction> ignoredFactionsToSave{Faction::Police, Faction::Civilian};

    // The live record of the faction; a missing one is appended with standing 0.
    PlayerRelations& GetPlayerRelations(Faction faction);
    // The first live pair matching in either order; a missing one is appended as neutral.
    Relations GetNpcRelations(Faction first, Faction second);

    const NpcRelations& GetNPCRelation(int index) const { return m_NPCRelationsListVariable->Item(index); }
    int CountNPCRelations() const { return m_NPCRelationsListVariable->Count(); }
    const PlayerRelations& GetPlayerRelation(int index) const {
        return m_PlayerRelationsListVariable->Item(index);
    }
    int CountPlayerRelations() const { return m_PlayerRelationsListVariable->Count(); }
    const std::vector<Faction>& IgnoredFactionToSave() const { return ignoredFactionsToSave; }
    bool IsIgnoredToSave(Faction faction) const;

    // Both live lists start again from copies of the defaults.
    void ResetToDefaults();
    // Nothing for an empty array; else defaults first, then each stored standing that is saved.
    void LoadPlayerRalationVariables(const std::vector<int>& factions, const std::vector<float>& values);
    void SavePlayerRelations(std::vector<int>& factions, std::vector<float>& values) const;
};

}  // namespace Game::Factions
