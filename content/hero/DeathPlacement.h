#pragma once
// The death-and-respawn service of the game scene: its black screen and message on the HUD and
// the city's hospital, police station and ports as respawn points.
namespace engine {
class GameObject;
}

namespace content::hero {

void PlaceDeathAndRespawn(engine::GameObject* cityRoot);

}  // namespace content::hero
