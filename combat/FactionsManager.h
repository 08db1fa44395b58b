#pragma once
// The scene's faction service: how two factions stand to each other and the player's standings.
#include "combat/Faction.h"
#include "combat/RelationManager.h"
#include "core/SingletonRegistered.h"
#include "core/SlowUpdateProc.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace Game::Events {
class GameEvent;
}

namespace Game::Character {
class HitEntity;
}

namespace Game::Factions {

class FactionsManager : public RegisteredSingleton<FactionsManager> {
public:
    static constexpr const char* kNotInitializedMessage = "FactionsManager is not initialized";
    static constexpr const char* PlayerRelationsFactionsArrayName = "PlayerRelationsFactions";
    static constexpr const char* PlayerRelationsValuesArrayName = "PlayerRelationsValues";
    // Seconds without a crime before the police standing starts to warm up, and the warming per second.
    static constexpr float PolliceAttentionTime = 20.f;
    static constexpr float PoliceRelationWarmingValue = 0.5f;

    std::shared_ptr<RelationManager> m_RelationManager;
    std::shared_ptr<Game::Events::GameEvent> m_RelationChangeEvent;

    // Attacked characters already booked as a crime; each leaves when its body goes back to the pool.
    std::vector<engine::Weak<Game::Character::HitEntity>> victimsList;
    double lastCrimeTime = 0.0;

    void Awake() override;
    void FixedUpdate() override;

    // Neutral when either side is NoneFaction; friendly for one faction; the player's standing when
    // either side is the player; else the table of non-player pairs.
    Relations GetRelations(Faction entityFaction, Faction targetFaction);
    Relations GetPlayerRelations(Faction faction);
    float GetPlayerRelationsValue(Faction faction);
    Relations GetNPCRelations(Faction first, Faction second);

    // Adds a delta to the standing, or sets it to the level's value; both raise RelationChanged.
    void ChangePlayerRelations(Faction faction, float delta);
    void ChangePlayerRelations(Faction faction, Relations newRelations);
    // The same change for every faction in a friendly pair with the root faction.
    void ChangeFriendlyFactionsRelation(Faction rootFaction, float delta);
    void ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations);

    // The player hit a humanoid: a crime once per victim, and only against factions the police protect.
    void PlayerAttackHuman(Game::Character::HitEntity* victim);
    // Lowers the police standing and its friends' by 1 unless already hostile; restarts the cooling clock.
    void CommitedACrime();
    // The police standing warms up by 0.5 a second once 20 s passed without a crime.
    void SlowUpdate();
    // Times the police cooling brought a wanted standing back to 0 (the bounded run reports it).
    static int& CooledDowns();

    void RelationChanged();
    void SavePlayerRelations();
    void LoadPlayerRelations();
    // Forgets the stored standings (the progress resets).
    static void ClearPlayerRelations();

private:
    bool AlreadyBooked(const Game::Character::HitEntity* victim) const;

    SlowUpdateProc slowUpdateProc{[this] { SlowUpdate(); }, 1.f};

    template <typename F>
    void ForFriendsOf(Faction rootFaction, F&& f);
};

}  // namespace Game::Factions
