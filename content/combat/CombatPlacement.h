#pragma once
// The combat pieces of the game scene: the weapon effects (muzzle flash, shot effects, trace), the
// hit effects' particles, the ammunition items with their reserves, and the damage dummies on a
// training ground near the hero's start, off the carriageways so the traffic passes them.
#include "engine/math/Types.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::combat {

inline constexpr const char* kDummyName = "DamageDummy";
inline constexpr int kDummyCount = 4;
inline constexpr float kDummyDistance = 9.f;

void PlaceCombat(engine::Scene& scene, engine::GameObject* hero);
// The dummies in a row `distance` ahead of a point facing `yaw` degrees (moved there when placed).
void PlaceDamageDummies(const engine::Vec3& at, float yaw, float distance);
// Moves the training ground to where the view on the dummies is clear of the streamed-in city and
// nothing of it stands on a carriageway: the nearest such place within 8 m, the current heading
// first, else the first free one of the other seven. Nothing changes when none is free.
void ClearTrainingGround();

}  // namespace content::combat
