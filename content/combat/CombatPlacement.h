#pragma once
// The combat pieces of the game scene: the weapon effects (muzzle flash, shot effects, trace), the
// hit effects' particles, the ammunition items with their reserves, and the damage dummies on a
// training ground in front of the hero's start.
#include "engine/math/Types.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::combat {

inline constexpr const char* kDummyName = "DamageDummy";
inline constexpr int kDummyCount = 4;

void PlaceCombat(engine::Scene& scene, engine::GameObject* hero);
// The dummies in a row `distance` ahead of a point facing `yaw` degrees.
void PlaceDamageDummies(const engine::Vec3& at, float yaw, float distance);

}  // namespace content::combat
