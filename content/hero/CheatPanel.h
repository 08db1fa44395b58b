#pragma once
// The developer cheat panel on the game HUD (shown in development builds only).
namespace content::hero {

void PlaceCheatPanel();

}  // namespace content::hero
