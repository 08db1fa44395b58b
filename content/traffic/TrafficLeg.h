#pragma once
namespace content::traffic {

// The scripted player's traffic leg: while no hero walks the streets, the free view goes down to
// street level and drifts along, so the traffic spawns round it and meets the lights.
void AddTrafficLeg();

}  // namespace content::traffic
