#pragma once
// The hero's control panels: on foot, flying, and the sub-panels of the character panel. Open: the
// move stick and the camera pad on, the aim pad off (the look switcher brings it).
#include "hud/ControlPanel.h"

class JoyPad;
class TouchPad;
class Joystick;

namespace Game::GlobalComponent {

// The three widgets every hero panel switches.
struct HeroWidgets {
    engine::Weak<JoyPad> AimJoystick;
    engine::Weak<TouchPad> RotatePad;
    engine::Weak<Joystick> MoveJoystick;

    void Open() const;
    void Close() const;
};

class CharacterControlPanel : public ControlPanel {
public:
    HeroWidgets Widgets;
    void OnOpen() override { Widgets.Open(); }
    void OnClose() override { Widgets.Close(); }
};

class CharacterFlyControlPanel : public CharacterControlPanel {};

}  // namespace Game::GlobalComponent

namespace Game {

class SubCharacterPanel : public Game::GlobalComponent::SubPanel {
public:
    Game::GlobalComponent::HeroWidgets Widgets;
    void OnOpen() override { Widgets.Open(); }
    void OnClose() override { Widgets.Close(); }
};

}  // namespace Game
