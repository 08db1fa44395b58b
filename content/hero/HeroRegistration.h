#pragma once
// The hero's content: its animation events, the on-foot autoplay leg and the run summary line.
#include <string>

namespace content::hero {

void RegisterHero();
// "hero: <m> m on foot, <n> jumps, health <h>, state <state>, at (<x>, <y>, <z>)"; empty without
// a hero.
std::string HeroSummary();
// The scripted walk, run, sprint, jumps, turns and crouch through the city's sidewalks.
void AddOnFootLeg();

}  // namespace content::hero
