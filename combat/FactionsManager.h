#pragma once
// The scene's faction service: how two factions stand to each other and the player's standings.
#include "combat/Faction.h"
#include "combat/RelationManager.h"
#include "core/SingletonRegistered.h"

#include <memory>

namespace Game::Events {
class GameEvent;
}

namespace Game::Factions {

class FactionsManager : public RegisteredSingleton<FactionsManager> {
public:
    static constexpr const char* kNotInitializedMessage = "FactionsManager is not initialized";
    static constexpr const char* PlayerRelationsFactionsArrayName = "PlayerRelationsFactions";
    static constexpr const char* PlayerRelationsValuesArrayName = "PlayerRelationsValues";

    std::shared_ptr<RelationManager> m_RelationManager;
    std::shared_ptr<Game::Events::GameEvent> m_RelationChangeEvent;

    void Awake() override;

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

    void RelationChanged();
    void SavePlayerRelations();
    void LoadPlayerRelations();
    // Forgets the stored standings (the progress resets).
    static void ClearPlayerRelations();

private:
    template <typename F>
    void ForFriendsOf(Faction rootFaction, F&& f);
};

}  // namespace Game::Factions
