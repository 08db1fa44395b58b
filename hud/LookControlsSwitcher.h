#pragma once
// Over the aim area: while pressed, the camera drag gives way to the aim pad and the aim and fire
// buttons are held, so aiming and firing start with one touch.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventHandlers.h"

#include <string>
#include <vector>

class TouchPad;
class JoyPad;

class LookControlsSwitcher : public engine::Behaviour,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler {
public:
    engine::Weak<TouchPad> Pad;
    engine::Weak<JoyPad> AimPad;
    std::vector<std::string> InputButtons{"Aim", "Fire"};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    bool Pressed() const { return pressed_; }

private:
    void Release(engine::PointerEventData* e);
    bool pressed_ = false;
};
