#pragma once
// The ride-on props: the boards and the small bicycle the hero carries, those lying in the city
// beside the street furniture, and the scripted player's ride.
namespace engine {
class GameObject;
}

namespace content::abilities {

void PlaceRideProps(engine::GameObject* hero);
void AddRideLeg();

}  // namespace content::abilities
