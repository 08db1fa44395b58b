#pragma once
// The combat area's registration: its templates, the explosion sound, the run summary's combat
// line and the scripted player's combat leg.
namespace content::combat {

void RegisterCombat();

}  // namespace content::combat
