#pragma once
// The hero in the game scene: the mannequin on a dynamic capsule body with its locomotion
// controller, surface sensor and player driver, on the "Player" tag and the "Character" layer,
// standing at the city's first hospital respawn place.
#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

namespace content::hero {

inline constexpr const char* kHeroName = "Hero";
// The pooled blast of a super landing with the landing-explosion item.
inline constexpr const char* kLandingBlast = "HeroLandingBlast";

// Builds the hero body under nothing at `position`, facing `yaw` degrees.
engine::GameObject* BuildHero(const engine::Vec3& position, float yaw);
// Places the hero at the respawn place of the city under `cityRoot` (a hospital when there is
// one); at the origin when the city has none.
engine::GameObject* PlaceHero(engine::GameObject* cityRoot);

}  // namespace content::hero
