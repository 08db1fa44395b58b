/*
 * Finds ways over a road graph and turns a goal in the world into stick input. Indices from
 * NearestPoint feed GraphRoute, whose points can serve as goals for SteerToward. The two placing
 * functions bypass the axes and move the player directly. No state is kept between calls.
 */
#include "content/hero/LegSteering.h"

#include "content/autoplay/AutoplayRoute.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"

#include <deque>

namespace content::hero {

using engine::Vec3;
namespace m = engine::math;

int NearestPoint(const city::RoadGraph& g, const Vec3& p) {
    int best = -1;
    float bestD = 1e30f;
    for (int i = 0; i < int(g.points.size()); ++i) {
        const Vec3 d = g.points[size_t(i)].point - p;
        // Squared distance without height; on a tie the lower index stays.
        const float dd = d.x * d.x + d.z * d.z;
        if (dd < bestD) bestD = dd, best = i;
    }
    return best;
}

std::vector<Vec3> GraphRoute(const city::RoadGraph& g, int from, int to) {
    std::vector<Vec3> out;
    if (from < 0 || to < 0) return out;
    // -2 marks a point not yet reached, -1 the start, anything else the point it was reached from.
    // For a chain 0-1-2 walked from 0 to 2 this ends as {-1, 0, 1}; the walk back visits 2, 1, 0
    // and stops at -1.
    std::vector<int> prev(g.points.size(), -2);
    std::deque<int> open{from};
    prev[size_t(from)] = -1;
    while (!open.empty() && prev[size_t(to)] == -2) {
        const int at = open.front();
        open.pop_front();
        for (const auto& l : g.points[size_t(at)].links)
            if (l.target >= 0 && l.target < int(prev.size()) && prev[size_t(l.target)] == -2) {
                prev[size_t(l.target)] = at;
                open.push_back(l.target);
            }
    }
    if (prev[size_t(to)] == -2) return out;
    for (int i = to; i >= 0; i = prev[size_t(i)]) out.insert(out.begin(), g.points[size_t(i)].point);
    return out;
}

void SteerToward(const Vec3& from, const Vec3& to, float speed) {
    Vec3 dir = to - from;
    dir.y = 0;
    if (m::SqrMagnitude(dir) > 1e-6f) dir = m::Normalized(dir);
    Vec3 f{0.f, 0.f, 1.f}, r{1.f, 0.f, 0.f};
    if (engine::Camera* cam = engine::Camera::main()) {
        f = cam->transform().Forward();
        r = cam->transform().Right();
    }
    f.y = r.y = 0;
    // Flattening shortens a tilted camera's forward, to half at 60 degrees down; without restoring
    // its length the stick would be pushed only half as far.
    if (m::SqrMagnitude(f) > 1e-6f) f = m::Normalized(f);
    if (m::SqrMagnitude(r) > 1e-6f) r = m::Normalized(r);
    autoplay::Axis("Vertical", m::Dot(dir, f) * speed);
    autoplay::Axis("Horizontal", m::Dot(dir, r) * speed);
}

void PutHeroDown(Game::Character::Player& hero, const Vec3& at, const Vec3& facing) {
    Vec3 f{facing.x, 0.f, facing.z};
    if (m::SqrMagnitude(f) < 1e-6f) f = Vec3{0.f, 0.f, 1.f};
    hero.PlaceAt(at, engine::math::LookRotation(m::Normalized(f)));
}

bool PutHeroDownAtKerb(Game::Character::Player& hero, const city::CityLayout& city, const Vec3& near) {
    // An empty graph would give index -1, which must not reach the lookups below.
    if (city.roadGraph.points.empty() || city.sidewalkGraph.points.empty()) return false;
    const Vec3 road = city.roadGraph.points[size_t(NearestPoint(city.roadGraph, near))].point;
    // Searched from the road point, not from `near`, so the hero ends up beside the road he is to
    // face.
    const Vec3 kerb = city.sidewalkGraph.points[size_t(NearestPoint(city.sidewalkGraph, road))].point;
    PutHeroDown(hero, kerb + Vec3(0.f, 0.1f, 0.f), road - kerb);
    return true;
}

}  // namespace content::hero
