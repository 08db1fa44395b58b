/*
 * Creates one child object per kind of target, each with a SearchProcessing component that runs a
 * typed search. Start sets up each search with its filter, number of marks and mark type, then
 * hands it to Add, which starts it.
 */
#include "content/shell/MarkSearches.h"

#include "combat/FactionsManager.h"
#include "combat/HumanoidStatusNPC.h"
#include "engine/scene/GameObject.h"
#include "missions/PickUp.h"
#include "missions/SearchProcess.h"
#include "vehicles/DrivableVehicle.h"

#include <memory>
#include <string>

namespace content::shell {

namespace {

// Takes ownership of the process. It is stored before Init, so that Init finds it in place.
void Add(engine::Transform& parent, const char* name, std::unique_ptr<Game::GlobalComponent::ISeachProcess> process) {
    auto* search = engine::GameObject::Create(std::string("SearchProcessing_") + name, &parent)
                       ->AddComponent<Game::GlobalComponent::SearchProcessing>();
    search->process = std::move(process);
    search->Init();
}

}  // namespace

void MarkSearches::Start() {
    using namespace Game::GlobalComponent;
    auto vehicles = std::make_unique<SearchProcess<Game::Vehicle::DrivableVehicle>>(
        [](Game::Vehicle::DrivableVehicle* v) {
            // A vehicle counts when nobody drives it, it isn't the player's own and it can be
            // entered.
            return !v->CurrentDriver && !Game::Character::PlayerInteractionsManager::IsPlayersVehicle(v) &&
                   v->IsAbleToEnter();
        });
    vehicles->countMarks = 2;
    vehicles->markType = "Vehicle";
    Add(transform(), "Vehicles", std::move(vehicles));
    auto enemies = std::make_unique<SearchProcess<Game::Enemy::HumanoidStatusNPC>>(
        [](Game::Enemy::HumanoidStatusNPC* npc) {
            auto* factions = Game::Factions::FactionsManager::TryInstance();
            // While there is no factions manager, nobody counts as hostile.
            return factions && !npc->IsDead() &&
                   factions->GetPlayerRelations(npc->Faction) == Game::Factions::Relations::Hostile;
        });
    enemies->countMarks = 4;
    enemies->markType = "Enemy";
    Add(transform(), "Enemies", std::move(enemies));
    // No filter is given for pickups.
    auto pickups = std::make_unique<SearchProcess<Game::PickUps::PickUp>>();
    pickups->countMarks = 3;
    pickups->markType = "PickUp";
    Add(transform(), "PickUps", std::move(pickups));
}

}  // namespace content::shell
