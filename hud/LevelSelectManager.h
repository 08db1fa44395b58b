#pragma once
// The level screen of the level mode: one button per level from the stored availability and
// stars; a chosen level opens the loading panel and loads the game half a second later.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

class MenuPanelManager;
namespace engine {
class Animator;
}

class LevelSelectManager : public engine::Behaviour {
public:
    static constexpr const char* kLoadLevelCall = "LoadLevel";

    engine::Weak<::MenuPanelManager> MenuPanelManager;
    engine::Weak<engine::Animator> LoadingPanel;
    engine::Weak<engine::GameObject> LevelButtonPrefab;
    int LevelsCount = 0;
    double LoadDelay = 0.5;

    // Level 1 is always open; the buttons are made here.
    void Awake() override;
    void SelectLevel(int level);
};
