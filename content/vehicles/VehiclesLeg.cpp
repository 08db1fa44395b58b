// The vehicles leg of the scripted player: the hero walks to a car (one is parked at the kerb
// when none stands near), gets in, drives out to the ring road and along it, stops and gets out,
// then walks to a helicopter, waits for the blades, climbs over the city, flies, comes down and
// gets out. Steering and pedals go through the same axes a player uses.
#include "content/autoplay/AutoplayRoute.h"
#include "content/city/CityLayout.h"
#include "content/city/CityMap.h"
#include "content/hero/LegSteering.h"
#include "content/vehicles/ParkedVehicles.h"
#include "content/vehicles/VehicleTemplates.h"
#include "content/vehicles/VehicleViews.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/HelicopterController.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <vector>

namespace content::vehicles {

namespace {

using engine::Vec3;
using Game::Character::PlayerInteractionsManager;
using Game::Vehicle::DrivableVehicle;
using namespace autoplay;

enum class Phase { ToCar, EnterCar, Drive, StopCar, LeaveCar, ToCopter, EnterCopter, SpinUp, Climb, Cruise, Descend,
                   LeaveCopter, Done };

struct Run {
    Phase phase = Phase::ToCar;
    double phaseAt = 0;
    engine::Weak<DrivableVehicle> vehicle;
    engine::Weak<DrivableVehicle> lastCar;
    const city::RoadGraph* roads = nullptr;
    std::deque<int> path;  // road points still ahead
    int previous = -1;
    bool onRing = false;
    double drivenAtStart = -1;  // the distance count when the first car set off, and when
    double driveStart = -1;
    Vec3 progressAt{0.f};       // where the car last made headway, and when
    double progressSince = 0;
    bool retryCar = false;      // the car is stuck: out, and into another
    int cars = 0;
    double stuckSince = -1, reverseUntil = -1, overtakeUntil = -1;
    Vec3 lastPos{0.f};
    bool actionHeld = false;
    float walkBest = 1e9f;  // the nearest the walk came to the door, and when
    double walkSince = 0;
    bool jumpHeld = false;
    double lookAgainAt = 0;  // the next search for a car, while none is in reach
    bool putDown = false;
    Vec3 carAt{0.f};  // where the chosen car stood
};

Run& R() {
    static Run r;
    return r;
}

constexpr float kRingLine = 400.f;   // points farther out than this lie on the ring road
constexpr double kMetresToDrive = 1150.0;
// For every car together: a car lost on the way (wrecked, wedged) costs the next one its time.
constexpr double kSecondsToDrive = 90.0;
constexpr int kMaxCars = 5;
constexpr float kNose = 2.6f;  // centre to the front bumper, about
constexpr float kBackOffKmh = 10.f;
constexpr float kCruiseHeight = 70.f;  // the helicopter's, above the tallest roofs

bool OnRing(const Vec3& p) { return std::max(std::fabs(p.x), std::fabs(p.z)) > kRingLine; }

const city::RoadGraph* Roads() {
    auto* map = engine::World::Get().FindObjectOfType<city::CityMap>(true);
    return map && !map->Layout().roadGraph.points.empty() ? &map->Layout().roadGraph : nullptr;
}

using hero::NearestPoint;

// The next point: the straightest way on along the ring, never straight back.
int NextOnRing(const city::RoadGraph& g, int at, int previous, Vec3 heading = Vec3(0.f)) {
    const Vec3 here = g.points[size_t(at)].point;
    if (previous >= 0 && previous != at) heading = here - g.points[size_t(previous)].point;
    heading.y = 0;
    if (glm::length(heading) > 1e-3f) heading = glm::normalize(heading);
    int best = -1;
    float bestScore = -1e9f;
    for (const auto& l : g.points[size_t(at)].links) {
        if (l.target == previous) continue;
        Vec3 d = g.points[size_t(l.target)].point - here;
        d.y = 0;
        if (glm::length(d) < 1e-3f) continue;
        float score = glm::dot(glm::normalize(d), heading) + (OnRing(g.points[size_t(l.target)].point) ? 2.f : 0.f);
        if (score > bestScore) bestScore = score, best = l.target;
    }
    return best;
}

Game::Character::Player* Hero() { return Game::Character::Player::Current(); }
PlayerInteractionsManager* Access() { return PlayerInteractionsManager::Instance(); }

constexpr const char* kPhaseNames[] = {"to car", "enter car", "drive", "stop car", "leave car", "to helicopter",
                                      "enter helicopter", "spin up", "climb", "cruise", "descend",
                                      "leave helicopter", "done"};
static_assert(std::size(kPhaseNames) == size_t(Phase::Done) + 1, "a name for every phase");

void Enter(Phase p, double t) {
    // Where the leg's time goes, for whoever tunes the route's budgets.
    engine::Log::Info("autoplay: vehicles leg {} from {:.1f} s, {:.0f} m driven", kPhaseNames[int(p)],
                      engine::Time::Now(), DrivableVehicle::RunStats().metresDriven);
    R().phase = p;
    R().phaseAt = t;
    if (p == Phase::ToCar || p == Phase::ToCopter) {
        R().walkBest = 1e9f;
        R().walkSince = engine::Time::Now();
    }
}

// Camera-relative stick for a wish in world space.
void Steer(const Vec3& dir, float speed) {
    Vec3 f{0.f, 0.f, 1.f}, r{1.f, 0.f, 0.f};
    if (engine::Camera* cam = engine::Camera::main()) {
        f = cam->transform().Forward();
        r = cam->transform().Right();
    }
    f.y = r.y = 0;
    if (glm::length(f) > 1e-4f) f = glm::normalize(f);
    if (glm::length(r) > 1e-4f) r = glm::normalize(r);
    Axis("Vertical", glm::dot(dir, f) * speed);
    Axis("Horizontal", glm::dot(dir, r) * speed);
}

// A press of the get-in and get-out button: down one frame, up the next.
bool PressAction() {
    Run& r = R();
    r.actionHeld = !r.actionHeld;
    Button(PlayerInteractionsManager::kActionButton, r.actionHeld);
    return r.actionHeld;
}

// The nearest enterable vehicle of that kind within `range`.
template <typename Kind>
Kind* NearestVehicle(const Vec3& at, float range) {
    Kind* best = nullptr;
    float bestD = range;
    for (Kind* v : engine::World::Get().FindObjectsOfType<Kind>()) {
        const float d = glm::length(v->transform().Position() - at);
        if (d < bestD && v->IsAbleToEnter() && !v->controller() &&
            !v->VehiclePoints.EnterFromPositions.empty() && std::fabs(v->Speed()) < 3.f)
            best = v, bestD = d;
    }
    return best;
}

// How far the road runs on nearly straight from `from` through `to`.
float StraightRun(const city::RoadGraph& g, int from, int to) {
    float run = 0.f;
    for (int k = 0; k < 40 && to >= 0; ++k) {
        Vec3 d = g.points[size_t(to)].point - g.points[size_t(from)].point;
        d.y = 0;
        run += glm::length(d);
        const int next = NextOnRing(g, to, from);
        if (next < 0) break;
        Vec3 e = g.points[size_t(next)].point - g.points[size_t(to)].point;
        e.y = 0;
        if (glm::length(d) < 1e-3f || glm::length(e) < 1e-3f ||
            glm::dot(glm::normalize(d), glm::normalize(e)) < 0.95f)
            break;
        from = to;
        to = next;
    }
    return run;
}

// Parks a vehicle of that template beside the hero on the nearest lane that has room, facing
// the longest straight way on; `from` gets the road point it starts from.
DrivableVehicle* ParkBeside(const std::string& templ, const Vec3& at, float clearance, int* from = nullptr,
                            float within = 30.f) {
    ParkedVehicles* parked = ParkedVehicles::Instance();
    const city::RoadGraph* g = Roads();
    if (!parked || !g) return nullptr;
    std::vector<std::pair<float, int>> near;
    for (int i = 0; i < int(g->points.size()); ++i) {
        const Vec3 d = g->points[size_t(i)].point - at;
        near.push_back({d.x * d.x + d.z * d.z, i});
    }
    std::sort(near.begin(), near.end());
    namespace L = engine::PhysicsLayer;
    const uint32_t solid = engine::Layers::Bit(L::SimpleStaticObject) | engine::Layers::Bit(L::ComplexStaticObject) |
                           engine::Layers::Bit(L::BigDynamic) | engine::Layers::Bit(L::Character);
    for (size_t k = 0; k < std::min<size_t>(near.size(), 40); ++k) {
        const city::RoadPoint& p = g->points[size_t(near[k].second)];
        if (p.links.empty()) continue;
        int best = p.links.front().target;
        float bestRun = -1.f;
        for (const auto& l : p.links)
            if (float run = StraightRun(*g, near[k].second, l.target); run > bestRun) bestRun = run, best = l.target;
        Vec3 dir = g->points[size_t(best)].point - p.point;
        dir.y = 0;
        const float length = glm::length(dir);
        if (length < 1e-3f) continue;
        dir /= length;
        const Vec3 right{dir.z, 0.f, -dir.x};
        // Level with the hero along the way when the way is long enough, for a short walk.
        const Vec3 base{p.point.x, 0.f, p.point.z};
        const float along = std::clamp(glm::dot(Vec3(at.x, 0.f, at.z) - base, dir), 8.f, std::max(8.f, length - 10.f));
        const Vec3 spot = base + right * 2.f + dir * along;
        // Room where it stands and along its lane, so it never starts nose to tail behind a car
        // standing there, nor stands in front of one the hero would get into instead.
        bool clear = true;
        for (float on : {-6.f, 0.f, 6.f, 12.f})
            if (engine::Physics::CheckSphere(spot + dir * on + Vec3(0.f, clearance + 0.3f, 0.f), clearance, solid,
                                             engine::QueryTriggerInteraction::Ignore))
                clear = false;
        if (!clear) continue;
        // Within a short walk in the open.
        const Vec3 chest{0.f, 1.2f, 0.f};
        if (glm::length(spot - at) > within ||
            engine::Physics::Linecast(at + chest, spot + chest, nullptr,
                                      engine::Layers::Bit(L::SimpleStaticObject) |
                                          engine::Layers::Bit(L::ComplexStaticObject),
                                      engine::QueryTriggerInteraction::Ignore))
            continue;
        if (from) *from = near[k].second;
        const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
        if (engine::GameObject* v = parked->Park(templ, spot, yaw)) return v->GetComponent<DrivableVehicle>();
    }
    return nullptr;
}

// Parks a vehicle of that template on the road just ahead of (or behind) a vehicle.
DrivableVehicle* ParkAhead(const std::string& templ, const DrivableVehicle& from, float clearance) {
    ParkedVehicles* parked = ParkedVehicles::Instance();
    if (!parked) return nullptr;
    namespace L = engine::PhysicsLayer;
    const uint32_t solid = engine::Layers::Bit(L::SimpleStaticObject) | engine::Layers::Bit(L::ComplexStaticObject) |
                           engine::Layers::Bit(L::BigDynamic);
    const engine::Transform& t = from.transform();
    Vec3 f = t.Forward();
    f.y = 0;
    if (glm::length(f) < 1e-3f) return nullptr;
    f = glm::normalize(f);
    const float yaw = glm::degrees(std::atan2(f.x, f.z));
    for (float ahead : {14.f, 20.f, -14.f, 26.f}) {
        const Vec3 spot = Vec3(t.Position().x, 0.f, t.Position().z) + f * ahead;
        if (engine::Physics::CheckSphere(spot + Vec3(0.f, clearance + 0.3f, 0.f), clearance, solid,
                                         engine::QueryTriggerInteraction::Ignore))
            continue;
        if (engine::GameObject* v = parked->Park(templ, spot, yaw)) return v->GetComponent<DrivableVehicle>();
    }
    return nullptr;
}

// Walks the hero to the vehicle's first door; true once the get-in is offered.
bool WalkTo(DrivableVehicle* v) {
    Game::Character::Player* hero = Hero();
    if (!hero || !v) return false;
    const auto& points = v->VehiclePoints.EnterFromPositions;
    const Vec3 door = points.empty() ? v->transform().Position() : points.front()->transform().Position();
    Vec3 to = door - hero->transform().Position();
    to.y = 0;
    const float d = glm::length(to);
    PlayerInteractionsManager* access = Access();
    const bool offered = access && access->GetInOffered() && access->LastDrivableVehicle.Get() == v;
    // Offered at the door: the approach to the seat takes the last steps round the body. Asked
    // from farther, a car passing nearer could take the offer and the hero would chase it.
    if (offered && d < 2.5f) {
        Steer(Vec3(0.f), 0.f);
        Button("Jump", false);
        return true;
    }
    // Held up by something low (a kerb, a bench, a hedge): jump it.
    Run& r = R();
    const double now = engine::Time::Now();
    if (d < r.walkBest - 0.5f) {
        r.walkBest = d;
        r.walkSince = now;
    }
    const bool hop = now - r.walkSince > 1.0 && !r.jumpHeld;
    if (hop) r.walkSince = now;
    r.jumpHeld = hop;
    Button("Jump", hop);
    Button("Sprint", d > 6.f);
    Steer(d > 1e-3f ? to / d : Vec3(0.f), d > 2.f ? 1.f : 0.4f);
    return false;
}

// Follows the road points with a look-ahead; keeps to the right lane.
void DriveAlong(double t) {
    Run& r = R();
    DrivableVehicle* car = r.vehicle.Get();
    if (!car || !r.roads) return;
    const Vec3 pos = car->transform().Position();
    // Drop the points already reached, then extend the route round the ring.
    auto pointAt = [&](int i) { return r.roads->points[size_t(i)].point; };
    while (!r.path.empty()) {
        Vec3 d = pointAt(r.path.front()) - pos;
        d.y = 0;
        if (glm::length(d) > 14.f) break;
        r.previous = r.path.front();
        r.path.pop_front();
    }
    while (r.path.size() < 3) {
        const int at = r.path.empty() ? r.previous : r.path.back();
        const int before = r.path.size() >= 2 ? r.path[r.path.size() - 2] : r.previous;
        if (at < 0) break;
        const int next = NextOnRing(*r.roads, at, before, car->transform().Forward());
        if (next < 0) break;
        r.path.push_back(next);
    }
    if (r.path.empty()) return;
    const int from = r.previous >= 0 ? r.previous : r.path.front();
    Vec3 a = pointAt(from), b = pointAt(r.path.front());
    Vec3 seg = b - a;
    seg.y = 0;
    const Vec3 dir = glm::length(seg) > 1e-3f ? glm::normalize(seg) : car->transform().Forward();
    const Vec3 lane{dir.z, 0.f, -dir.x};
    // Something slow ahead in the lane: pass it in the next lane where there is one.
    const engine::Transform& ct = car->transform();
    namespace L = engine::PhysicsLayer;
    engine::RaycastHit ahead;
    // Far enough to stop at a firm 4 m/s2, and then some.
    const float ms = std::max(0.f, car->Speed()) / 3.6f;
    const float look = std::max(25.f, ms * ms / 8.f + 15.f);
    // From inside the own body (which a ray leaving it does not meet), so something touching the
    // bumper counts too; distances are from the bumper.
    const Vec3 eye = ct.Position() + ct.Up() * 0.8f;
    const uint32_t traffic = engine::Layers::Bit(L::BigDynamic) | engine::Layers::Bit(L::Character);
    bool blocked = engine::Physics::Raycast(eye, ct.Forward(), &ahead, look + kNose, traffic,
                                            engine::QueryTriggerInteraction::Ignore);
    ahead.distance -= kNose;
    // And a car's width ahead, for what is narrow or crosses in front.
    engine::RaycastHit wide;
    if (engine::Physics::SphereCast(eye + ct.Forward() * (kNose + 1.1f), 1.f, ct.Forward(), &wide, look, traffic,
                                    engine::QueryTriggerInteraction::Ignore) &&
        (!blocked || wide.distance + 1.1f < ahead.distance)) {
        blocked = true;
        ahead = wide;
        ahead.distance += 1.1f;
    }
    const int lanes = r.roads->points[size_t(r.path.front())].lineCount;
    // Pass on the next lane of a wide road; on a narrow one wait (the stuck rule goes round).
    if (blocked && lanes >= 2) r.overtakeUntil = t + 3.0;
    const float passLane = lanes >= 2 ? 2.f + city::kLaneWidth : -2.f;
    const float laneOffset = t < r.overtakeUntil ? passLane : 2.f;
    Vec3 aim = b + lane * laneOffset;
    Vec3 to = aim - pos;
    to.y = 0;
    const Vec3 fwd = car->transform().Forward();
    const float angle = glm::degrees(std::atan2(glm::dot(glm::cross(Vec3(fwd.x, 0.f, fwd.z), to), Vec3(0.f, 1.f, 0.f)),
                                                glm::dot(Vec3(fwd.x, 0.f, fwd.z), to)));
    // The turn ahead decides the speed.
    float corner = 0.f;
    if (r.path.size() >= 2) {
        Vec3 next = pointAt(r.path[1]) - b;
        next.y = 0;
        if (glm::length(next) > 1e-3f) corner = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(next), dir), -1.f, 1.f)));
    }
    const float distToTurn = glm::length(Vec3(b.x - pos.x, 0.f, b.z - pos.z));
    // Slow in good time for a turn; the braking distance from 100 km/h is about 60 m.
    float target = 90.f;
    if (corner > 30.f) target = std::min(target, 25.f + std::max(0.f, distToTurn - 15.f) * 0.8f);
    // A crossing ahead with another vehicle on it or coming up to it: in slowly.
    if (r.roads->points[size_t(r.path.front())].links.size() >= 3 && distToTurn < 60.f) {
        bool busy = false;
        for (engine::Collider* c : engine::Physics::OverlapSphere(Vec3(b.x, 1.f, b.z), 16.f,
                                                                  engine::Layers::Bit(L::BigDynamic),
                                                                  engine::QueryTriggerInteraction::Ignore))
            if (!c->transform().IsChildOf(car->transform())) busy = true;
        if (busy) target = std::min(target, 30.f + std::max(0.f, distToTurn - 20.f) * 1.2f);
    }
    // A wall or building ahead within the braking distance: stop for it.
    const float kmh = car->Speed();
    // Locked wheels stop at about half of g.
    const float reach = std::max(12.f, kmh * kmh / 110.f + 10.f);
    engine::RaycastHit wall;
    // Level, so a nose dipping on the springs never finds the road itself; and only what stands up.
    Vec3 level = ct.Forward();
    level.y = 0.f;
    level = glm::length(level) > 1e-3f ? glm::normalize(level) : Vec3(0.f, 0.f, 1.f);
    bool walled = false;
    if (engine::Physics::Raycast(eye, level, &wall, reach + kNose,
                                 engine::Layers::Bit(L::SimpleStaticObject) | engine::Layers::Bit(L::ComplexStaticObject),
                                 engine::QueryTriggerInteraction::Ignore) &&
        wall.normal.y < 0.7f) {
        walled = wall.distance - kNose < 8.f;
        target = std::min(target, walled ? 0.f : 20.f);
    }
    // Behind something: the speed it can still stop from, 6 m short of it.
    if (blocked) target = std::min(target, 3.6f * std::sqrt(std::max(0.f, 8.f * (ahead.distance - 6.f))));
    const float speed = car->Speed();
    float throttle = std::clamp((target - speed) / 5.f, -1.f, 1.f);
    // Positive angles lie to the right, where positive steer turns.
    float steerAxis = std::clamp(angle / 25.f, -1.f, 1.f);
    // Held up: back off a little with the wheels the other way.
    // Pushing against something (or barely moving) at full throttle, or stopped behind something
    // that stays (a police car its crew left at the kerb) or nose to a wall off the way (after a
    // turn taken too fast): round it.
    const bool heldUp = (blocked || walled) && std::fabs(speed) < 2.f;
    if ((speed < 12.f && speed > -3.f && throttle > 0.5f) || heldUp) {
        if (r.stuckSince < 0) r.stuckSince = t;
        if (t - r.stuckSince > 2.5) {
            r.reverseUntil = t + 1.5;
            r.overtakeUntil = t + 6.0;  // and round it in the next lane
            r.stuckSince = -1;
        }
    } else {
        r.stuckSince = -1;
    }
    // Backing off is done slowly: at full throttle the car is soon going backward too fast to
    // stop and set off again before the stuck rule sends it back once more.
    const float backOff = speed > -kBackOffKmh ? -1.f : 0.f;
    if (t < r.reverseUntil) {
        throttle = backOff;
        steerAxis = -steerAxis;
    } else if (std::fabs(angle) > 110.f && speed < 15.f) {
        // Facing away: back round first.
        throttle = backOff;
        steerAxis = angle > 0.f ? -1.f : 1.f;
        r.stuckSince = -1;
    }
    Axis("Vertical", throttle);
    Axis("Horizontal", steerAxis);
}

}  // namespace

DrivableVehicle* ParkOnStreet(const std::string& templ, const Vec3& near, float clearance, float within) {
    return ParkBeside(templ, near, clearance, nullptr, within);
}

void AddVehiclesLeg() {
    Leg leg;
    leg.name = "vehicles";
    leg.order = kLegVehicles;
    leg.maxSeconds = 130;
    leg.available = [] {
        return Hero() != nullptr && Access() != nullptr && Roads() != nullptr; };
    leg.begin = [] {
        R() = Run{};
        R().roads = Roads();
    };
    leg.step = [](double t) {
        Run& r = R();
        Game::Character::Player* hero = Hero();
        PlayerInteractionsManager* access = Access();
        if (!hero || !access) return true;
        // A hero still down (or in the water) from the leg before gets up first.
        if (hero->IsDead() || (r.phase == Phase::ToCar && !r.vehicle && (hero->IsInWater || hero->IsSwiming))) {
            r.phaseAt = t;
            return t > 30.0;
        }
        const Vec3 at = hero->transform().Position();
        const double inPhase = t - r.phaseAt;
        switch (r.phase) {
            case Phase::ToCar: {
                DrivableVehicle* car = r.vehicle.Get();
                // Gone back to its pool, or driven off by someone else: another one.
                if (car && (!car->gameObject().ActiveInHierarchy() ||
                            glm::length(car->transform().Position() - r.carAt) > 10.f)) {
                    r.vehicle.Reset();
                    car = nullptr;
                }
                if (!car && t >= r.lookAgainAt) {
                    r.lookAgainAt = t + 0.5;
                    // A fast car at the kerb, facing the longest straight near by.
                    car = ParkBeside(CarTemplateName("Police"), at, 1.6f, &r.previous);
                    if (!car) car = ParkBeside(CarTemplateName("Police"), at, 1.6f, &r.previous, 45.f);
                    if (!car) car = NearestVehicle<Game::Vehicle::DrivableCar>(at, 25.f);
                    r.vehicle = car;
                    if (car) r.carAt = car->transform().Position();
                    // Found after a search: the walk to it gets its own time.
                    if (car && inPhase > 0.1) Enter(Phase::ToCar, t);
                }
                if (!car) {
                    // Nothing in reach (left on a roof or in a yard by the leg before): a few
                    // steps toward the nearest road, then put down on the sidewalk beside it.
                    const Vec3 road = r.roads->points[size_t(NearestPoint(*r.roads, at))].point;
                    if (inPhase > 3.0 && !r.putDown) {
                        r.putDown = true;
                        if (auto* map = engine::World::Get().FindObjectOfType<city::CityMap>(true))
                            hero::PutHeroDownAtKerb(*hero, map->Layout(), at);
                    }
                    Vec3 to = road - at;
                    to.y = 0;
                    const float d = glm::length(to);
                    Button("Sprint", d > 6.f);
                    Steer(d > 1e-3f ? to / d : Vec3(0.f), d > 1.f ? 1.f : 0.f);
                    return inPhase > 20.0;
                }
                if (WalkTo(car) || inPhase > 25.0) Enter(Phase::EnterCar, t);
                return false;
            }
            case Phase::EnterCar:
                Button("Sprint", false);
                if (access->inVehicle()) {
                    // Whatever car the hero sits in is the one to drive.
                    r.vehicle = access->CurrentVehicle();
                    if (r.drivenAtStart < 0) {
                        r.drivenAtStart = DrivableVehicle::RunStats().metresDriven;
                        r.driveStart = t;
                    }
                    ++r.cars;
                    if (DrivableVehicle* car = r.vehicle.Get()) r.progressAt = car->transform().Position();
                    r.progressSince = t;
                    // On from the point it was parked at (or the nearest ahead), the straightest way
                    // on, taking the ring road where it meets it.
                    r.path.clear();
                    if (DrivableVehicle* car = r.vehicle.Get(); car && r.previous < 0) {
                        r.previous = NearestPoint(*r.roads, car->transform().Position());
                    }
                    Enter(Phase::Drive, t);
                } else if (access->LastDrivableVehicle.Get() != r.vehicle.Get() && !access->MovePlayerToVehicle) {
                    // Another vehicle came nearer meanwhile: back to the chosen one.
                    Button(PlayerInteractionsManager::kActionButton, false);
                    r.actionHeld = false;
                    Enter(Phase::ToCar, t);
                } else {
                    PressAction();
                    if (inPhase > 6.0) Enter(Phase::ToCopter, t);
                }
                return false;
            case Phase::Drive:
                DriveAlong(t);
                if (DrivableVehicle* car = r.vehicle.Get()) {
                    if (glm::length(car->transform().Position() - r.progressAt) > 5.f) {
                        r.progressAt = car->transform().Position();
                        r.progressSince = t;
                    } else if (t - r.progressSince > 6.0 && (t > r.overtakeUntil || t - r.progressSince > 12.0) &&
                               r.cars < kMaxCars) {
                        // Wedged (on a kerb, against a wreck), and not on the way round what
                        // held it up, or going round it for long without getting past: another car.
                        r.retryCar = true;
                        Enter(Phase::StopCar, t);
                        return false;
                    }
                }
                if (DrivableVehicle::RunStats().metresDriven - r.drivenAtStart > kMetresToDrive ||
                    t - r.driveStart > kSecondsToDrive)
                    Enter(Phase::StopCar, t);
                return false;
            case Phase::StopCar: {
                r.lastCar = r.vehicle;
                DrivableVehicle* car = r.vehicle.Get();
                Axis("Horizontal", 0.f);
                Axis("Vertical", car && car->Speed() > 2.f ? -1.f : 0.f);
                if (!car || std::fabs(car->Speed()) < 3.f || inPhase > 6.0) Enter(Phase::LeaveCar, t);
                return false;
            }
            case Phase::LeaveCar:
                Axis("Vertical", 0.f);
                if (!access->inVehicle()) {
                    r.vehicle.Reset();
                    if (r.retryCar) {
                        r.retryCar = false;
                        r.previous = -1;
                        r.path.clear();
                        Enter(Phase::ToCar, t);
                    } else {
                        Enter(Phase::ToCopter, t);
                    }
                } else {
                    PressAction();
                    if (inPhase > 4.0) return true;
                }
                return false;
            case Phase::ToCopter: {
                Button(PlayerInteractionsManager::kActionButton, false);
                r.actionHeld = false;
                DrivableVehicle* heli = r.vehicle.Get();
                if (!heli) {
                    heli = NearestVehicle<Game::Vehicle::DrivableHelicopter>(at, 15.f);
                    if (!heli && r.lastCar) heli = ParkAhead(kHelicopter, *r.lastCar.Get(), 2.5f);
                    if (!heli) heli = ParkBeside(kHelicopter, at, 2.5f);
                    r.vehicle = heli;
                    if (!heli) return inPhase > 10.0;
                }
                if (WalkTo(heli) || inPhase > 25.0) Enter(Phase::EnterCopter, t);
                return false;
            }
            case Phase::EnterCopter:
                Button("Sprint", false);
                if (access->inVehicle()) {
                    Enter(Phase::SpinUp, t);
                } else {
                    PressAction();
                    if (inPhase > 6.0) return true;
                }
                return false;
            case Phase::SpinUp: {
                Button(PlayerInteractionsManager::kActionButton, false);
                r.actionHeld = false;
                auto* heli = dynamic_cast<Game::Vehicle::DrivableHelicopter*>(r.vehicle.Get());
                auto* c = heli ? dynamic_cast<Game::Vehicle::HelicopterController*>(heli->controller()) : nullptr;
                if (!c) return true;
                if (c->AvaibleToFly()) Enter(Phase::Climb, t);
                return inPhase > 25.0;
            }
            case Phase::Climb: {
                DrivableVehicle* heli = r.vehicle.Get();
                Axis("Vertical_Heli", 1.f);
                if (!heli || heli->transform().Position().y > kCruiseHeight || inPhase > 12.0) Enter(Phase::Cruise, t);
                return false;
            }
            case Phase::Cruise: {
                // Level over the roofs: the forward tilt alone would take it down to the street.
                const DrivableVehicle* heli = r.vehicle.Get();
                const float y = heli ? heli->transform().Position().y : kCruiseHeight;
                Axis("Vertical_Heli", std::clamp((kCruiseHeight - y) / 10.f, -1.f, 1.f));
                Axis("Vertical", 1.f);
                // It turns after the view: toward the city's middle, away from the border.
                float turn = 0.f;
                engine::Camera* cam = engine::Camera::main();
                if (heli && cam) {
                    const Vec3 home = -heli->transform().Position();
                    const Vec3 f = cam->transform().Forward();
                    if (std::hypot(home.x, home.z) > 150.f) {
                        const float a = std::remainder(std::atan2(home.x, home.z) - std::atan2(f.x, f.z), 6.2831853f);
                        turn = std::clamp(a * 0.02f, -0.08f, 0.08f);
                    }
                }
                Axis("Horizontal_R", turn);
                if (inPhase > 12.0) Enter(Phase::Descend, t);
                return false;
            }
            case Phase::Descend: {
                auto* heli = dynamic_cast<Game::Vehicle::DrivableHelicopter*>(r.vehicle.Get());
                Axis("Vertical", 0.f);
                Axis("Horizontal_R", 0.f);
                Axis("Vertical_Heli", -1.f);
                if (!heli || heli->IsGrounded() || inPhase > 20.0) Enter(Phase::LeaveCopter, t);
                return false;
            }
            case Phase::LeaveCopter:
                Axis("Vertical_Heli", 0.f);
                if (!access->inVehicle()) return true;
                PressAction();
                return inPhase > 4.0;
            case Phase::Done:
                return true;
        }
        return true;
    };
    leg.end = [] {
        R().vehicle.Reset();
        R().path.clear();
    };
    AddLeg(std::move(leg));
}

}  // namespace content::vehicles
