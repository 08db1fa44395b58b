#pragma once
// The app shell's screens: the privacy gate of the first scene, the main menu with its settings,
// loading bar and dialog, the first-run performance test, and the game scene's HUD.
#include <string>

namespace engine {
class Scene;
}

namespace content::shell {

inline constexpr const char* kGateScene = "Start";

void PlacePrivacyGate(engine::Scene& scene);
void PlaceMainMenu(engine::Scene& scene);
void PlacePerformanceTest(engine::Scene& scene);
void PlaceGameHud(engine::Scene& scene);

// The shell's autoplay legs and summary line.
void RegisterShell();

// What the summary line reports.
void NoteSceneBuilt(const std::string& name);
void NotePause();
void NoteFeedLeaving(int shown);

}  // namespace content::shell
