#pragma once
// Small builders for the game's screen-space canvases: a scaled root canvas, boxes, labels,
// buttons and display-only bars.
#include "engine/math/Types.h"
#include "engine/ui/UiRect.h"

#include <string>

namespace engine {
class Button;
class Canvas;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace content::ui {

// A root canvas laid out for 1280x720 and scaled by the screen height, so anchored pieces keep
// their size on wider screens.
engine::Canvas* CreateCanvas(const std::string& name, int sortingOrder);
// A box anchored at `anchor` of its parent, its pivot at the same point, filled with `color`.
engine::RectTransform* Box(const std::string& name, engine::RectTransform* parent, engine::Vec2 anchor,
                           engine::Vec2 pos, engine::Vec2 size, engine::Vec4 color);
// A white text filling its parent; it does not catch the pointer.
engine::Text* Label(const std::string& name, engine::RectTransform* parent, const std::string& text, int size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A box with a button and a centred caption.
engine::Button* LabelledButton(const std::string& name, engine::RectTransform* parent, engine::Vec2 anchor,
                               engine::Vec2 pos, engine::Vec2 size, engine::Vec4 color,
                               const std::string& caption);
// A slider that only shows a value (not interactable, not catching the pointer).
engine::Slider* DisplayBar(const std::string& name, engine::RectTransform* parent, engine::Vec2 anchor,
                           engine::Vec2 pos, engine::Vec2 size, engine::Vec4 fillColor);

}  // namespace content::ui
