#pragma once
// The hero's content: its animation events, the on-foot autoplay leg and the run summary line.
#include <string>

namespace content::hero {

void RegisterHero();
// "hero: <m> m on foot, <n> jumps, health <h>, state <state>, at (<x>, <y>, <z>)", then
// ", deaths <n>, respawns <n>" where the scene respawns the hero, and ", <m> m swum, <n> times
// ashore" once it has swum, ", <m> m flown, <s> s of flight sound" with super flight, ", <n> super
// landings, <n> landing explosions" with super landings; empty without a hero.
std::string HeroSummary();
// The scripted walk, run, sprint, jumps, turns and crouch through the city's sidewalks.
void AddOnFootLeg();
// Down a slipway into the river, across it and up the slipway on the far bank.
void AddSwimLeg();
// Drowning at the nearest port and the respawn after it.
void AddDeathLeg();

}  // namespace content::hero
