#pragma once
// The game's faction tables: who the police protect, who fights whom, and where the player starts.
#include <memory>

namespace Game::Factions {
class RelationManager;
}

namespace content {

std::shared_ptr<Game::Factions::RelationManager> GameRelations();
// The scene's faction service on the game's tables.
void PlaceFactions();

}  // namespace content
