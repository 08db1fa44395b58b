/*
 * Builds the level buttons from the stored profile and starts the chosen level. Each button calls
 * back into SelectLevel, which records the choice, opens the loading panel and schedules the scene
 * load.
 */
#include "hud/LevelSelectManager.h"

#include "app/Constants.h"
#include "app/MApplication.h"
#include "core/LevelsProfile.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "hud/LevelButtonController.h"
#include "hud/MenuPanelManager.h"

void LevelSelectManager::Awake() {
    // Done before the loop, so the first button already reads as available. The stored entry is
    // read and changed, which keeps its other fields.
    if (!core::LevelsProfile::GetLevelInfo(1).IsAvailable) {
        core::LevelInfo first = core::LevelsProfile::GetLevelInfo(1);
        first.IsAvailable = true;
        core::LevelsProfile::SetLevelInfo(1, first);
    }
    const engine::GameObject* prefab = LevelButtonPrefab.Get();
    if (!prefab) return;
    // The buttons keep this callback, so it holds a weak reference and does nothing once the
    // manager is gone.
    engine::Weak<LevelSelectManager> self(this);
    for (int level = 1; level <= LevelsCount; ++level) {
        engine::GameObject* copy = engine::Instantiate(prefab, &transform());
        if (!copy) continue;
        copy->transform().SetLocalScale(engine::Vec3(1.f));
        if (auto* button = copy->GetComponent<LevelButtonController>())
            button->Init(
                [self](int chosen) {
                    if (LevelSelectManager* m = self.Get()) m->SelectLevel(chosen);
                },
                core::LevelsProfile::GetLevelInfo(level), level);
        copy->SetActive(true);
    }
}

void LevelSelectManager::SelectLevel(int level) {
    engine::Log::Info("Selected level = {}", level);
    MApplication::CurrentLevel = level;
    if (::MenuPanelManager* manager = MenuPanelManager.Get()) manager->OpenPanel(LoadingPanel.Get());
    // The delay gives the loading panel time on screen before the scene changes.
    Invoke(kLoadLevelCall, LoadDelay,
           [] { engine::SceneManager::LoadScene(Constants::SceneName(Constants::Scenes::Game)); });
}
