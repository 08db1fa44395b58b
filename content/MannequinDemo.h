#pragma once
// The mannequin content: its templates and the animation demonstration scene.
namespace content {

inline constexpr const char* kAnimDemoScene = "AnimDemo";

// Registers the mannequin templates, their animation events and the demonstration scene.
void RegisterMannequinContent();

}  // namespace content
