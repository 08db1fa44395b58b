/*
 * Answers how factions stand to each other and moves the player's standings when crimes happen or
 * time passes. PlayerAttackHuman books a victim and reports a crime, which lowers the standing of
 * the police and their friends; SlowUpdate raises it again after a quiet spell. Each change goes
 * through ChangePlayerRelations, which writes to the shared relation manager and raises the change
 * event. Awake has to run first, since the other methods use the relation manager without a check.
 */
#include "combat/FactionsManager.h"

#include "core/BaseProfile.h"
#include "core/GameEvent.h"
#include "core/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "player/HitEntity.h"

#include <algorithm>

#include <vector>

namespace Game::Factions {

void FactionsManager::Awake() {
    RegisteredSingleton<FactionsManager>::Awake();
    // A manager assigned beforehand is kept, which is why its live lists need the reset below.
    if (!m_RelationManager) m_RelationManager = std::make_shared<RelationManager>();
    // Every game starts from the authored tables: the live lists may hold the standings of an
    // earlier game in this run (police hostility is never stored), and loading resets them only
    // when stored standings exist.
    m_RelationManager->ResetToDefaults();
    // After the reset, so that stored standings replace the defaults and not the other way round.
    LoadPlayerRelations();
}

void FactionsManager::FixedUpdate() { slowUpdateProc.ProceedOnFixedUpdate(); }

// The weak reference must also be live: a new character created at a dead one's address is not
// taken for booked.
bool FactionsManager::AlreadyBooked(const Game::Character::HitEntity* victim) const {
    return std::any_of(victimsList.begin(), victimsList.end(),
                       [victim](const engine::Weak<Game::Character::HitEntity>& w) { return w.Raw() == victim && w; });
}

void FactionsManager::PlayerAttackHuman(Game::Character::HitEntity* victim) {
    if (!victim || AlreadyBooked(victim)) return;
    // The table is asked directly, so the answer for a police victim comes from it too, not from
    // the same-faction rule in GetRelations.
    if (m_RelationManager->GetNpcRelations(victim->Faction, Faction::Police) != Relations::Friendly) return;
    // Booked before the pool is looked up: a victim without a pooled root still counts once, and
    // stays booked as long as it exists.
    victimsList.emplace_back(victim);
    CommitedACrime();
    // The callback goes on the pooled root: a status on a child of the pooled object (a seated
    // driver, a vehicle part) would otherwise never be released and never count again.
    PoolManager* pool = PoolManager::FindInstance();
    if (!pool) return;
    engine::GameObject* root = &victim->gameObject();
    while (root && !pool->IsInUse(root)) {
        engine::Transform* parent = root->transform().Parent();
        root = parent ? &parent->gameObject() : nullptr;
    }
    if (!root) return;
    // The pool's callback may outlive this manager, hence the weak reference. The victim pointer
    // is only compared there, never dereferenced.
    engine::Weak<FactionsManager> self(this);
    pool->AddBeforeReturnEvent(root, {victim, "FactionsManager.victimsList", [self, victim](engine::GameObject*) {
                                          if (FactionsManager* m = self.Get())
                                              std::erase_if(m->victimsList, [victim](const auto& w) {
                                                  return w.Raw() == victim;
                                              });
                                      }});
}

void FactionsManager::CommitedACrime() {
    if (GetPlayerRelations(Faction::Police) != Relations::Hostile) {
        ChangePlayerRelations(Faction::Police, -1.f);
        ChangeFriendlyFactionsRelation(Faction::Police, -1.f);
    }
    // Outside the condition: a crime by an already hostile player lowers nothing but still
    // postpones the cooling.
    lastCrimeTime = engine::Time::Now();
}

// With a crime at 100 s nothing happens up to and including 120 s. Then a police standing of -1
// goes to -0.5 and to 0 in two calls, and the second one counts as a cool-down.
void FactionsManager::SlowUpdate() {
    if (engine::Time::Now() <= lastCrimeTime + PolliceAttentionTime) return;
    // Warming works only from below 0. The friends get the same step whatever their own standing
    // is.
    if (GetPlayerRelationsValue(Faction::Police) >= 0.f) return;
    ChangePlayerRelations(Faction::Police, PoliceRelationWarmingValue);
    ChangeFriendlyFactionsRelation(Faction::Police, PoliceRelationWarmingValue);
    // The value was below 0 a moment ago, so this is true just on the step that brings it back,
    // and each recovery counts once.
    if (GetPlayerRelationsValue(Faction::Police) >= 0.f) ++CooledDowns();
}

int& FactionsManager::CooledDowns() {
    // One count for the whole run, shared by successive managers.
    static int n = 0;
    return n;
}

Relations FactionsManager::GetRelations(Faction entityFaction, Faction targetFaction) {
    // Tested before equality, so two sides without a faction are Neutral and not Friendly.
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

// Raises the event once per faction: a crime with two factions friendly to the police raises it
// three times.
void FactionsManager::ChangePlayerRelations(Faction faction, float delta) {
    m_RelationManager->GetPlayerRelations(faction).ChangeRelationValue(delta);
    RelationChanged();
}

void FactionsManager::ChangePlayerRelations(Faction faction, Relations newRelations) {
    m_RelationManager->GetPlayerRelations(faction).SetCurrentRelations(newRelations);
    RelationChanged();
}

// Calls f with the other side of each friendly pair that has the root on either side. A faction
// found in two such pairs is passed twice.
template <typename F>
void FactionsManager::ForFriendsOf(Faction rootFaction, F&& f) {
    // By index: a change may append a pair to the live list.
    for (int i = 0; i < m_RelationManager->CountNPCRelations(); ++i) {
        // A copy, so the pair stays valid if f makes the list grow.
        const NpcRelations pair = m_RelationManager->GetNPCRelation(i);
        // A faction paired with itself is skipped, or the root would be changed a second time on
        // top of the caller's own change.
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
    // Stored with a fixed-width element type, the one LoadPlayerRelations asks for under the same
    // name.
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

// Removes only the stored arrays; the live standings stay until the next reset or load.
void FactionsManager::ClearPlayerRelations() {
    core::BaseProfile::ClearArray(PlayerRelationsFactionsArrayName);
    core::BaseProfile::ClearArray(PlayerRelationsValuesArrayName);
}

}  // namespace Game::Factions
