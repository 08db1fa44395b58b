// The swimming leg of the scripted player: the hero walks the sidewalks to a slipway on the near
// bank of the river, down it into the water, swims across to the slipway on the far bank and
// walks up it back onto the street.
#include "content/autoplay/AutoplayRoute.h"
#include "content/city/CityMap.h"
#include "content/hero/HeroRegistration.h"
#include "content/hero/LegSteering.h"
#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"

#include <cmath>
#include <vector>

namespace content::hero {

namespace {

using engine::Vec3;
namespace m = engine::math;
using Game::Character::Player;

struct Swimmer {
    std::vector<Vec3> route;  // sidewalk points, then down, across and up
    size_t next = 0;
    bool planned = false;
    Vec3 progressFrom{0.f};
    double progressAt = 0;
};

Swimmer& S() {
    static Swimmer s;
    return s;
}

const city::CityLayout* Layout() {
    engine::GameObject* root = engine::GameObject::Find("City");
    auto* map = root ? root->GetComponent<city::CityMap>() : nullptr;
    return map ? &map->Layout() : nullptr;
}

Vec3 At(engine::Vec2 p, float y) { return {p.x, y, p.y}; }

float Flat(const Vec3& a, const Vec3& b) { return m::Distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z}); }

// The way from the hero to the nearest slipway and across to the one facing it.
void Plan(Swimmer& s, const Vec3& at) {
    s.route.clear();
    s.next = 0;
    s.planned = true;
    const city::CityLayout* city = Layout();
    if (!city) return;
    const city::Ramp* near = nullptr;
    for (const city::Ramp& r : city->ramps)
        if (!near || Flat(At(r.area.b, 0), at) < Flat(At(near->area.b, 0), at)) near = &r;
    const city::Ramp* far = nullptr;
    for (const city::Ramp& r : city->ramps)
        if (near && &r != near && std::fabs(r.area.b.x - near->area.b.x) < 1.f) far = &r;
    if (!far) return;
    const auto& g = city->sidewalkGraph;
    const Vec3 top = At(near->area.b, near->high);
    if (!g.points.empty()) s.route = GraphRoute(g, NearestPoint(g, at), NearestPoint(g, top));
    const engine::Vec2 down = near->area.Direction() * -3.f, inland = far->area.Direction() * 4.f;
    s.route.push_back(At(near->area.b + down, near->high));
    s.route.push_back(At(near->area.a, near->low));
    s.route.push_back(At(far->area.a, far->low));
    s.route.push_back(At(far->area.b, far->high));
    s.route.push_back(At(far->area.b + inland, far->high));
}

}  // namespace

void AddSwimLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "swim across";
    leg.order = kLegSwim;
    leg.maxSeconds = 150;
    leg.available = [] {
        const city::CityLayout* city = Layout();
        return Player::Current() != nullptr && city && city->ramps.size() >= 2;
    };
    leg.begin = [] { S() = Swimmer{}; };
    leg.step = [](double t) {
        Swimmer& s = S();
        Player* p = Player::Current();
        if (!p) return true;
        const Vec3 pos = p->transform().Position();
        Axis("Vertical", 0);
        Axis("Horizontal", 0);
        Button("Sprint", false);
        // Out of a vehicle first; after a death, from wherever the respawn puts the hero.
        Button("Action", p->IsInVehicle() && std::fmod(t, 1.0) < 0.1);
        if (p->IsInVehicle() || p->Dead) {
            s.planned = false;
            return false;
        }
        if (!s.planned) {
            Plan(s, pos);
            s.progressFrom = pos;
            s.progressAt = t;
        }
        if (s.next >= s.route.size()) return true;
        if (Flat(pos, s.route[s.next]) < 1.5f) ++s.next;
        // Held up on the way (a lamp, a parked car): on to the next point.
        if (t - s.progressAt > 3.0) {
            if (Flat(pos, s.progressFrom) < 1.f && !p->IsSwiming && s.next + 1 < s.route.size()) ++s.next;
            s.progressFrom = pos;
            s.progressAt = t;
        }
        if (s.next >= s.route.size()) return true;
        SteerToward(pos, s.route[s.next], 1.f);
        // Sprinting along the sidewalks to the slipway; swimming is at its own pace.
        Button("Sprint", s.next + 4 < s.route.size() && p->CurrentStamina() > 20.f);
        return false;
    };
    leg.end = [] {
        autoplay::Axis("Vertical", 0);
        autoplay::Axis("Horizontal", 0);
        autoplay::Button("Sprint", false);
        autoplay::Button("Action", false);
    };
    AddLeg(std::move(leg));
}

}  // namespace content::hero
