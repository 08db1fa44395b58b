#include "hud/UIGame.h"

#include "hud/GameplayUtils.h"

namespace Game::UI {

void UIGame::Awake() {
    GameplayUtils::ResumeGame();
    Slot() = this;
}

void UIGame::Pause() {
    OnPausePanelOpen();
    GameplayUtils::PauseGame();
}

void UIGame::Resume() {
    GameplayUtils::ResumeGame();
}

}  // namespace Game::UI
