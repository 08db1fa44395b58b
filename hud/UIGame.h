#pragma once
// The HUD root of the game scene: pause and resume, the way back to the menu, the level-mode end
// and the timer, score and bar read-outs. Instance: the one created last.
#include "engine/input/KeyCode.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include "player/Multicast.h"

namespace engine {
class Animator;
class Slider;
class Text;
}  // namespace engine

class MenuPanelManager;

namespace Game::UI {

class UIGame : public engine::Behaviour {
public:
    engine::KeyCode ScreenshotKey = engine::KeyCode::Keypad0;
    engine::KeyCode PauseKey = engine::KeyCode::KeypadPeriod;
    // Pictures twice the screen's size.
    bool HDScreenshots = false;

    engine::Weak<MenuPanelManager> PanelManager;
    engine::Weak<engine::Animator> PausePanel;
    engine::Weak<engine::Animator> LoosePanel;
    engine::Weak<engine::Animator> WinPanel;
    engine::Weak<engine::GameObject> achievmentUI;
    engine::Weak<engine::Text> Timer;
    engine::Weak<engine::Text> Score;
    engine::Weak<engine::Slider> ProgeressBar;
    engine::Weak<engine::Slider> HpBar;
    // Raised when the pause panel opens and when the player leaves for the menu.
    Game::Character::Multicast<> OnPausePanelOpen;
    Game::Character::Multicast<> OnExitInMenu;
    // The cooldown read-outs of the three thrown powers.
    engine::Weak<engine::Text> netTimerText;
    engine::Weak<engine::Text> ballonTimerText;
    engine::Weak<engine::Text> bubbleTimerText;
    // The block before the synchronous load of the menu, in milliseconds.
    int ExitBlockMilliseconds = 500;

    static UIGame* Instance() { return Slot().Get(); }
    static bool IsCompleted() { return isCompleted_; }

    // The game runs when its HUD comes up.
    void Awake() override;
    // The developer keys of a development build: a screenshot; the debug break does nothing here.
    void Update() override;
    void SetProgress(float value);
    void SetHP(float value);
    // "mm:ss.f"
    void SetTime(double seconds);
    void SetScore(int score);
    static std::string FormatTime(double seconds);

    void Pause();
    void Resume();
    // The pause button: the pause panel over the HUD, the game paused.
    void OpenPausePanel();
    // Asks first; on Yes leaves for the menu.
    void ExitInMenu();
    // The level-mode end, once per scene: the won or lost panel, stars and the next level stored.
    void Complete(bool won, int stars);
    void Win() { Complete(true, 2); }
    void Loose() { Complete(false, 0); }

private:
    static engine::Weak<UIGame>& Slot() {
        static engine::Weak<UIGame> slot;
        return slot;
    }
    static inline bool isCompleted_ = false;
};

}  // namespace Game::UI
