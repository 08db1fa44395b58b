/*
 * Feeds the level's read-outs, pauses and resumes the game, leads back to the menu and ends the
 * level. The read-out setters do nothing when their widget is absent. Complete pauses the game,
 * opens the result panel and, after a win, writes progress to LevelsProfile.
 */
#include "hud/UIGame.h"

#include "app/MApplication.h"
#include "core/LevelsProfile.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/GameplayUtils.h"
#include "hud/MenuPanelManager.h"
#include "hud/UniversalYesNoPanel.h"
#include "hud/WinnerStarsController.h"

#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <thread>

namespace Game::UI {

void UIGame::Awake() {
    GameplayUtils::ResumeGame();
    // The flag is static and outlives the HUD object, so without this a new scene would count as
    // finished and Complete would return at once.
    isCompleted_ = false;
    Slot() = this;
}

void UIGame::Update() {
#ifdef HEROCITY_DEV_BUILD
    if (engine::Input::GetKeyDown(ScreenshotKey)) GameplayUtils::PerformScreenshot(HDScreenshots ? 2 : 1);
#endif
}

void UIGame::SetProgress(float value) {
    if (engine::Slider* s = ProgeressBar.Get()) s->SetValue(value);
}

void UIGame::SetHP(float value) {
    if (engine::Slider* s = HpBar.Get()) s->SetValue(value);
}

std::string UIGame::FormatTime(double seconds) {
    // Written as a negated test so that NaN becomes 0 as well as negative values.
    if (!(seconds > 0)) seconds = 0;
    // Tenths are cut off, not rounded: 75.38 s gives 753, which splits into 1 minute, 15 seconds
    // and 3 tenths, "01:15.3". Minutes wrap at 60, so 3600 s reads "00:00.0".
    const int tenths = static_cast<int>(std::floor(seconds * 10.0));
    return fmt::format("{:02}:{:02}.{}", (tenths / 600) % 60, (tenths / 10) % 60, tenths % 10);
}

void UIGame::SetTime(double seconds) {
    if (engine::Text* t = Timer.Get()) t->text = FormatTime(seconds);
}

void UIGame::SetScore(int score) {
    if (engine::Text* t = Score.Get()) t->text = std::to_string(score);
}

void UIGame::Pause() {
    OnPausePanelOpen();
    GameplayUtils::PauseGame();
}

void UIGame::Resume() {
    GameplayUtils::ResumeGame();
}

void UIGame::OpenPausePanel() {
    if (MenuPanelManager* manager = PanelManager.Get()) manager->OpenPanel(PausePanel.Get());
    Pause();
}

void UIGame::ExitInMenu() {
    UniversalYesNoPanel* dialog = UniversalYesNoPanel::Instance();
    // The answer may come after this HUD is gone; the weak reference then turns it into a no-op.
    engine::Weak<UIGame> self(this);
    auto leave = [self] {
        UIGame* hud = self.Get();
        if (!hud) return;
        // Listeners run before the sleep, which blocks the whole calling thread.
        hud->OnExitInMenu();
        std::this_thread::sleep_for(std::chrono::milliseconds(hud->ExitBlockMilliseconds));
        // Inside a frame the load happens at the frame's end, after the dialog has closed.
        engine::SceneManager::LoadScene(Constants::SceneName(Constants::Scenes::Menu));
    };
    if (dialog)
        dialog->DisplayOffer(std::string("Exit game"), "Are you sure?", leave, nullptr, false);
    else
        leave();
}

void UIGame::Complete(bool won, int stars) {
    // The first result stands: a loss reported after a win changes nothing.
    if (isCompleted_) return;
    isCompleted_ = true;
    GameplayUtils::PauseGame();
    engine::Animator* panel = won ? WinPanel.Get() : LoosePanel.Get();
    if (MenuPanelManager* manager = PanelManager.Get()) manager->OpenPanel(panel);
    if (panel)
        if (auto* sound = panel->gameObject().GetComponent<engine::AudioSource>()) sound->Play();
    if (!won) return;
    if (panel)
        if (auto* starsView = panel->gameObject().GetComponent<WinnerStarsController>()) starsView->SetStarts(stars);
    const int level = MApplication::CurrentLevel;
    core::LevelInfo info = core::LevelsProfile::GetLevelInfo(level);
    // Only a better result is stored: 2 stars after an earlier 3 leave the 3 in place.
    if (stars > info.StarsCount) {
        info.StarsCount = stars;
        core::LevelsProfile::SetLevelInfo(level, info);
    }
    // A level already open is left alone, since this write would set its stars back to 0.
    if (!core::LevelsProfile::GetLevelInfo(level + 1).IsAvailable)
        core::LevelsProfile::SetLevelInfo(level + 1, core::LevelInfo{0, true});
}

}  // namespace Game::UI
