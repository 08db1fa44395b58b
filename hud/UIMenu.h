#pragma once
// The main menu's actions: a new game (after a confirmation), the Back key's way out through the
// open sub-panels, and the store pages. Instance: the first one registered stays.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string>

class MenuPanelManager;
class LoadSceneController;
namespace engine {
class Animator;
}

namespace Game::UI {

class UIMenu : public engine::Behaviour {
public:
    engine::Weak<MenuPanelManager> PanelManager;
    engine::Weak<LoadSceneController> SceneController;
    engine::Weak<engine::Animator> LoadingPanel;
    engine::Weak<engine::GameObject> Background1;
    engine::Weak<engine::GameObject> SettingsPanels;
    engine::Weak<engine::GameObject> AchievemetsPanels;
    std::string StoreAddress;
    std::string AppId;
    std::string DeveloperPage;

    static UIMenu* Instance() { return Slot().Get(); }

    void Awake() override;
    void OnDestroy() override;
    // Play: the loading panel and the game scene.
    void Play();
    // Asks first: all progress is lost.
    void StartNewGame();
    void CloseApplication();
    void MoreGames();
    void Rateus();

private:
    static engine::Weak<UIMenu>& Slot() {
        static engine::Weak<UIMenu> slot;
        return slot;
    }
};

}  // namespace Game::UI
