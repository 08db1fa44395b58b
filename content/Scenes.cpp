#include "content/Scenes.h"

#include "engine/scene/SceneManager.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::Register(kMenuScene, BuildMenuScene);
    engine::SceneManager::Register(kGameScene, BuildGameScene);
    engine::SceneManager::Register(kPerformanceScene, BuildPerformanceScene);
}

void BuildMenuScene(engine::Scene&) {}

void BuildGameScene(engine::Scene&) {}

void BuildPerformanceScene(engine::Scene&) {}

}  // namespace content
