// The death leg of the scripted player: the hero sprints and jumps along the sidewalks to the
// nearest bank of the river, out of breath wades in and stays there until it drowns; the leg
// ends once the respawn has stood it up again.
#include "content/autoplay/AutoplayRoute.h"
#include "content/city/CityMap.h"
#include "content/hero/HeroRegistration.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"
#include "player/PlayerDieManager.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace content::hero {

namespace {

using engine::Vec3;
namespace m = engine::math;
using Game::Character::Player;
using Game::Character::PlayerDieManager;

struct Drowner {
    std::vector<Vec3> route;  // sidewalk points to the quay
    size_t next = 0;
    Vec3 water{0.f};          // a point in the river off the quay
    int respawnsAtStart = 0;
    double tiredAt = -1;      // when the stamina ran out
};

Drowner& D() {
    static Drowner d;
    return d;
}

int Nearest(const city::RoadGraph& g, const Vec3& p) {
    int best = -1;
    float bestD = 1e30f;
    for (int i = 0; i < int(g.points.size()); ++i) {
        const Vec3 d = g.points[size_t(i)].point - p;
        const float dd = d.x * d.x + d.z * d.z;
        if (dd < bestD) bestD = dd, best = i;
    }
    return best;
}

// The sidewalk points from `from` to `to`, breadth first over the graph's links.
std::vector<Vec3> Route(const city::RoadGraph& g, int from, int to) {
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
    std::vector<Vec3> out;
    if (prev[size_t(to)] == -2) return out;
    for (int i = to; i >= 0; i = prev[size_t(i)]) out.insert(out.begin(), g.points[size_t(i)].point);
    return out;
}

void Steer(const Vec3& from, const Vec3& to, float speed) {
    Vec3 dir = to - from;
    dir.y = 0;
    if (m::SqrMagnitude(dir) > 1e-6f) dir = m::Normalized(dir);
    Vec3 f{0.f, 0.f, 1.f}, r{1.f, 0.f, 0.f};
    if (engine::Camera* cam = engine::Camera::main()) {
        f = cam->transform().Forward();
        r = cam->transform().Right();
    }
    f.y = r.y = 0;
    if (m::SqrMagnitude(f) > 1e-6f) f = m::Normalized(f);
    if (m::SqrMagnitude(r) > 1e-6f) r = m::Normalized(r);
    autoplay::Axis("Vertical", m::Dot(dir, f) * speed);
    autoplay::Axis("Horizontal", m::Dot(dir, r) * speed);
}

}  // namespace

void AddDeathLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "drown and respawn";
    leg.order = kLegDeath;
    leg.maxSeconds = 90;
    leg.available = [] { return Player::Current() != nullptr && PlayerDieManager::Instance() != nullptr; };
    leg.begin = [] {
        Drowner& d = D();
        d = Drowner{};
        Player* p = Player::Current();
        PlayerDieManager* dm = PlayerDieManager::Instance();
        d.respawnsAtStart = dm->Respawns();
        engine::GameObject* city = engine::GameObject::Find("City");
        auto* map = city ? city->GetComponent<city::CityMap>() : nullptr;
        if (!map) return;
        // The nearest bank of the river, and a point a few metres out from it.
        if (map->Layout().water.empty()) return;
        const Vec3 at = p->transform().Position();
        const auto& river = map->Layout().water.front().area;
        const float x = std::clamp(at.x, river.minX + 10.f, river.maxX - 10.f);
        const bool north = std::fabs(at.z - river.maxZ) < std::fabs(at.z - river.minZ);
        const Vec3 bank{x, at.y, north ? river.maxZ : river.minZ};
        d.water = Vec3{x, at.y, north ? river.maxZ - 6.f : river.minZ + 6.f};
        const auto& g = map->Layout().sidewalkGraph;
        if (!g.points.empty()) d.route = Route(g, Nearest(g, at), Nearest(g, bank));
    };
    leg.step = [](double t) {
        Drowner& d = D();
        Player* p = Player::Current();
        PlayerDieManager* dm = PlayerDieManager::Instance();
        if (!p || !dm) return true;
        if (dm->Respawns() > d.respawnsAtStart) return !dm->SequenceRunning() && p->Controller() != nullptr;
        if (p->Dead) {
            Axis("Vertical", 0);
            Axis("Horizontal", 0);
            return false;
        }
        const Vec3 pos = p->transform().Position();
        Button("Jump", false);
        if (d.next < d.route.size()) {
            if (m::Distance(Vec3{pos.x, 0, pos.z}, Vec3{d.route[d.next].x, 0, d.route[d.next].z}) < 1.5f) ++d.next;
            if (d.next < d.route.size()) {
                // Sprinting and jumping all the way, so the hero reaches the water out of breath.
                Button("Sprint", true);
                Button("Jump", std::fmod(t, 1.3) < 0.1);
                Steer(pos, d.route[d.next], 1.f);
                return false;
            }
        }
        Button("Sprint", false);
        // On the bank: jump until the stamina is spent, then into the river and stay there.
        if (p->stats.stamina.Current > 1.f && !p->IsInWater) {
            Axis("Vertical", 0);
            Axis("Horizontal", 0);
            Button("Jump", std::fmod(t, 0.6) < 0.1);
            return false;
        }
        if (!p->IsInWater) {
            Steer(pos, d.water, 1.f);
            Button("Jump", std::fmod(t, 1.0) < 0.1);  // over the quay's edge
            return false;
        }
        Steer(pos, d.water, m::Distance(pos, d.water) > 2.f ? 0.6f : 0.f);
        return false;
    };
    AddLeg(std::move(leg));
}

}  // namespace content::hero
