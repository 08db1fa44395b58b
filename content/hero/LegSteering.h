#pragma once
// What the hero's scripted legs share: ways along the sidewalk graph and steering the hero toward
// a point through the move axes, relative to the camera as a player's stick is.
#include "content/city/CityLayout.h"
#include "engine/math/Types.h"

namespace Game::Character {
class Player;
}

#include <vector>

namespace content::hero {

// The graph point nearest to `p` on the ground plane; -1 for an empty graph.
int NearestPoint(const city::RoadGraph& g, const engine::Vec3& p);
// The points from `from` to `to`, breadth first over the links; empty when unreachable.
std::vector<engine::Vec3> GraphRoute(const city::RoadGraph& g, int from, int to);
// Pushes the move axes toward `to` from `from`, at `speed` of the full stick.
void SteerToward(const engine::Vec3& from, const engine::Vec3& to, float speed);
// Puts the hero down at `at`, at rest, facing `facing` on the ground plane; for a leg that
// starts where the one before left the hero out of its reach.
void PutHeroDown(Game::Character::Player& hero, const engine::Vec3& at, const engine::Vec3& facing);
// Puts the hero down on the sidewalk beside the road point nearest `near`, facing that road; for
// a leg that finds him out of reach of any street. False when the city has no roads or sidewalks.
bool PutHeroDownAtKerb(Game::Character::Player& hero, const city::CityLayout& city, const engine::Vec3& near);

}  // namespace content::hero
