#pragma once
// A quick look at the super flight: the game scene with the hero put in flight about fifty metres
// over a street, the flight camera following, for pictures and checks without the long way there.
namespace content::abilities {

inline constexpr const char* kFlightViewScene = "FlightView";
// The height over the street where the flight view starts.
inline constexpr float kFlightViewHeight = 52.f;

void RegisterFlightViewScene();

// Pitches the view toward `goalDegrees` (up positive) through the right stick, as a thumb would:
// the flight follows the view, so this is how a scripted flight climbs, cruises and comes down.
void PitchView(float goalDegrees);

}  // namespace content::abilities
