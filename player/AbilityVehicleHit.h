#pragma once
// What the rope's pull and the super kick do to a vehicle besides pushing it: a car's brakes come
// off so it rolls away, and a motorcycle loses its upright lock while its seated rider is thrown
// off, turning on the hero.
namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character {

class HitEntity;

void KnockVehicle(Vehicle::DrivableVehicle& vehicle, HitEntity* hero);

}  // namespace Game::Character
