#pragma once
// The ride-on props: the boards and the small bicycle the hero carries, those lying in the city
// beside the street furniture, and the scripted player's ride.
#include "combat/HumanoidBehaiviour.h"

namespace engine {
class GameObject;
}

namespace content::abilities {

// The look of a ride under `root` (deck or frame, wheels), standing on the ground at its origin.
void BuildRideLook(engine::GameObject& root, Game::Enemy::HumanoidBehaiviour kind);
// How high a rider's feet stand on it.
float RideDeckHeight(Game::Enemy::HumanoidBehaiviour kind);
// A ride lying in the street under `root`, offered to the hero who walks up to it.
void BuildLyingRide(engine::GameObject& root, Game::Enemy::HumanoidBehaiviour kind);

void PlaceRideProps(engine::GameObject* hero);
void AddRideLeg();

}  // namespace content::abilities
