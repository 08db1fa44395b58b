// The mechs leg of the scripted player: the hero walks to a parked mech (one is parked in the
// street beside him when none stands near), gets in, walks it down the street, turns it, fires
// the lasers and the launcher ahead, and gets out. Everything goes through the player's axes and
// buttons.
#include "content/autoplay/AutoplayRoute.h"
#include "content/city/CityMap.h"
#include "content/hero/LegSteering.h"
#include "content/vehicles/MechSteering.h"
#include "content/vehicles/MechTemplates.h"
#include "content/vehicles/VehicleViews.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/DrivableMech.h"
#include "vehicles/MechAnimationController.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace content::vehicles {

namespace {

using engine::Vec3;
using Game::Character::PlayerInteractionsManager;
using Game::Mech::DrivableMech;
using namespace autoplay;

// The step goes through these in the written order; a phase that gives up ends the leg instead.
enum class Phase { Find, Walk, Enter, StandUp, Forward, Turn, Fire, Launch, Leave, Done };

// State of one run, replaced as a whole when the leg begins, so nothing carries over from the run
// before.
struct Run {
    Phase phase = Phase::Find;
    // Leg time at which the phase began; the limits inside a phase count from here.
    double phaseAt = 0;
    // Weak, so a mech destroyed in the meantime reads as null.
    engine::Weak<DrivableMech> mech;
    bool actionHeld = false;
    // Set before the attempt to move the hero to a kerb, so it is tried at most once a run.
    bool putDown = false;
    Vec3 way{0.f, 0.f, -1.f};  // the open way it walks
};

// Left on a roof or in a yard by the leg before, out of reach of any street: down at the kerb.
bool PutDownAtKerb(Game::Character::Player& hero) {
    auto* map = engine::World::Get().FindObjectOfType<city::CityMap>(true);
    return map && hero::PutHeroDownAtKerb(hero, map->Layout(), hero.transform().Position());
}

// One state for the begin, step and end lambdas, which capture nothing.
Run& R() {
    static Run r;
    return r;
}

constexpr float kNearEnough = 35.f;  // a parked mech farther than this is not walked to

// Lets go of the inputs on a phase change, so a stick or button held by one phase does not carry
// into the next. Clearing actionHeld makes the next PressAction() a press and not a release.
void Enter(Phase p, double t) {
    R().phase = p;
    R().phaseAt = t;
    ReleaseAll();
    R().actionHeld = false;
}

// Toggles the button on each call, down on one step and up on the next, which gives fresh presses
// for as long as a phase keeps calling it.
void PressAction() {
    R().actionHeld = !R().actionHeld;
    Button(PlayerInteractionsManager::kActionButton, R().actionHeld);
}

// Nearest active mech that has no controller and can be entered, or null. bestD starts at
// kNearEnough, so one comparison serves both the range limit and the search for the minimum.
DrivableMech* NearestMech(const Vec3& at) {
    DrivableMech* best = nullptr;
    float bestD = kNearEnough;
    for (DrivableMech* m : engine::World::Get().FindObjectsOfType<DrivableMech>()) {
        const float d = glm::length(m->transform().Position() - at);
        if (d < bestD && !m->controller() && m->IsAbleToEnter() && m->gameObject().ActiveInHierarchy()) best = m, bestD = d;
    }
    return best;
}

// Of eight ways round `at`, the one open the farthest at body height.
Vec3 OpenWay(const Vec3& at) {
    namespace L = engine::PhysicsLayer;
    const uint32_t solid = engine::Layers::Bit(L::SimpleStaticObject) | engine::Layers::Bit(L::ComplexStaticObject) |
                           engine::Layers::Bit(L::BigDynamic);
    Vec3 best(0.f, 0.f, -1.f);
    float bestRoom = -1.f;
    for (int k = 0; k < 8; ++k) {
        // Steps of 45 degrees starting from +Z: k = 2 gives 90 degrees, which is +X.
        const float a = glm::radians(45.f * float(k));
        const Vec3 d(std::sin(a), 0.f, std::cos(a));
        engine::RaycastHit hit;
        // The ray starts 2 m up and 3 m out, away from the mech's own centre. One that hits
        // nothing counts as its full 60 m.
        const float room = engine::Physics::Raycast(at + Vec3(0.f, 2.f, 0.f) + d * 3.f, d, &hit, 60.f, solid,
                                                    engine::QueryTriggerInteraction::Ignore)
                               ? hit.distance
                               : 60.f;
        // Strictly greater, so of equally open ways the first one tried wins.
        if (room > bestRoom) bestRoom = room, best = d;
    }
    return best;
}

}  // namespace

void AddMechLeg() {
    Leg leg;
    leg.name = "mechs";
    leg.order = kLegMechs;
    // StandUp to Launch take 2 + 10 + 2.2 + 1.5 + 2 = 17.7 s of this; finding, walking, entering
    // and leaving share the rest.
    leg.maxSeconds = 30;
    leg.available = [] { return Game::Character::Player::Current() && PlayerInteractionsManager::Instance(); };
    leg.begin = [] { R() = Run{}; };
    leg.step = [](double t) {
        Run& r = R();
        Game::Character::Player* hero = Game::Character::Player::Current();
        PlayerInteractionsManager* access = PlayerInteractionsManager::Instance();
        if (!hero || !access) return true;
        const double inPhase = t - r.phaseAt;
        DrivableMech* mech = r.mech.Get();
        switch (r.phase) {
            case Phase::Find: {
                // Dead or still in a vehicle: wait for that to pass, until 10 s into the leg.
                if (hero->IsDead() || access->inVehicle()) return t > 10.0;
                const Vec3 at = hero->transform().Position();
                mech = NearestMech(at);
                const bool parked = mech != nullptr;
                if (!mech) mech = dynamic_cast<DrivableMech*>(ParkOnStreet(kBigfootMech, at, 3.f, 40.f));
                // No mech could be parked near him either: move him to a kerb and search again
                // from there on the next step.
                if (!mech && !r.putDown) {
                    r.putDown = true;
                    if (PutDownAtKerb(*hero)) return false;
                }
                // The search repeats on each step and gives up after 5 s.
                if (!mech) return inPhase > 5.0;
                engine::Log::Info("mechs leg: to {} {} {:.0f} m away", parked ? "the parked" : "a street-side",
                                  mech->gameObject().Name(), glm::length(mech->transform().Position() - at));
                r.mech = mech;
                Enter(Phase::Walk, t);
                return false;
            }
            case Phase::Walk: {
                // The first entry point is the goal; without one there is nowhere to walk to.
                if (!mech || mech->VehiclePoints.EnterFromPositions.empty()) return true;
                const Vec3 door = mech->VehiclePoints.EnterFromPositions.front()->transform().Position();
                const Vec3 at = hero->transform().Position();
                Vec3 to = door - at;
                to.y = 0.f;
                // The offer must be for this mech, as another vehicle on the way could be the one
                // offered.
                const bool offered = access->GetInOffered() && access->LastDrivableVehicle.Get() == mech;
                if (offered && glm::length(to) < 3.f) {
                    Enter(Phase::Enter, t);
                    return false;
                }
                Button("Sprint", glm::length(to) > 6.f);
                // Held up by something low: a hop now and then.
                Button("Jump", std::fmod(inPhase, 2.0) > 1.9);
                // The last 1.5 m go at 0.4 of the full stick, so that he does not run past the
                // entry point.
                hero::SteerToward(at, door, glm::length(to) > 1.5f ? 1.f : 0.4f);
                return inPhase > 25.0;
            }
            case Phase::Enter:
                // Checked before pressing: the same button also gets him out, so one more press
                // once inside could undo the entry.
                if (access->inVehicle()) {
                    Enter(Phase::StandUp, t);
                    return false;
                }
                PressAction();
                return inPhase > 5.0;
            case Phase::StandUp:
                // 2 s cover the stand-up clip of 1.5 s and its blends of 0.1 and 0.2. The open way
                // is measured after that, once, from where the mech stands.
                if (inPhase < 2.0 || !mech) return false;
                r.way = OpenWay(mech->transform().Position());
                Enter(Phase::Forward, t);
                return false;
            case Phase::Forward: {
                // Round to the open way on the spot, then down it.
                if (!mech) return true;
                const float error = std::fabs(MechHeadingError(mech->transform(), r.way));
                Axis("Horizontal", MechTurnToward(mech->transform(), r.way));
                // Walks only within 15 degrees of the way, while the turn axis keeps correcting;
                // with a larger error it turns on the spot.
                Axis("Vertical", error < 15.f ? 1.f : 0.f);
                // The comma expression switches the phase and still yields false, so the leg goes
                // on. The next phases use the same form.
                return inPhase > 10.0 ? (Enter(Phase::Turn, t), false) : false;
            }
            // For the spider, 1.5 s of full stick at kSpiderTurnRate, 60 degrees per second, come
            // to about 90 degrees.
            case Phase::Turn:
                // A quarter turn to the right: the big-foot's button, the spider's stick.
                if (mech && mech->controller() && mech->GetComponent<Game::Mech::MechAnimationController>()->isSpider)
                    Axis("Horizontal", inPhase < 1.5 ? 1.f : 0.f);
                else
                    Button("TurnRight", inPhase < 0.3);
                // Longer than the big-foot's quarter-turn clip of 1.6 s, so the turn is over
                // before the firing starts.
                return inPhase > 2.2 ? (Enter(Phase::Fire, t), false) : false;
            case Phase::Fire:
                // Held for the whole phase; Enter() lets go of it.
                Button("Fire", true);
                return inPhase > 1.5 ? (Enter(Phase::Launch, t), false) : false;
            case Phase::Launch:
                // Pressed for half a second, then 1.5 s pass before he gets out.
                Button("Fire2", inPhase < 0.5);
                return inPhase > 2.0 ? (Enter(Phase::Leave, t), false) : false;
            case Phase::Leave:
                if (!access->inVehicle()) return true;
                PressAction();
                return inPhase > 5.0;
            case Phase::Done:
                return true;
        }
        return true;
    };
    // Releases the inputs once more, since a phase that ends the leg by returning true does not go
    // through Enter().
    leg.end = [] {
        ReleaseAll();
        R().mech.Reset();
    };
    AddLeg(std::move(leg));
}

}  // namespace content::vehicles
