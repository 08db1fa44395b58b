#pragma once
// The people of the city: civilians, workers and officers on the mannequin, pooled and sent
// along the sidewalks by the traffic, dying as ragdolls; their line in the run's summary and
// the scripted player's leg that strikes one down.
#include "combat/Faction.h"

#include <string>

namespace engine {
class GameObject;
}
namespace content {
struct MannequinColors;
}

namespace content::people {

inline constexpr const char* kCivilianTemplate = "Civilian";
inline constexpr const char* kWorkerTemplate = "Worker";
inline constexpr const char* kOfficerTemplate = "Officer";
inline constexpr const char* kGangMemberTemplate = "GangMember";
inline constexpr const char* kPedestrianBehaviour = "PedestrianBehaviour";
inline constexpr const char* kSmartBehaviour = "SmartBehaviour";
inline constexpr const char* kSimpleBehaviour = "SimpleBehaviour";

// Templates, the summary line and the leg (start-up).
void RegisterPeople();
// The people's templates alone (the weapon templates must be registered already).
void RegisterPeopleTemplates();
// Gives the scene's traffic manager the people to spawn along the sidewalks of the city under
// `cityRoot`, the scene's pickup service the loot they drop, and places the spawn points of the
// people standing about on the sidewalks, streamed in and out with their sectors (after the
// stash is placed).
void PlacePeople(engine::GameObject* cityRoot);

// "people: <spawned> spawned, <active> active, <killed> killed, <ragdolls> ragdolls, wanted <stars>"
std::string PeopleSummaryLine();
// "talk: <n> greetings, <n> alarms, <n> cries for help, <n> battle cries": the phrases people spoke.
std::string TalkSummaryLine();

void AddPeopleLeg();

// The pickups a killed character drops (money and health packs), as templates.
void RegisterPeoplePickups();
void PlacePeoplePickups();

// A pooled character of the city on the mannequin: body, capsule, humanoid status of `faction`
// dying into the `ragdoll` template, the pedestrian and fighting behaviours, a greeting voice.
void BuildCharacter(engine::GameObject& root, const MannequinColors& colors, Game::Factions::Faction faction,
                    const std::string& ragdoll, float voicePitch = 170.f);

}  // namespace content::people
