#include "content/people/FactionTables.h"

#include "combat/FactionsManager.h"
#include "combat/RelationManager.h"
#include "engine/scene/GameObject.h"

namespace content {

using Game::Factions::Faction;
using Game::Factions::Relations;

std::shared_ptr<Game::Factions::RelationManager> GameRelations() {
    // One table for the whole run, as an authored asset would be; each game scene resets its
    // live lists from the defaults.
    static const std::shared_ptr<Game::Factions::RelationManager> tables = [] {
        auto rm = std::make_shared<Game::Factions::RelationManager>();
        auto pair = [&](Faction a, Faction b, Relations r) { rm->m_DefaultNPCRelations->Add({a, b, r}); };
        // The police protect the law-abiding: hurting these is a crime.
        pair(Faction::Police, Faction::Civilian, Relations::Friendly);
        pair(Faction::Police, Faction::Military, Relations::Friendly);
        pair(Faction::Military, Faction::Civilian, Relations::Friendly);
        pair(Faction::Mafia, Faction::BossMafia, Relations::Friendly);
        // The underworld against the law and against each other.
        for (Faction crook : {Faction::Gang, Faction::Rednecks, Faction::Mafia, Faction::Yakuza, Faction::BossMafia}) {
            pair(Faction::Police, crook, Relations::Hostile);
            pair(Faction::Military, crook, Relations::Hostile);
        }
        pair(Faction::Gang, Faction::Mafia, Relations::Hostile);
        pair(Faction::Gang, Faction::Yakuza, Relations::Hostile);
        pair(Faction::Gang, Faction::BossMafia, Relations::Hostile);
        pair(Faction::Gang, Faction::Rednecks, Relations::Hostile);
        pair(Faction::Mafia, Faction::Yakuza, Relations::Hostile);
        pair(Faction::Yakuza, Faction::BossMafia, Relations::Hostile);
        // The street gangs and the robots sent after the hero go for it on sight; everyone else
        // starts neutral.
        rm->m_DefaultPlayerRaltions->Add({Faction::Police, 0.f});
        rm->m_DefaultPlayerRaltions->Add({Faction::Civilian, 0.f});
        rm->m_DefaultPlayerRaltions->Add({Faction::Gang, -10.f});
        rm->m_DefaultPlayerRaltions->Add({Faction::Transformer, -10.f});
        rm->m_DefaultPlayerRaltions->Add({Faction::Rednecks, 0.f});
        rm->m_DefaultPlayerRaltions->Add({Faction::Mafia, 0.f});
        rm->m_DefaultPlayerRaltions->Add({Faction::Yakuza, 0.f});
        rm->m_DefaultPlayerRaltions->Add({Faction::Military, 0.f});
        return rm;
    }();
    return tables;
}

void PlaceFactions() {
    auto* go = engine::GameObject::Create("FactionsManager");
    go->SetActive(false);
    go->AddComponent<Game::Factions::FactionsManager>()->m_RelationManager = GameRelations();
    go->SetActive(true);
}

}  // namespace content
