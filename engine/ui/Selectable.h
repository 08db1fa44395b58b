#pragma once
// A widget that reacts to the pointer: interactable or not (also through canvas groups), and a
// colour tint of its target graphic by state (normal, highlighted, pressed, disabled).
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Vec4 normalColor{1.f};
    Vec4 highlightedColor{0.961f, 0.961f, 0.961f, 1.f};
    Vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.f};
    Vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.f;
};

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Weak<Graphic> targetGraphic;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    State CurrentState() const;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    // Follows canvas-group changes.
    void Update() override { ApplyTint(); }

protected:
    void ApplyTint();
    bool hovered_ = false;
    bool pressed_ = false;

private:
    bool interactable_ = true;
};

}  // namespace engine
