/*
 * Builds the widgets of the shell's screens in code, each function returning the component or rect
 * its caller goes on to wire up. A panel carries an Animator, and a button reaches it through a
 * MenuPanelManager: BackButtonTo passes the callback made by Opens to ActionButton.
 * PlaceYesNoDialog puts together a canvas, a shade and a box, fills in the dialog's fields and
 * leaves its content inactive.
 */
#include "content/shell/ShellUi.h"

#include "content/UiWidgets.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/BackButton.h"
#include "hud/MenuPanelManager.h"
#include "hud/UniversalYesNoPanel.h"

namespace content::shell {

using engine::RectTransform;

engine::Animator* Panel(const std::string& name, RectTransform* parent, engine::Vec4 color) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Stretch();
    if (color.w > 0.f) rt->gameObject().AddComponent<engine::Image>()->color = color;
    return rt->gameObject().AddComponent<engine::Animator>();
}

engine::Button* ActionButton(const std::string& name, RectTransform* parent, engine::Vec2 anchor, engine::Vec2 pos,
                             engine::Vec2 size, engine::Vec4 color, const std::string& caption,
                             std::function<void()> onClick) {
    engine::Button* button = ui::LabelledButton(name, parent, anchor, pos, size, color, caption);
    // An empty function is not registered, since calling one would throw; a caller may pass
    // nullptr and add its own listener later.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

std::function<void()> Opens(MenuPanelManager* manager, engine::Animator* panel) {
    engine::Weak<MenuPanelManager> managerRef(manager);
    engine::Weak<engine::Animator> panelRef(panel);
    // The button keeps this callback long after the call returns, so it captures weak references
    // by value and tests the manager at each click.
    return [managerRef, panelRef] {
        if (managerRef) managerRef->OpenPanel(panelRef.Get());
    };
}

engine::Button* BackButtonTo(RectTransform* panel, MenuPanelManager* manager, engine::Animator* target) {
    engine::Button* back = ActionButton("BackButton", panel, {0.5f, 0}, {0, 40}, {240, 56}, kQuietColor, "Back",
                                        Opens(manager, target));
    back->gameObject().AddComponent<BackButton>();
    return back;
}

engine::Text* Caption(const std::string& name, RectTransform* parent, engine::Vec2 anchor, engine::Vec2 pos,
                      engine::Vec2 size, const std::string& text, int fontSize) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    // With the pivot equal to the anchor, `pos` is measured from the matching edge or centre of
    // the parent: anchor {0.5, 0.5}, pos {0, 10} and a height of 90 reach from 35 below the
    // parent's centre to 55 above it.
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return ui::Label("Text", rt, text, fontSize);
}

engine::Slider* SettingSlider(const std::string& name, RectTransform* parent, engine::Vec2 anchor, engine::Vec2 pos,
                              engine::Vec2 size) {
    engine::Slider* slider = ui::DisplayBar(name, parent, anchor, pos, size, kButtonColor);
    // Dragging needs both settings: the image has to be hit by the pointer and the slider has to
    // accept input. This relies on DisplayBar putting an Image on the slider's own object.
    slider->gameObject().GetComponent<engine::Image>()->raycastTarget = true;
    slider->SetInteractable(true);
    return slider;
}

RectTransform* AchievementList(RectTransform* panel) {
    RectTransform* holder = RectTransform::Create("AchievHolder", panel);
    holder->SetAnchors({0.5f, 1}, {0.5f, 1});
    holder->SetPivot({0.5f, 1});
    holder->SetAnchoredPosition({0, -100});
    holder->SetSizeDelta({900, 480});
    auto* grid = holder->gameObject().AddComponent<engine::GridLayoutGroup>();
    // One column as wide as the holder. Six rows take 6 * 72 + 5 * 8 = 472 of its 480 units; a
    // seventh would reach past its lower edge.
    grid->cellSize = {900, 72};
    grid->spacing = {0, 8};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    return holder;
}

Game::UI::UniversalYesNoPanel* PlaceYesNoDialog() {
    engine::Canvas* canvas = ui::CreateCanvas("YesNoDialog", kDialogOrder);
    RectTransform* root = &canvas->rectTransform();
    auto* dialog = canvas->gameObject().AddComponent<Game::UI::UniversalYesNoPanel>();

    // The shade over the whole screen catches the pointer, so nothing under the dialog is pressed.
    RectTransform* content = RectTransform::Create("Content", root);
    content->Stretch();
    content->gameObject().AddComponent<engine::Image>()->color = {0.f, 0.f, 0.f, 0.55f};
    RectTransform* box = ui::Box("Box", content, {0.5f, 0.5f}, {0, 0}, {560, 260}, kPanelColor);

    RectTransform* header = ui::Box("HeaderContent", box, {0.5f, 1}, {0, 0}, {560, 56}, kQuietColor);
    // The bar lies over the box, so the pointer goes through it to the box's own image.
    header->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
    dialog->HeaderText = ui::Label("HeaderText", header, "", 26);
    dialog->MessageText = Caption("Message", box, {0.5f, 0.5f}, {0, 10}, {520, 90}, "", 24);

    // The click handlers are stored on buttons below the dialog, so they refer to it weakly.
    engine::Weak<Game::UI::UniversalYesNoPanel> ref(dialog);
    dialog->YesButton = ActionButton("YesButton", box, {0.5f, 0}, {-110, 24}, {180, 56}, kButtonColor, "Yes", [ref] {
        if (ref) ref->YesClick();
    });
    ActionButton("NoButton", box, {0.5f, 0}, {110, 24}, {180, 56}, kQuietColor, "No", [ref] {
        if (ref) ref->NoClick();
    });
    dialog->Content = &content->gameObject();
    dialog->HeaderContent = &header->gameObject();
    // Only the content is switched off. The dialog component sits on the canvas object above it
    // and stays active, able to show the content again.
    content->gameObject().SetActive(false);
    return dialog;
}

}  // namespace content::shell
