#pragma once
// Generates the city layout from a seed.
#include "content/city/CityLayout.h"

#include <cstdint>

namespace content::city {

// The seed of the city the game scene is built with.
inline constexpr uint64_t kDefaultCitySeed = 20240612;

// The same seed gives the same city. Generation draws from its own generator, so it neither
// consumes nor depends on the game's random stream.
CityLayout GenerateCity(uint64_t seed);

}  // namespace content::city
