// The on-foot leg of the scripted player: the hero walks, runs, sprints with jumps, crouches and
// turns back along the city's sidewalks, steered through the move axes relative to the camera.
#include "content/autoplay/AutoplayRoute.h"
#include "content/city/CityMap.h"
#include "content/hero/HeroRegistration.h"
#include "content/hero/LegSteering.h"
#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"

#include <cmath>

namespace content::hero {

namespace {

using engine::Vec3;
namespace m = engine::math;

struct Walker {
    const city::RoadGraph* graph = nullptr;
    int target = -1, previous = -1;
    int turns = 0;
    Vec3 progressFrom{0.f};
    double progressAt = 0;

    int Nearest(const Vec3& p) const { return NearestPoint(*graph, p); }
    // The next point along the sidewalk, never straight back while another way exists.
    void Advance(bool allowBack) {
        const auto& links = graph->points[size_t(target)].links;
        if (links.empty()) return;
        ++turns;
        int pick = links[size_t(turns * 7 % int(links.size()))].target;
        if (!allowBack && pick == previous && links.size() > 1) pick = links[size_t((turns * 7 + 1) % int(links.size()))].target;
        previous = target;
        target = pick;
    }
};

Walker& W() {
    static Walker w;
    return w;
}

// The leg's end, and the crouch and turn half-way; the route's later legs add their own walking.
constexpr double kEnd = 56.0;
constexpr double kCrouch = 24.0;

// Button held in short presses: `period` apart from `from`, for 0.15 s.
bool Press(double t, double from, double to, double period) {
    if (t < from || t >= to) return false;
    return std::fmod(t - from, period) < 0.15;
}

}  // namespace

void AddOnFootLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "on foot";
    leg.order = kLegOnFoot;
    leg.maxSeconds = kEnd + 0.5;
    leg.available = [] { return Game::Character::Player::Current() != nullptr; };
    leg.begin = [] {
        Walker& w = W();
        w = Walker{};
        engine::GameObject* city = engine::GameObject::Find("City");
        auto* map = city ? city->GetComponent<city::CityMap>() : nullptr;
        if (map && !map->Layout().sidewalkGraph.points.empty()) w.graph = &map->Layout().sidewalkGraph;
        if (auto* p = Game::Character::Player::Current()) {
            if (w.graph) w.target = w.Nearest(p->transform().Position());
            w.progressFrom = p->transform().Position();
        }
    };
    leg.step = [](double t) {
        Walker& w = W();
        auto* p = Game::Character::Player::Current();
        if (!p) return true;
        const Vec3 pos = p->transform().Position();
        Vec3 dir = p->transform().Forward();
        if (w.graph && w.target >= 0) {
            Vec3 to = w.graph->points[size_t(w.target)].point - pos;
            to.y = 0;
            if (m::Magnitude(to) < 1.5f) w.Advance(false);
            to = w.graph->points[size_t(w.target)].point - pos;
            to.y = 0;
            if (m::SqrMagnitude(to) > 1e-6f) dir = m::Normalized(to);
            // Held up by something for two seconds: take another way.
            if (t - w.progressAt > 2.0) {
                if (m::Distance(pos, w.progressFrom) < 1.0f && t > 1.0) w.Advance(true);
                w.progressFrom = pos;
                w.progressAt = t;
            }
        }
        // Phases: a short walk and run, a sprint with jumps, crouch, stop and turn back, then
        // sprint and jump the way back. Mostly at a sprint: the run's figures ask for some
        // 300 m on foot in two minutes.
        const bool crouch = t >= kCrouch && t < kCrouch + 1.5;
        const bool turning = t >= kCrouch + 1.5 && t < kCrouch + 2.5;
        if (t >= kCrouch + 1.5 && t < kCrouch + 1.55 && w.graph && w.previous >= 0) std::swap(w.target, w.previous);
        float speed = turning ? 0.3f : 1.f;
        Button("Walk", t < 1.5);
        Button("Sprint", (t >= 3 && t < kCrouch) || (t >= kCrouch + 2.5 && t < kEnd));
        Button("Crouch", crouch);
        Button("Jump", Press(t, 5, kCrouch, 6) || Press(t, kCrouch + 4, kEnd, 6));
        SteerToward(pos, pos + dir, speed);
        return t >= kEnd;
    };
    AddLeg(std::move(leg));
}

}  // namespace content::hero
