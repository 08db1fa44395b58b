#pragma once
// Relays for the HUD's buttons: a virtual button going down clicks the HUD button (InputButton);
// a press or a release runs a list of actions (ButtonOnDown, ButtonOnUp); a held on-screen button
// holds a virtual button (VirtualButton).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {
class Button;
}

namespace Game::GlobalComponent {

class InputButton : public engine::Behaviour {
public:
    std::string InputButtonName;
    void Update() override;

private:
    engine::Weak<engine::Button> button_;
};

}  // namespace Game::GlobalComponent

class ButtonOnDown : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    engine::UiEvent<> OnDownEvents;
    void OnPointerDown(engine::PointerEventData&) override { OnDownEvents.Invoke(); }
};

class ButtonOnUp : public engine::Behaviour, public engine::IPointerUpHandler {
public:
    engine::UiEvent<> OnUpEvents;
    void OnPointerUp(engine::PointerEventData&) override { OnUpEvents.Invoke(); }
};

// Holds the named virtual button while the pointer is down on it (the action buttons of a panel).
class VirtualButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    std::string ButtonName;
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnDisable() override;
};
