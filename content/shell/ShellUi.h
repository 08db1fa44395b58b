#pragma once
// Builders shared by the shell's screens: full-screen panels for a panel manager, the yes/no
// dialog, captions and settings sliders.
#include "engine/math/Types.h"

#include <functional>
#include <string>

namespace engine {
class Animator;
class Button;
class RectTransform;
class Slider;
class Text;
}  // namespace engine
namespace Game::UI {
class UniversalYesNoPanel;
}
class MenuPanelManager;

namespace content::shell {

inline constexpr engine::Vec4 kPanelColor{0.05f, 0.06f, 0.09f, 0.9f};
inline constexpr engine::Vec4 kButtonColor{0.2f, 0.45f, 0.85f, 1.f};
inline constexpr engine::Vec4 kQuietColor{0.25f, 0.27f, 0.32f, 1.f};
inline constexpr engine::Vec4 kDangerColor{0.75f, 0.25f, 0.2f, 1.f};
inline constexpr engine::Vec4 kAccentColor{1.f, 0.8f, 0.15f, 1.f};

// The game scene's full-screen panels (pause, weapon choice, achievements) cover every HUD canvas;
// only the yes/no dialog comes over them.
inline constexpr int kFullScreenPanelsOrder = 60;
inline constexpr int kDialogOrder = 100;

// A panel filling its parent, with the animator a panel manager switches; `color` alpha 0 draws
// nothing and lets the pointer through.
engine::Animator* Panel(const std::string& name, engine::RectTransform* parent, engine::Vec4 color);
// A button with a caption whose click runs `onClick`.
engine::Button* ActionButton(const std::string& name, engine::RectTransform* parent, engine::Vec2 anchor,
                             engine::Vec2 pos, engine::Vec2 size, engine::Vec4 color, const std::string& caption,
                             std::function<void()> onClick);
// Opens the panel through the manager, while both are there.
std::function<void()> Opens(MenuPanelManager* manager, engine::Animator* panel);
// The "Back" button at the bottom of a panel (also the Back key's while the panel shows), opening
// `target`.
engine::Button* BackButtonTo(engine::RectTransform* panel, MenuPanelManager* manager, engine::Animator* target);
// A text in a box of its own at an anchor of the parent.
engine::Text* Caption(const std::string& name, engine::RectTransform* parent, engine::Vec2 anchor, engine::Vec2 pos,
                      engine::Vec2 size, const std::string& text, int fontSize);
// A slider the player drags.
engine::Slider* SettingSlider(const std::string& name, engine::RectTransform* parent, engine::Vec2 anchor,
                              engine::Vec2 pos, engine::Vec2 size);
// Where the achievement rows go, one under another, on a panel.
engine::RectTransform* AchievementList(engine::RectTransform* panel);
// The yes/no dialog on its own top-most canvas, hidden.
Game::UI::UniversalYesNoPanel* PlaceYesNoDialog();

}  // namespace content::shell
