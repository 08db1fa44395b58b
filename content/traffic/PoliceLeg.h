#pragma once
namespace content::traffic {

// The scripted player's wanted leg: a car taken from its driver, crimes up to three stars, the
// police cars and a police tank that come, and the flight away while the police cool down.
void AddPoliceLeg();

}  // namespace content::traffic
