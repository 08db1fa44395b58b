#pragma once
// The hero's abilities in the game scene, and their autoplay leg.
namespace engine {
class GameObject;
}

namespace content::abilities {

// Gives the hero its super flight.
void PlaceAbilities(engine::GameObject* hero);
void RegisterAbilities();

}  // namespace content::abilities
