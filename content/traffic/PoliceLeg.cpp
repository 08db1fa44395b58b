// The wanted leg of the scripted player: the hero takes a car from its driver, who is pulled out,
// then shoots people (a motorcycle's rider first, when one rides by) until the police want him
// at three stars; he waits on the street for the police cars and a police tank, keeping on the
// move so the crews stay in and shooting someone again when the stars would cool below three,
// until the tank's gun has fired at him; then he flies up high and away and hovers there while
// the police cool down, and comes down again once he is no longer wanted.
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
#include "content/combat/CombatLeg.h"
#include "content/hero/LegSteering.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/TrafficDriver.h"
#include "vehicles/TrafficManager.h"

#include <glm/geometric.hpp>

#include <cmath>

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

enum class Phase { Carjack, InCar, Crimes, Police, Escape, Hover, Land };

struct Run {
    Phase phase = Phase::Carjack;
    double phaseAt = 0;
    engine::Weak<DrivableVehicle> car;
    engine::Weak<Game::Character::HitEntity> target;
    bool placed = false;
    bool actionHeld = false;
    int pulledBefore = 0;
    int shotsBefore = 0;
    double placedAt = 0;
    Vec3 anchor{0.f}, away{0.f};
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
    Game::Character::HitEntity* best = nullptr;
    float bestD = 1e30f;
    if (TrafficManager* m = TrafficManager::TryInstance())
        for (const auto& w : m->SpawnedVehicles()) {
            DrivableVehicle* v = w.Get();
            if (!v || v->GetVehicleType() != Game::Vehicle::VehicleType::Motorbike) continue;
            auto* rider = v->GetComponentInChildren<DummyDriver>();
            Game::Enemy::DriverStatus* seat = rider && rider->DriverOnVehicle() ? rider->DriverStatus.Get() : nullptr;
            const float d = seat ? Flat(seat->transform().Position(), from) : 1e30f;
            if (seat && Alive(seat) && d < 30.f && d < bestD) best = seat, bestD = d;
        }
    if (best) return best;
    bestD = range;
    for (const auto& w : Game::Enemy::NpcCensus::Get().active) {
        BaseNPC* npc = w.Get();
        Game::Enemy::BaseStatusNPC* s = npc ? npc->StatusNpc.Get() : nullptr;
        if (!s || !Alive(s) || s->Faction == Faction::Police) continue;
        const float d = Flat(npc->transform().Position(), from);
        if (d < bestD) best = s, bestD = d;
    }
    return best;
}

// Turns on `victim` and fires while it is in the sights; closes in to firing range on foot, or is
// put down a short walk behind it when it is far (`bring`).
void ShootAt(Player& hero, Game::Character::HitEntity& victim, bool bring) {
    const Vec3 at = hero.transform().Position();
    const Vec3 pos = victim.transform().Position();
    const float d = Flat(at, pos);
    if (bring && d > 30.f) {
        Vec3 back = at - pos;
        back.y = 0.f;
        back = glm::length(back) > 1e-3f ? glm::normalize(back) : Vec3(0.f, 0.f, -1.f);
        const Vec3 spot = pos + back * 10.f;
        hero::PutHeroDown(hero, Vec3(spot.x, pos.y + 0.05f, spot.z), pos - spot);
        return;
    }
    // A seated rider's status sits at his hips; a walker's middle is about a metre up.
    const Vec3 aim = pos + Vec3(0.f, dynamic_cast<Game::Enemy::DriverStatus*>(&victim) ? 0.4f : 1.2f, 0.f);
    combat::LookAt(aim);
    Axis("Vertical", bring && d > kFireDistance - 4.f ? 1.f : 0.f);
    Button("Aim", d <= kFireDistance + 6.f);
    Button("Fire", d <= kFireDistance + 6.f && combat::OnTarget(aim, 4.f));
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
        if (hero->IsDead()) return t - r.phaseAt > 1.0;
        const Vec3 at = hero->transform().Position();
        const double inPhase = t - r.phaseAt;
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
                if (r.actionHeld) {
                    PressAction();  // up again
                } else if (access->GetInOffered() && access->LastDrivableVehicle.Get() == car &&
                           std::abs(car->Speed()) < 3.f) {
                    PressAction();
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
                    r.away = at;
                    return false;
                }
                if (Standing() <= kThreeStars - 1.f) {
                    Enter(Phase::Police, t);
                    r.anchor = at;
                    return false;
                }
                if (inPhase < 0.5) {
                    if (auto* wc = Weapons()) wc->ChooseSlot(kPistolSlot);
                    return false;
                }
                Game::Character::HitEntity* victim = r.target.Get();
                if (!Alive(victim) || std::fmod(inPhase, 8.0) < 0.02) {
                    victim = NextVictim(at, 1e9f);
                    r.target = victim;
                }
                if (victim) ShootAt(*hero, *victim, true);
                return inPhase > 90.0;
            }
            case Phase::Police: {
                // On the street where the police come, never standing still (a crew gets out only
                // by a man standing), until the tank's gun has fired at him.
                const bool fired = TrafficManager::Stats().tankShots > r.shotsBefore;
                if ((fired && inPhase > 1.5) || inPhase > 100.0 || hero->Health.Current < 50.f) {
                    Enter(Phase::Escape, t);
                    r.away = r.anchor;
                    return false;
                }
                // Wanted less than three stars again: one more shot at someone near.
                Game::Character::HitEntity* victim = r.target.Get();
                if (Standing() > kThreeStars - 0.5f) {
                    if (!Alive(victim)) {
                        victim = NextVictim(at, 40.f);
                        r.target = victim;
                    }
                } else {
                    victim = nullptr;
                }
                if (victim) {
                    ShootAt(*hero, *victim, false);
                } else {
                    Button("Aim", false);
                    Button("Fire", false);
                }
                // Round a small circle at a run.
                const float a = static_cast<float>(inPhase) * 0.6f;
                hero::SteerToward(at, r.anchor + Vec3(std::cos(a) * 6.f, 0.f, std::sin(a) * 6.f), 1.f);
                return false;
            }
            case Phase::Escape: {
                // Up above the roofs, far from the police.
                Button("Fire", false);
                Button("Aim", false);
                if (auto* wc = Weapons(); wc && inPhase < 0.1) wc->ActivateFists();
                Button("Fly", !hero->IsFlying() && std::fmod(inPhase, 1.0) < 0.1);
                Axis("Vertical", hero->IsFlying() ? 1.f : 0.f);
                Axis("Horizontal", 0.f);
                Vec3 dir = -r.away;
                dir.y = 0.f;
                dir = glm::length(dir) > 50.f ? glm::normalize(dir) : Vec3(1.f, 0.f, 0.f);
                combat::LookAt(r.away + dir * 220.f + Vec3(0.f, kHoverHeight + 15.f, 0.f));
                Button("Sprint", hero->IsFlying() && at.y > kHoverHeight - 10.f);
                if (hero->IsFlying() && at.y > kHoverHeight - 5.f && Flat(at, r.away) > 150.f) Enter(Phase::Hover, t);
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
                abilities::PitchView(-35.f);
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
