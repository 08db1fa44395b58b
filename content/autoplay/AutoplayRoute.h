#pragma once
// The scripted player's route (--autoplay): an ordered list of legs, each written beside the
// subsystem it shows off (content/<area>/...Leg.cpp) and added from that area's registration.
// A leg presses the named axes and buttons through Axis/Button, so the run goes through the same
// input path as a played one. Legs whose subsystem is not in the running scene skip themselves;
// after the last leg the route starts again (soak runs). Between legs every control is released.
#include <functional>
#include <string>

namespace content::autoplay {

// Places in the route, ordered so each bounded run (--seconds) finds what it reports: the
// walking by 120 s, the climb, flight, rope and the first kill by 180 s, two vehicles entered
// and a kilometre driven by 240 s, three wanted stars, a police tank's shot and the police cooled
// down by 360 s. Budgets (game seconds): shell ~11, on foot <= 57, people <= 15, climb <= 45,
// flight <= 45, vehicles <= 130 (the helicopter is entered some 60 s in); then combat <= 30,
// fight <= 12, wanted <= 200 (some 70 as a rule), kick and ride <= 42, mechs <= 30, death <= 90,
// swim <= 150, and the pause leg (900).
enum LegOrder : int {
    kLegShell = 10,       // menu and scene flow, outside "Game"
    kLegTraffic = 45,  // street level, only while no hero walks
    kLegCameraFlight = 50,
    kLegOnFoot = 100,
    kLegPeople = 160,
    kLegAbilities = 200,  // flight (out of the police's reach after the first kill), then climb
    kLegVehicles = 300,
    kLegCombat = 400,
    kLegFight = 450,
    kLegKickAndRide = 500,
    kLegMechs = 550,
    kLegDeath = 600,
    kLegSwim = 700,
};

struct Leg {
    std::string name;
    int order = 0;
    double maxSeconds = 60.0;             // a leg that never says done is cut off here
    std::function<bool()> available;      // empty or true: runs; false: skipped this time round
    std::function<void()> begin;          // optional
    std::function<bool(double legSeconds)> step;  // every frame; true when the leg is done
    std::function<void()> end;            // optional, also after a cut-off
};

// Adds a leg (from a registration function). Same name again replaces it.
void AddLeg(Leg leg);
void ClearLegs();  // tests

// Publish as the scripted player's own input source.
void Axis(const std::string& name, float value);
void Button(const std::string& name, bool held);
void ReleaseAll();

// Called once per frame before the world advances, when --autoplay is on.
void Frame();
// The leg running now ("" before the first frame), and how many legs were completed.
std::string CurrentLeg();
int CompletedLegs();

}  // namespace content::autoplay
