// The death leg of the scripted player: the hero sprints and jumps along the sidewalks to the
// nearest bank of the river, out of breath wades in and stays there until it drowns; the leg
// ends once the respawn has stood it up again.
#include "content/autoplay/AutoplayRoute.h"
#include "content/city/CityMap.h"
#include "content/hero/HeroRegistration.h"
#include "content/hero/LegSteering.h"
#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"
#include "player/PlayerDieManager.h"

#include <algorithm>
#include <cmath>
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
        if (!g.points.empty()) d.route = GraphRoute(g, NearestPoint(g, at), NearestPoint(g, bank));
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
                SteerToward(pos, d.route[d.next], 1.f);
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
            SteerToward(pos, d.water, 1.f);
            Button("Jump", std::fmod(t, 1.0) < 0.1);  // over the quay's edge
            return false;
        }
        SteerToward(pos, d.water, m::Distance(pos, d.water) > 2.f ? 0.6f : 0.f);
        return false;
    };
    AddLeg(std::move(leg));
}

}  // namespace content::hero
