/*
 * Keeps faction standings in live lists that can be set back to default lists. Lookups scan the
 * live lists and append a missing record, so even a read can grow them. Saving turns the player
 * standings into two parallel arrays; loading resets the lists, then lays the stored values over
 * them.
 */
#include "combat/RelationManager.h"

#include <algorithm>

namespace Game::Factions {

RelationManager::RelationManager()
    : m_DefaultPlayerRaltions(std::make_shared<PlayerRelationsList>()),
      m_PlayerRelationsListVariable(std::make_shared<PlayerRelationsList>()),
      m_DefaultNPCRelations(std::make_shared<NpcRelationsList>()),
      m_NPCRelationsListVariable(std::make_shared<NpcRelationsList>()) {}

// The reference points into the vector, so a later call that appends a record may leave it
// dangling; use it at once.
PlayerRelations& RelationManager::GetPlayerRelations(Faction faction) {
    auto& live = *m_PlayerRelationsListVariable->m_Details;
    for (auto& r : live)
        if (r.NpcFaction == faction) return r;
    live.push_back(PlayerRelations{faction, 0.f});
    return live.back();
}

Relations RelationManager::GetNpcRelations(Faction first, Faction second) {
    auto& live = *m_NPCRelationsListVariable->m_Details;
    for (const auto& r : live)
        if (r.Matches(first, second)) return r.TheirRelations;
    live.push_back(NpcRelations{first, second, Relations::Neutral});
    return Relations::Neutral;
}

bool RelationManager::IsIgnoredToSave(Faction faction) const {
    return std::find(ignoredFactionsToSave.begin(), ignoredFactionsToSave.end(), faction) !=
           ignoredFactionsToSave.end();
}

// A default without a list yields an empty one, so afterwards both live lists can be dereferenced,
// as the lookups do unchecked.
void RelationManager::ResetToDefaults() {
    m_PlayerRelationsListVariable->m_Details =
        m_DefaultPlayerRaltions->m_Details.value_or(std::vector<PlayerRelations>{});
    m_NPCRelationsListVariable->m_Details =
        m_DefaultNPCRelations->m_Details.value_or(std::vector<NpcRelations>{});
}

void RelationManager::LoadPlayerRalationVariables(const std::vector<int>& factions,
                                                  const std::vector<float>& values) {
    if (factions.empty()) return;
    // This resets the NPC relations too, although only player standings are restored below.
    ResetToDefaults();
    // Unpaired entries are dropped: 3 factions with 2 values give n = 2, and the third faction
    // keeps its default.
    const size_t n = std::min(factions.size(), values.size());
    for (size_t i = 0; i < n; ++i) {
        const auto f = static_cast<Faction>(factions[i]);
        if (!IsIgnoredToSave(f)) GetPlayerRelations(f).RelationValue = values[i];
    }
}

void RelationManager::SavePlayerRelations(std::vector<int>& factions, std::vector<float>& values) const {
    factions.clear();
    values.clear();
    for (const auto& r : *m_PlayerRelationsListVariable->m_Details) {
        if (IsIgnoredToSave(r.NpcFaction)) continue;
        factions.push_back(static_cast<int>(r.NpcFaction));
        values.push_back(r.RelationValue);
    }
}

}  // namespace Game::Factions
