/*
 * Assembles the common pieces of the game's canvases from engine components. Box is the base:
 * LabelledButton and DisplayBar start from it and add their own parts, and Label supplies the
 * button's caption. Each function returns the component its caller is likely to go on using, such
 * as the slider whose value is to be set.
 */
#include "content/UiWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content::ui {

using engine::RectTransform;

engine::Canvas* CreateCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // Only the height counts: a screen 1440 high doubles everything, so one 2560 wide has 1280
    // units across and one 3440 wide has 1720.
    scaler->matchWidthOrHeight = 1.f;
    return canvas;
}

RectTransform* Box(const std::string& name, RectTransform* parent, engine::Vec2 anchor, engine::Vec2 pos,
                   engine::Vec2 size, engine::Vec4 color) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    // With the pivot on the anchor, `pos` is the gap between matching corners. Anchor {1, 1},
    // position {-20, -20} and size {200, 50} leave 20 units free at the top and right, and the box
    // reaches 220 units in from the right edge.
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    rt->gameObject().AddComponent<engine::Image>()->color = color;
    return rt;
}

engine::Text* Label(const std::string& name, RectTransform* parent, const std::string& text, int size,
                    engine::TextAnchor alignment) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Stretch();
    auto* t = rt->gameObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = alignment;
    t->color = {1, 1, 1, 1};
    t->raycastTarget = false;
    return t;
}

engine::Button* LabelledButton(const std::string& name, RectTransform* parent, engine::Vec2 anchor,
                               engine::Vec2 pos, engine::Vec2 size, engine::Vec4 color,
                               const std::string& caption) {
    RectTransform* rt = Box(name, parent, anchor, pos, size, color);
    auto* button = rt->gameObject().AddComponent<engine::Button>();
    // Box has just added this image; the button's state changes are to show on it.
    button->targetGraphic = rt->gameObject().GetComponent<engine::Image>();
    Label("Caption", rt, caption, 22);
    return button;
}

engine::Slider* DisplayBar(const std::string& name, RectTransform* parent, engine::Vec2 anchor,
                           engine::Vec2 pos, engine::Vec2 size, engine::Vec4 fillColor) {
    RectTransform* track = Box(name, parent, anchor, pos, size, {0.12f, 0.12f, 0.14f, 0.85f});
    // Box leaves its image catching the pointer, so track and fill both switch that off; otherwise
    // the bar would block what lies behind it.
    track->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    RectTransform* area = RectTransform::Create("Fill Area", track);
    area->Stretch();
    RectTransform* fill = Box("Fill", area, {0, 0}, {0, 0}, {0, 0}, fillColor);
    fill->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    auto* slider = track->gameObject().AddComponent<engine::Slider>();
    slider->fillRect = fill;
    // Without a transition, making the slider non-interactable below does not bring in a disabled
    // look. Code can still set the value.
    slider->transition = engine::Selectable::Transition::None;
    slider->SetInteractable(false);
    return slider;
}

}  // namespace content::ui
