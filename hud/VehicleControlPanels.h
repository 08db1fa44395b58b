#pragma once
// The vehicles' control panels. The get-out button shows a while after the panel opens, when the
// get-in animation is over; closing the panel cancels that, so a quick exit and re-entry never
// shows it early.
#include "hud/CharacterControlPanel.h"

#include <stdexcept>
#include <vector>

class ControlButtonManager;
namespace engine {
class Image;
}

namespace Game::GlobalComponent {

// Every stick and pad below it, inactive ones included, on while open.
class CarControlPanel : public ControlPanel {
public:
    void OnOpen() override { SetWidgets(true); }
    void OnClose() override { SetWidgets(false); }

private:
    void SetWidgets(bool on);
};

class BikeControlPanel : public ControlPanel {
public:
    static constexpr const char* kDeferredGetOut = "DefferedGetOutButtonActivate";

    std::vector<engine::Weak<Joystick>> Joysticks;
    engine::Weak<ControlButtonManager> ButtonManager;
    engine::Weak<engine::GameObject> GetOutButton;
    float GetInAnimationLength = 1.f;

    void OnOpen() override;
    void OnClose() override;
};

class TankControlPanel : public BikeControlPanel {
public:
    engine::Weak<engine::Image> ReloadIndicator;
    static TankControlPanel* Instance();
    void Awake() override;
};

class MechControlPanel : public ControlPanel {
public:
    HeroWidgets Widgets;
    engine::Weak<engine::Image> ReloadIndicator;
    engine::Weak<engine::GameObject> GetOutButton;
    engine::Weak<engine::GameObject> RotateRight;
    engine::Weak<engine::GameObject> RotateLeft;
    bool isBigFoot = false;
    float GetInAnimationLength = 1.f;

    static MechControlPanel* Instance();
    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    void EnableToSideRotationButtons();
};

}  // namespace Game::GlobalComponent

namespace Game::Vehicle {

class HelicopterControlPanel : public Game::GlobalComponent::ControlPanel {
public:
    static constexpr float GetInAnimationLength = 5.f;
    Game::GlobalComponent::HeroWidgets Widgets;
    engine::Weak<engine::Image> ReloadIndicator;
    engine::Weak<engine::GameObject> GetOutButton;

    // None before the panel exists.
    static HelicopterControlPanel* Instance();
    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
};

}  // namespace Game::Vehicle
