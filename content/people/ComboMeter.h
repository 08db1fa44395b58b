#pragma once
// The kill combo manager with its on-screen meter (count, weapon, time left) at the top of the HUD.
namespace content {

void PlaceComboMeter();

}  // namespace content
