#pragma once
// The hero's ragdoll: the mannequin's model with its bones on rigid bodies joined by limited
// hinges (hips, chest, head, upper and lower arms and legs), registered as a template. A knocked
// down or killed body swaps its animated model for a copy, posed bone by bone.
#include "engine/anim/HumanBodyBones.h"

namespace engine {
class GameObject;
class Transform;
}

namespace content {
struct MannequinColors;
}

namespace content::hero {

inline constexpr const char* kHeroRagdoll = "HeroRagdoll";

void RegisterHeroRagdoll();
// The same ragdoll under `root` in other colours (the people of the city).
void BuildMannequinRagdoll(engine::GameObject& root, const MannequinColors& colors);
// A bone of the mannequin anywhere under `root`, by its name.
engine::Transform* MannequinBone(engine::GameObject& root, engine::HumanBodyBones bone);

}  // namespace content::hero
