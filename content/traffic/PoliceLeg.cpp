// The wanted leg of the scripted player: the hero takes a car from its driver, who is pulled out,
// then shoots people (a motorcycle's rider first, when one rides by at a safe distance) until the
// police want him at three stars, holding fire while a vehicle is in the line of fire (its blast
// would be his death). Police take only the places of traffic that goes, so he flies along the
// streets to another one a few blocks off; the police cars and tanks sent on the way meet him
// there, where he crosses a tank's way until its gun has fired at him, shooting someone again
// when the stars would cool below three. Then he flies off along the streets, straight up high
// over the last one, hovers there while the police cool down and comes down again.
#include "content/traffic/PoliceLeg.h"

#include "combat/AmmoManager.h"
#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/DriverStatus.h"
#include "combat/FactionsManager.h"
#include "combat/NpcCensus.h"
#include "combat/WeaponController.h"
#include "content/abilities/FlightView.h"
#include "content/autoplay/AutoplayRoute.h"
#include "content/city/CityMap.h"
#include "content/combat/CombatLeg.h"
#include "content/hero/LegSteering.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/TargetManager.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/TrafficDriver.h"
#include "vehicles/TrafficManager.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace content::traffic {

namespace {

using engine::Vec3;
using Game::Character::Player;
using Game::Character::PlayerInteractionsManager;
using Game::Enemy::BaseNPC;
using Game::Factions::Faction;
using Game::Traffic::TrafficManager;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::DummyDriver;
using namespace autoplay;

constexpr int kPistolSlot = 2;
// Three stars: a police standing of -6 to -7.5 (at -8 there are four).
constexpr float kThreeStars = -6.f;
constexpr float kFireDistance = 14.f;
constexpr float kHoverHeight = 45.f;
// How far a vehicle's blast reaches.
constexpr float kBlastReach = 8.f;
// How far the flight to another street goes: past the streets round the one he left, whose
// traffic then goes away.
constexpr float kMoveDistance = 250.f;
// Over the cars and the traffic lights, under the roofs.
constexpr float kStreetFlightHeight = 12.f;
// Where he crosses a police tank's way: ahead of it, inside its gun's reach.
constexpr float kBeforeTank = 11.f;

enum class Phase { Carjack, InCar, Crimes, Move, Police, Escape, Hover, Land };

// A flight to another street: along the streets between (no roof in the way), down onto a kerb.
struct Way {
    std::vector<Vec3> route;  // road points, the last one beside the kerb
    size_t next = 0;
    Vec3 kerb{0.f};
};

struct Run {
    Phase phase = Phase::Carjack;
    double phaseAt = 0;
    engine::Weak<DrivableVehicle> car;
    engine::Weak<Game::Character::HitEntity> target;
    bool placed = false;
    bool actionHeld = false;
    int pulledBefore = 0;
    int shotsBefore = 0;
    int tanksBefore = 0;
    double placedAt = 0;
    float blocked = 0.f;  // seconds the line of fire has been blocked
    engine::Weak<Game::Character::HitEntity> skip;  // out of a clear shot for long: someone else
    Vec3 anchor{0.f};
    bool threat = false;  // a police tank close by as he takes off
    Vec3 threatAt{0.f};
    Way way;
    bool flown = false;
    double flyingAt = 0;
};

Run& R() {
    static Run r;
    return r;
}

Player* Hero() { return Player::Current(); }
PlayerInteractionsManager* Access() { return PlayerInteractionsManager::Instance(); }

float Standing() {
    auto* f = Game::Factions::FactionsManager::TryInstance();
    return f ? f->GetPlayerRelationsValue(Faction::Police) : 0.f;
}

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void Enter(Phase p, double t) {
    R().phase = p;
    R().phaseAt = t;
    R().placed = false;
    R().target = nullptr;
    R().blocked = 0.f;
    R().flown = false;
    R().threat = false;
    ReleaseAll();
    engine::Log::Info("autoplay: wanted leg phase {} at {:.1f} s, police standing {:.1f}", static_cast<int>(p),
                      engine::Time::Now(), Standing());
}

// One press of the get-in and get-out button: down one frame, up the next.
void PressAction() {
    Run& r = R();
    r.actionHeld = !r.actionHeld;
    Button(PlayerInteractionsManager::kActionButton, r.actionHeld);
}

// The nearest car of the traffic on its way with its driver seated.
DrivableVehicle* TrafficCarWithDriver(const Vec3& near) {
    TrafficManager* m = TrafficManager::TryInstance();
    if (!m) return nullptr;
    DrivableVehicle* best = nullptr;
    float bestD = 1e30f;
    for (const auto& w : m->SpawnedVehicles()) {
        DrivableVehicle* car = w.Get();
        if (!car || car->GetVehicleType() != Game::Vehicle::VehicleType::Car || car->controller()) continue;
        auto* driver = car->GetComponentInChildren<Game::Traffic::TrafficDriver>();
        auto* dummy = car->GetComponentInChildren<DummyDriver>();
        if (!driver || !driver->IsControlled) continue;
        if (!dummy || !dummy->DriverOnVehicle() || dummy->DriverDead) continue;
        const float d = Flat(car->transform().Position(), near);
        if (d < bestD) best = car, bestD = d;
    }
    return best;
}

bool Alive(const Game::Character::HitEntity* e) { return e && !e->IsDead() && e->gameObject().ActiveInHierarchy(); }

// The nearest person within `range` to shoot: a motorcycle's seated rider first, else a passer-by
// who is not of the police (a crime each, and a second one for a kill).
Game::Character::HitEntity* NextVictim(const Vec3& from, float range) {
    const Game::Character::HitEntity* skip = R().skip.Get();
    Game::Character::HitEntity* best = nullptr;
    float bestD = 1e30f;
    if (TrafficManager* m = TrafficManager::TryInstance())
        for (const auto& w : m->SpawnedVehicles()) {
            DrivableVehicle* v = w.Get();
            if (!v || v->GetVehicleType() != Game::Vehicle::VehicleType::Motorbike) continue;
            auto* rider = v->GetComponentInChildren<DummyDriver>();
            Game::Enemy::DriverStatus* seat = rider && rider->DriverOnVehicle() ? rider->DriverStatus.Get() : nullptr;
            const float d = seat ? Flat(seat->transform().Position(), from) : 1e30f;
            if (seat && seat != skip && Alive(seat) && d > kBlastReach + 4.f && d < 30.f && d < bestD)
                best = seat, bestD = d;
        }
    if (best) return best;
    bestD = range;
    for (const auto& w : Game::Enemy::NpcCensus::Get().active) {
        BaseNPC* npc = w.Get();
        Game::Enemy::BaseStatusNPC* s = npc ? npc->StatusNpc.Get() : nullptr;
        if (!s || s == skip || !Alive(s) || s->Faction == Faction::Police) continue;
        const float d = Flat(npc->transform().Position(), from);
        if (d < bestD) best = s, bestD = d;
    }
    return best;
}

// Whether the shot through the crosshair at `aim` meets `victim` first (the hero's own body
// aside): no vehicle, wall or other person in between.
bool LineOfFireClear(const Game::Character::HitEntity& victim, const Vec3& aim) {
    auto* targets = Game::Character::TargetManager::Get();
    engine::Camera* cam = engine::Camera::main();
    if (!targets || !cam) return true;
    const Vec3 from = cam->transform().Position();
    const Vec3 d = aim - from;
    const float len = glm::length(d);
    if (len < 1e-3f) return true;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from, d / len, len + 1.f, targets->ShootingLayerMask,
                                                                     engine::QueryTriggerInteraction::Ignore)) {
        auto* e = hit.collider ? hit.collider->GetComponentInParent<Game::Character::HitEntity>() : nullptr;
        if (e && e == Hero()) continue;
        return e == &victim;
    }
    return true;
}

// Turns on `victim` and fires while it is in the sights; closes in to firing range on foot, or is
// put down a short walk behind it when it is far (`bring`).
void ShootAt(Player& hero, Game::Character::HitEntity& victim, bool bring, bool putDown = true, bool keepMoving = false) {
    const Vec3 at = hero.transform().Position();
    const Vec3 pos = victim.transform().Position();
    const float d = Flat(at, pos);
    if (bring && putDown && d > 30.f) {
        Vec3 back = at - pos;
        back.y = 0.f;
        back = glm::length(back) > 1e-3f ? glm::normalize(back) : Vec3(0.f, 0.f, -1.f);
        const Vec3 spot = pos + back * 10.f;
        hero::PutHeroDown(hero, Vec3(spot.x, pos.y + 0.05f, spot.z), pos - spot);
        return;
    }
    // A seated rider's status sits at his hips; a walker's middle is about a metre up.
    const bool rider = dynamic_cast<Game::Enemy::DriverStatus*>(&victim) != nullptr;
    const Vec3 aim = pos + Vec3(0.f, rider ? 0.4f : 1.2f, 0.f);
    combat::LookAt(aim);
    // A shot into a vehicle sets it burning and then off, and its blast reaches some 8 m: he holds
    // fire until the line is clear, stepping sideways, and fires at a rider only from further off.
    const bool clear = LineOfFireClear(victim, aim) && (!rider || d > kBlastReach + 4.f);
    Run& r = R();
    r.blocked = clear ? 0.f : r.blocked + static_cast<float>(engine::Time::DeltaTime());
    Axis("Vertical", bring && d > kFireDistance - 4.f ? 1.f : (rider && d < kBlastReach + 6.f ? -1.f : 0.f));
    // Never still by the police (a crew gets out only by a man standing): sideways to and fro.
    const float side = keepMoving ? (std::fmod(engine::Time::Now(), 6.0) < 3.0 ? 1.f : -1.f) : 0.f;
    Axis("Horizontal", clear ? side : (std::fmod(r.blocked, 6.f) < 3.f ? 1.f : -1.f));
    Button("Aim", d <= kFireDistance + 6.f);
    Button("Fire", clear && d <= kFireDistance + 6.f && combat::OnTarget(aim, 4.f));
}

// The nearest police tank with its crew in, chasing.
DrivableVehicle* NearestPoliceTank(const Vec3& at) {
    TrafficManager* m = TrafficManager::TryInstance();
    if (!m) return nullptr;
    DrivableVehicle* best = nullptr;
    float bestD = 1e30f;
    for (const auto& w : m->SpawnedVehicles()) {
        DrivableVehicle* v = w.Get();
        if (!v || v->GetVehicleType() != Game::Vehicle::VehicleType::Tank) continue;
        auto* pilot = v->GetComponentInChildren<Game::Vehicle::Autopilot>();
        if (!pilot || !pilot->IsWorking()) continue;
        const float d = Flat(v->transform().Position(), at);
        if (d < bestD) best = v, bestD = d;
    }
    return best;
}

Vec3 NearestKerb(const Vec3& at) {
    auto* map = engine::World::Get().FindObjectOfType<city::CityMap>(true);
    const city::RoadGraph* walks = map ? &map->Layout().sidewalkGraph : nullptr;
    if (!walks || walks->points.empty()) return at;
    return walks->points[size_t(hero::NearestPoint(*walks, at))].point;
}

// The way along the streets to one some blocks from `at` (and as far from `avoid`, when given):
// of the streets at that distance, the one the shortest way leads to.
Way OtherStreet(const Vec3& at, const Vec3* avoid = nullptr) {
    Way best;
    auto* map = engine::World::Get().FindObjectOfType<city::CityMap>(true);
    if (!map) return best;
    const city::RoadGraph& roads = map->Layout().roadGraph;
    const int from = hero::NearestPoint(roads, at);
    float shortest = 1e30f;
    for (int i = 0; i < static_cast<int>(roads.points.size()); ++i) {
        const Vec3 p = roads.points[size_t(i)].point;
        const float d = Flat(p, at);
        if (d < kMoveDistance || d > kMoveDistance + 50.f || (avoid && Flat(p, *avoid) < kMoveDistance)) continue;
        if (std::abs(p.x) > city::kCityHalfSize - 60.f || std::abs(p.z) > city::kCityHalfSize - 60.f) continue;
        std::vector<Vec3> route = hero::GraphRoute(roads, from, i);
        float length = 0.f;
        for (size_t k = 1; k < route.size(); ++k) length += Flat(route[k - 1], route[k]);
        if (route.empty() || length >= shortest) continue;
        shortest = length;
        best.route = std::move(route);
    }
    if (!best.route.empty()) best.kerb = NearestKerb(best.route.back());
    return best;
}

// How far the way goes on straight from the hero's place toward its next point: past that he
// turns, and at full speed he would be carried into the houses at the corner.
float StraightAhead(const Way& w, const Vec3& at) {
    if (w.next >= w.route.size()) return 0.f;
    float run = Flat(at, w.route[w.next]);
    for (size_t k = w.next; k + 1 < w.route.size(); ++k) {
        const Vec3 a = w.route[k] - (k == w.next ? at : w.route[k - 1]);
        const Vec3 b = w.route[k + 1] - w.route[k];
        const float la = std::hypot(a.x, a.z), lb = std::hypot(b.x, b.z);
        if (la < 1e-3f || lb < 1e-3f || (a.x * b.x + a.z * b.z) / (la * lb) < 0.97f) break;
        run += lb;
    }
    return run;
}

// One step of a flight along `w`: the look, speed and stick toward its next point; true once
// its last point is passed.
bool FollowStreets(Way& w, const Vec3& at) {
    while (w.next < w.route.size() && Flat(at, w.route[w.next]) < 8.f) ++w.next;
    if (w.next >= w.route.size()) return true;
    // Over the traffic, at full speed where the streets run on straight.
    combat::LookAt(w.route[w.next] + Vec3(0.f, kStreetFlightHeight, 0.f));
    Axis("Vertical", 1.f);
    Button("Sprint", StraightAhead(w, at) > 50.f && at.y > 4.f);
    return false;
}

// Down onto the kerb of `w`, nearly straight down from over its street.
void DownOntoKerb(const Way& w) {
    combat::LookAt(w.kerb);
    Button("Sprint", false);
    Axis("Vertical", 1.f);
}

Game::Weapons::WeaponController* Weapons() {
    Player* p = Hero();
    return p ? p->GetWeaponController() : nullptr;
}

}  // namespace

void AddPoliceLeg() {
    Leg leg;
    leg.name = "wanted";
    // After the combat and the fights (well past the first minute of the route).
    leg.order = kLegFight + 20;
    leg.maxSeconds = 200;
    leg.available = [] {
        return Hero() && Access() && TrafficManager::TryInstance() && Game::Factions::FactionsManager::TryInstance();
    };
    leg.begin = [] {
        R() = Run{};
        R().pulledBefore = DummyDriver::Stats().pulledOut;
        R().shotsBefore = TrafficManager::Stats().tankShots;
        R().tanksBefore = TrafficManager::Stats().policeTanks;
        // A refill, as the ammunition pickups give one.
        if (AmmoManager* ammo = AmmoManager::Instance()) ammo->AddAmmo(Game::Weapons::AmmoTypes::mm9);
        Enter(Phase::Carjack, 0.0);
    };
    leg.step = [](double t) {
        Run& r = R();
        Player* hero = Hero();
        PlayerInteractionsManager* access = Access();
        if (!hero || !access) return true;
        // Shot down on the way: the police let a dead man go, and so does the route.
        const Vec3 at = hero->transform().Position();
        const double inPhase = t - r.phaseAt;
        if (hero->IsDead()) return t - r.phaseAt > 1.0;
        switch (r.phase) {
            case Phase::Carjack: {
                if (access->inVehicle()) {
                    Enter(Phase::InCar, t);
                    return false;
                }
                DrivableVehicle* car = r.car.Get();
                // Gone, or off somewhere else while the hero waits in its way: another one.
                if (car && (!car->gameObject().ActiveInHierarchy() || car->controller() ||
                            (!r.actionHeld && Flat(car->transform().Position(), at) > 40.f)))
                    car = nullptr;
                if (!car) {
                    r.car = car = TrafficCarWithDriver(at);
                    r.placed = false;
                    r.placedAt = t;
                }
                if (!car) {
                    if (inPhase > 30.0) Enter(Phase::Crimes, t);
                    return false;
                }
                // In its lane ahead of it, facing it: the car stops for him.
                if (!r.placed || (t - r.placedAt > 12.0 && !access->GetInOffered())) {
                    r.placed = true;
                    r.placedAt = t;
                    const engine::Transform& ct = car->transform();
                    Vec3 f = ct.Forward();
                    f.y = 0.f;
                    f = glm::length(f) > 1e-3f ? glm::normalize(f) : Vec3(0.f, 0.f, 1.f);
                    const Vec3 spot = ct.Position() + f * 14.f - ct.Right() * 0.4f;
                    hero::PutHeroDown(*hero, Vec3(spot.x, ct.Position().y + 0.05f, spot.z), -f);
                    return false;
                }
                const bool offered = access->GetInOffered() && access->LastDrivableVehicle.Get() == car;
                if (r.actionHeld) {
                    PressAction();  // up again
                } else if (offered && std::abs(car->Speed()) < 3.f) {
                    PressAction();
                } else if (!offered && std::abs(car->Speed()) < 3.f && Flat(car->transform().Position(), at) < 30.f) {
                    // Stopped short of him (at a light, behind another car): up to its door.
                    hero::SteerToward(at, car->transform().Position() - car->transform().Right() * 1.8f, 1.f);
                }
                if (inPhase > 45.0) Enter(Phase::Crimes, t);
                return false;
            }
            case Phase::InCar: {
                // Seated, with the driver pulled out and on his feet beside the car: out again.
                if (!access->inVehicle()) {
                    if (inPhase > 1.0) Enter(Phase::Crimes, t);
                    return false;
                }
                const bool pulled = DummyDriver::Stats().pulledOut > r.pulledBefore;
                if ((pulled && inPhase > 4.5) || inPhase > 12.0)
                    if (r.actionHeld || access->IsPossibleGetOut()) PressAction();
                return false;
            }
            case Phase::Crimes: {
                // Hurt badly by those who fight back: off into the air to wait out what he has.
                if (hero->Health.Current < 40.f) {
                    Enter(Phase::Escape, t);
                    r.way = OtherStreet(at);
                    return false;
                }
                if (Standing() <= kThreeStars - 1.f) {
                    Enter(Phase::Move, t);
                    r.way = OtherStreet(at);
                    return false;
                }
                if (inPhase < 0.5) {
                    if (auto* wc = Weapons()) wc->ChooseSlot(kPistolSlot);
                    return false;
                }
                // First clear of the car he left, out of its blast should a stray shot set it off.
                if (DrivableVehicle* car = r.car.Get();
                    car && car->gameObject().ActiveInHierarchy() && inPhase < 8.0 &&
                    Flat(car->transform().Position(), at) < kBlastReach + 4.f) {
                    Button("Aim", false);
                    Button("Fire", false);
                    Vec3 off = at - car->transform().Position();
                    off.y = 0.f;
                    off = glm::length(off) > 1e-3f ? glm::normalize(off) : Vec3(1.f, 0.f, 0.f);
                    hero::SteerToward(at, at + off * 10.f, 1.f);
                    return false;
                }
                Game::Character::HitEntity* victim = r.target.Get();
                if (r.blocked > 4.f) {
                    r.skip = victim;
                    r.blocked = 0.f;
                    victim = nullptr;
                }
                if (!Alive(victim) || std::fmod(inPhase, 8.0) < 0.02) {
                    victim = NextVictim(at, 1e9f);
                    r.target = victim;
                }
                if (victim) ShootAt(*hero, *victim, true);
                return inPhase > 90.0;
            }
            case Phase::Move: {
                // Off to a street a few blocks away: the traffic he leaves behind goes, and the
                // police take its places around him (they get only free ones).
                Button("Aim", false);
                Button("Fire", false);
                auto* c = hero->Controller();
                const bool down = c && c->OnGround();
                if (!hero->IsFlying()) {
                    if (r.flown && down) {
                        Enter(Phase::Police, t);
                        r.anchor = at;
                        return false;
                    }
                    Axis("Vertical", 0.f);
                    Button("Fly", down && std::fmod(inPhase, 1.0) < 0.1);
                    return false;
                }
                if (!r.flown) r.flyingAt = t;
                r.flown = true;
                Way& w = r.way;
                // A police tank sent after him on the way: down to meet it where it comes.
                if (w.next < w.route.size() && TrafficManager::Stats().policeTanks > r.tanksBefore) {
                    w.next = w.route.size();
                    w.kerb = NearestKerb(at);
                }
                if (down && t - r.flyingAt > 2.0) {
                    // Down on the kerb: out of the flight.
                    Axis("Vertical", 0.f);
                    Button("Fly", std::fmod(inPhase, 1.0) < 0.1);
                } else if (FollowStreets(w, at)) {
                    DownOntoKerb(w);
                }
                if (inPhase > 45.0) {
                    Enter(Phase::Police, t);
                    r.anchor = at;
                }
                return false;
            }
            case Phase::Police: {
                // On the street where the police come, never standing still (a crew gets out only
                // by a man standing), until the tank's gun has fired at him.
                const bool fired = TrafficManager::Stats().tankShots > r.shotsBefore;
                // Off at once once it has fired: its next rocket would come as soon as it reloads.
                if (fired || inPhase > 100.0 || hero->Health.Current < 50.f) {
                    DrivableVehicle* tank = NearestPoliceTank(at);
                    Enter(Phase::Escape, t);
                    r.threat = tank && Flat(tank->transform().Position(), at) < 40.f;
                    if (r.threat) r.threatAt = tank->transform().Position();
                    r.way = OtherStreet(at, r.threat ? &r.threatAt : nullptr);
                    if (r.way.route.empty()) r.way = OtherStreet(at);
                    return false;
                }
                // Wanted less than three stars again: one more shot at someone near.
                Game::Character::HitEntity* victim = r.target.Get();
                if (Standing() > kThreeStars) {
                    if (r.blocked > 4.f) {
                        r.skip = victim;
                        r.blocked = 0.f;
                        victim = nullptr;
                    }
                    if (!Alive(victim)) {
                        victim = NextVictim(at, 30.f);
                        r.target = victim;
                    }
                } else {
                    victim = nullptr;
                }
                if (victim) {
                    ShootAt(*hero, *victim, true, false, true);
                    return false;
                } else {
                    Button("Aim", false);
                    Button("Fire", false);
                }
                // Across the way of the nearest police tank at a run, in reach of its gun; else
                // round a small circle.
                const float a = static_cast<float>(inPhase) * 0.6f;
                Vec3 goal = r.anchor + Vec3(std::cos(a) * 6.f, 0.f, std::sin(a) * 6.f);
                bool sprint = false;
                if (DrivableVehicle* tank = NearestPoliceTank(at)) {
                    const engine::Transform& tt = tank->transform();
                    Vec3 f = tt.Forward(), side = tt.Right();
                    f.y = side.y = 0.f;
                    if (glm::length(f) > 1e-3f && glm::length(side) > 1e-3f) {
                        f = glm::normalize(f);
                        side = glm::normalize(side);
                        goal = tt.Position() + f * kBeforeTank + side * (std::sin(a) * 6.f);
                        // At a sprint across its front: a rocket aimed where he was goes wide.
                        sprint = Flat(tt.Position(), at) < kBeforeTank + 8.f;
                    }
                }
                hero::SteerToward(at, goal, 1.f);
                Button("Sprint", sprint);
                return false;
            }
            case Phase::Escape: {
                // Away along the streets, over the traffic, then straight up high over the last
                // one: out of reach of the police and of the roofs.
                Button("Fire", false);
                Button("Aim", false);
                if (auto* wc = Weapons(); wc && inPhase < 0.1) wc->ActivateFists();
                if (!hero->IsFlying()) {
                    Axis("Vertical", 0.f);
                    Button("Fly", std::fmod(inPhase, 1.0) < 0.1);
                    return inPhase > 60.0;
                }
                Axis("Horizontal", 0.f);
                if (r.threat && at.y < kStreetFlightHeight) {
                    // Steeply up first and away from the tank: its gun points no higher than a
                    // shallow slope and fires only ahead of it.
                    Vec3 off = at - r.threatAt;
                    off.y = 0.f;
                    off = glm::length(off) > 1e-3f ? glm::normalize(off) : Vec3(1.f, 0.f, 0.f);
                    combat::LookAt(at + off * 10.f + Vec3(0.f, 20.f, 0.f));
                    Axis("Vertical", 1.f);
                    Button("Sprint", true);
                } else if (FollowStreets(r.way, at)) {
                    combat::LookAt(at + Vec3(0.f, 30.f, 0.f) + hero->transform().Forward());
                    Axis("Vertical", 1.f);
                    Button("Sprint", false);
                    if (at.y > kHoverHeight) Enter(Phase::Hover, t);
                }
                return inPhase > 60.0;
            }
            case Phase::Hover: {
                // Still, high over the streets, until the police have cooled down.
                abilities::PitchView(0.f);
                if (Standing() >= 0.f && inPhase > 1.0) Enter(Phase::Land, t);
                return inPhase > 70.0;
            }
            case Phase::Land: {
                auto* c = hero->Controller();
                const bool down = c && c->OnGround();
                DownOntoKerb(r.way);
                Axis("Vertical", hero->IsFlying() && !down ? 1.f : 0.f);
                Button("Fly", down && hero->IsFlying() && std::fmod(inPhase, 1.0) < 0.1);
                return (down && !hero->IsFlying()) || inPhase > 40.0;
            }
        }
        return false;
    };
    leg.end = [] {
        if (auto* wc = Weapons()) wc->ActivateFists();
        R() = Run{};
    };
    AddLeg(std::move(leg));
}

}  // namespace content::traffic
