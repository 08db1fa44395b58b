#pragma once
// The hero's ragdoll: the mannequin's model with its bones on rigid bodies joined by limited
// hinges (hips, chest, head, upper and lower arms and legs), registered as a template. A knocked
// down or killed body swaps its animated model for a copy, posed bone by bone.
namespace content::hero {

inline constexpr const char* kHeroRagdoll = "HeroRagdoll";

void RegisterHeroRagdoll();

}  // namespace content::hero
