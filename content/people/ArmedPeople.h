#pragma once
// What the people fight with: their animator (the hero's locomotion with the arms' attack layer
// hooked to the character's own weapons), the combat behaviour template with its weapon owner,
// animation driver, navigation agent and collision sensors, and the weapon cases of officers,
// gang members and workers.
#include "engine/render/Color.h"

#include <memory>

namespace engine {
class AnimatorController;
class GameObject;
}  // namespace engine

namespace content::people {

inline constexpr const char* kOfficerWeapons = "OfficerWeapons";
inline constexpr const char* kGangWeapons = "GangWeapons";
inline constexpr const char* kFistsOnly = "FistsOnly";

// One controller shared by every person.
std::shared_ptr<engine::AnimatorController> PeopleAnimatorController();
// The combat behaviour on the root of its template.
void BuildSmartBehaviour(engine::GameObject& root);
// The weapon cases (the weapon templates must be registered already).
void RegisterWeaponCases();
// The scripted player's leg that picks a fight with an armed passer-by.
void AddFightLeg();

}  // namespace content::people
