#pragma once
// The ragdolls a body felled by a hero power lies as for good: burnt by the laser, the flame or a
// blast, wrapped in a web, lifted by balloons, held in a bubble, or plain after a takedown. One
// look per kind of death, whoever died; put away, the balloons pop and the bubble bursts.
#include "player/PlayerDieManager.h"

#include <string>
#include <vector>

namespace content::people {

inline constexpr const char* kBurntRagdoll = "BurntRagdoll";
inline constexpr const char* kPowerRagdoll = "PowerRagdoll";
inline constexpr const char* kBalloonRagdoll = "BalloonRagdoll";
inline constexpr const char* kBubbleRagdoll = "BubbleRagdoll";

void RegisterSpecialRagdolls();
// The death manager's choice of ragdoll by the killing damage.
std::vector<Game::Character::PlayerDieManager::RagdolChanger> SpecialRagdollChangers();
// "special ragdolls: <n> burnt, <n> webbed, <n> balloons, <n> bubbles, <n> taken down"
std::string SpecialRagdollsSummaryLine();

}  // namespace content::people
