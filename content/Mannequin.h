#pragma once
// The humanoid mannequin: a skeleton of named bones ("metarig" as its root, "mixamorig:Hips"
// below it, then spine, chest, neck, head, arms, hands, legs and feet) with a body of boxes and
// capsules parented to the bones, in a few colour schemes. It stands on its root's origin,
// facing +Z, about 1.8 tall.
#include "engine/render/Color.h"

#include <memory>
#include <string>

namespace engine {
class AnimatorController;
class GameObject;
}  // namespace engine

namespace content {

struct MannequinColors {
    engine::Color skin, hair, shirt, trousers, shoes;
};

// Template names, one per colour scheme.
inline constexpr const char* kMannequinHero = "Mannequin";
inline constexpr const char* kMannequinCivilian = "MannequinCivilian";
inline constexpr const char* kMannequinWorker = "MannequinWorker";
inline constexpr const char* kMannequinOfficer = "MannequinOfficer";

MannequinColors HeroColors();
MannequinColors CivilianColors();
MannequinColors WorkerColors();
MannequinColors OfficerColors();

// Builds the skeleton and the body under `root`, and an Animator running `controller` (the
// demonstration controller when none) with root motion applied.
void BuildMannequin(engine::GameObject& root, const MannequinColors& colors,
                    std::shared_ptr<engine::AnimatorController> controller = nullptr);

void RegisterMannequins();

}  // namespace content
