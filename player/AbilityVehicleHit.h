#pragma once
// What the rope's pull and the super kick do to a vehicle besides pushing it: a car's brakes come
// off so it rolls away, and a motorcycle's seated rider is thrown off as a ragdoll, turning on the
// hero, while the bike loses its upright lock.
namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character {

class HitEntity;

void KnockVehicle(Vehicle::DrivableVehicle& vehicle, HitEntity* hero);

}  // namespace Game::Character
