#include "combat/FactionsManager.h"

#include "core/BaseProfile.h"
#include "core/GameEvent.h"

#include <vector>

namespace Game::Factions {

void FactionsManager::Awake() {
    RegisteredSingleton<FactionsManager>::Awake();
    if (!m_RelationManager) {
        m_RelationManager = std::make_shared<RelationManager>();
        m_RelationManager->ResetToDefaults();
    }
    LoadPlayerRelations();
}

Relations FactionsManager::GetRelations(Faction entityFaction, Faction targetFaction) {
    if (entityFaction == Faction::NoneFaction || targetFaction == Faction::NoneFaction)
        return Relations::Neutral;
    if (entityFaction == targetFaction) return Relations::Friendly;
    if (entityFaction == Faction::Player) return GetPlayerRelations(targetFaction);
    if (targetFaction == Faction::Player) return GetPlayerRelations(entityFaction);
    return m_RelationManager->GetNpcRelations(entityFaction, targetFaction);
}

Relations FactionsManager::GetPlayerRelations(Faction faction) {
    return m_RelationManager->GetPlayerRelations(faction).CurrentRelations();
}

float FactionsManager::GetPlayerRelationsValue(Faction faction) {
    return m_RelationManager->GetPlayerRelations(faction).RelationValue;
}

Relations FactionsManager::GetNPCRelations(Faction first, Faction second) {
    return m_RelationManager->GetNpcRelations(first, second);
}

void FactionsManager::ChangePlayerRelations(Faction faction, float delta) {
    m_RelationManager->GetPlayerRelations(faction).ChangeRelationValue(delta);
    RelationChanged();
}

void FactionsManager::ChangePlayerRelations(Faction faction, Relations newRelations) {
    m_RelationManager->GetPlayerRelations(faction).SetCurrentRelations(newRelations);
    RelationChanged();
}

template <typename F>
void FactionsManager::ForFriendsOf(Faction rootFaction, F&& f) {
    // By index: a change may append a pair to the live list.
    for (int i = 0; i < m_RelationManager->CountNPCRelations(); ++i) {
        const NpcRelations pair = m_RelationManager->GetNPCRelation(i);
        if (pair.TheirRelations != Relations::Friendly || pair.FirstFaction == pair.SecondFaction) continue;
        Faction other;
        if (pair.FirstFaction == rootFaction)
            other = pair.SecondFaction;
        else if (pair.SecondFaction == rootFaction)
            other = pair.FirstFaction;
        else
            continue;
        if (other != Faction::NoneFaction) f(other);
    }
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, float delta) {
    ForFriendsOf(rootFaction, [&](Faction other) { ChangePlayerRelations(other, delta); });
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations) {
    ForFriendsOf(rootFaction, [&](Faction other) { ChangePlayerRelations(other, newRelations); });
}

void FactionsManager::RelationChanged() {
    if (m_RelationChangeEvent) m_RelationChangeEvent->Raise();
}

void FactionsManager::SavePlayerRelations() {
    std::vector<int> factions;
    std::vector<float> values;
    m_RelationManager->SavePlayerRelations(factions, values);
    std::vector<int32_t> stored(factions.begin(), factions.end());
    core::BaseProfile::StoreArray(stored, PlayerRelationsFactionsArrayName);
    core::BaseProfile::StoreArray(values, PlayerRelationsValuesArrayName);
}

void FactionsManager::LoadPlayerRelations() {
    const auto factions = core::BaseProfile::ResolveArray<int32_t>(PlayerRelationsFactionsArrayName);
    const auto values = core::BaseProfile::ResolveArray<float>(PlayerRelationsValuesArrayName);
    m_RelationManager->LoadPlayerRalationVariables(std::vector<int>(factions.begin(), factions.end()),
                                                   values);
}

void FactionsManager::ClearPlayerRelations() {
    core::BaseProfile::ClearArray(PlayerRelationsFactionsArrayName);
    core::BaseProfile::ClearArray(PlayerRelationsValuesArrayName);
}

}  // namespace Game::Factions
