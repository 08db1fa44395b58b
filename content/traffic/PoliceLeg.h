#pragma once
namespace content::traffic {

// The scripted player's wanted leg: a car taken from its driver, crimes up to three stars, a
// flight to another street where the police cars and a police tank come and the tank's gun fires
// at him, and the flight away while the police cool down.
void AddPoliceLeg();

}  // namespace content::traffic
