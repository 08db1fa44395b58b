#pragma once
// The player access of the game scene, placed once the hero stands in it.
namespace content::hero {

void PlacePlayerManager();

}  // namespace content::hero
