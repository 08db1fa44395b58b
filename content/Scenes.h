#pragma once
// The game's scenes. Each builder places the managers, spawn points and templates of its scene.
namespace engine {
class Scene;
}

namespace content {

inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kGameScene = "Game";
inline constexpr const char* kPerformanceScene = "PerformanceDetecting";

void RegisterScenes();

void BuildGateScene(engine::Scene& scene);
void BuildMenuScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);
void BuildPerformanceScene(engine::Scene& scene);

}  // namespace content
