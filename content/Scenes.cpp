#include "content/Scenes.h"
#include "content/CorePlacement.h"
#include "content/SaveMigrationPlacement.h"

#include "engine/scene/SceneManager.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::Register(kMenuScene, BuildMenuScene);
    engine::SceneManager::Register(kGameScene, BuildGameScene);
    engine::SceneManager::Register(kPerformanceScene, BuildPerformanceScene);
}

void BuildMenuScene(engine::Scene& scene) {
    PlaceCoreManagers(scene, false);
    PlaceSaveMigration(scene);
}

void BuildGameScene(engine::Scene& scene) { PlaceCoreManagers(scene, true); }

void BuildPerformanceScene(engine::Scene& scene) { PlaceCoreManagers(scene, false); }

}  // namespace content
