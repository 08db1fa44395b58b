/*
 * Registers the builders for the small objects the shell makes by name: feed lines, screen marks,
 * credits lines, the mission hub with its achievements, achievement rows, level buttons and the
 * load box. Each builder receives a root object and adds its size, graphics and controller
 * component, then hands the controller pointers to the parts it works with. Texts start empty
 * where the content differs from one copy to the next. RegisterShell calls this before it adds the
 * autoplay legs.
 */
#include "content/shell/ShellTemplates.h"

#include "content/UiWidgets.h"
#include "content/shell/FeedLine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include <string>
#include "content/shell/ShellUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/AchievementPanelItem.h"
#include "hud/LevelButtonController.h"
#include "hud/UIMarkManager.h"
#include "missions/CountingAchievements.h"
#include "missions/GameEventManager.h"

namespace content::shell {

namespace {

// An achievement under the hub; its name is also the key of its stored record.
template <typename T>
void AddAchievement(engine::GameObject& hub, const char* name, const char* description, int money) {
    // T has to offer the name, description and reward fields set below. Each achievement gets its
    // own child object, so the hub's root carries only the event manager.
    auto* a = engine::GameObject::Create(name, &hub.transform())->AddComponent<T>();
    a->achievementName = name;
    a->achievementDiscription = description;
    a->Rewards.MoneyReward = money;
}

}  // namespace

void RegisterShellTemplates() {
    // One feed line: a right-aligned text that rises as it ages.
    engine::Templates::Register(kFeedLineTemplate, [](engine::GameObject& root) {
        engine::RectTransform& rt = engine::RectTransform::Of(root);
        // The pivot is in the middle of the right edge, so the 420 wide line extends to the left
        // of the place it is given and its right-aligned text stays flush there.
        rt.SetPivot({1, 0.5f});
        rt.SetSizeDelta({420, 36});
        ui::Label("Text", &rt, "", 26, engine::TextAnchor::MiddleRight);
        root.AddComponent<FeedLine>();
    });
    // A dynamic screen mark: an icon the manager tints and places.
    engine::Templates::Register(kScreenMarkTemplate, [](engine::GameObject& root) {
        engine::RectTransform& rt = engine::RectTransform::Of(root);
        rt.SetSizeDelta({24, 24});
        auto* image = root.AddComponent<engine::Image>();
        // Keeps the mark from catching taps meant for what lies under it.
        image->raycastTarget = false;
        auto* view = root.AddComponent<Game::GlobalComponent::UIMarkViewBase>();
        // The view gets its image and canvas group from the same root, so tint and opacity can be
        // changed without searching for them.
        view->m_Image = image;
        view->m_CanvasGroup = root.AddComponent<engine::CanvasGroup>();
    });
    // One line of the credits.
    engine::Templates::Register(kCreditsLineTemplate, [](engine::GameObject& root) {
        engine::RectTransform& rt = engine::RectTransform::Of(root);
        rt.SetSizeDelta({900, 40});
        ui::Label("Text", &rt, "", 28);
    });
    // The hub hands the game's events to the achievements under it.
    engine::Templates::Register(kMissionHubTemplate, [](engine::GameObject& root) {
        root.AddComponent<Game::GlobalComponent::Qwest::GameEventManager>();
        // Only name, text and reward are passed on. The counts in the descriptions are plain text
        // here, so changing one does not change when the achievement is earned.
        AddAchievement<KillAchievement>(root, "Street fighter", "Defeat 100 enemies", 5000);
        AddAchievement<DieAchievment>(root, "Never give up", "Get back on your feet after 10 defeats", 1000);
        AddAchievement<GetLevellAchievement>(root, "Veteran", "Reach level 20", 10000);
        AddAchievement<GetStoreAchievement>(root, "Big spender", "Buy 10 things in the shop", 2000);
    });
    // One achievement: name and description on the left, progress and its state on the right.
    engine::Templates::Register(kAchievementItemTemplate, [](engine::GameObject& root) {
        engine::RectTransform& rt = engine::RectTransform::Of(root);
        rt.SetSizeDelta({900, 72});
        auto* bg = root.AddComponent<engine::Image>();
        bg->color = {0.12f, 0.14f, 0.2f, 0.95f};
        // The row's graphics are for display only, so its background, icon and state boxes all
        // leave pointer events alone.
        bg->raycastTarget = false;
        auto* item = root.AddComponent<Game::GameAchievements::AchievementPanelItem>();
        engine::RectTransform* icon = ui::Box("AchievIcon", &rt, {0, 0.5f}, {10, 0}, {52, 52}, {1, 1, 1, 1});
        icon->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
        item->AchievIcon = icon->gameObject().GetComponent<engine::Image>();
        // Name and description start at the same x, 76, past the icon, which is 52 wide and placed
        // at 10. One hangs from the top edge and the other stands on the bottom edge, so a taller
        // row moves them apart.
        item->AchievName = Caption("AchievName", &rt, {0, 1}, {76, -6}, {480, 32}, "", 24);
        item->AchievName->alignment = engine::TextAnchor::MiddleLeft;
        item->AchievDescription = Caption("AchievDescription", &rt, {0, 0}, {76, 6}, {480, 28}, "", 18);
        item->AchievDescription->alignment = engine::TextAnchor::MiddleLeft;
        // The bar and its text share anchor, x and width and differ only in height, -12 against
        // 12, so the text stands above the bar.
        engine::Slider* status = ui::DisplayBar("StatusSlider", &rt, {1, 0.5f}, {-120, -12}, {220, 14}, kAccentColor);
        item->StatusSlider = status;
        item->StatusText = Caption("StatusText", &rt, {1, 0.5f}, {-120, 12}, {220, 24}, "", 18);
        // The Done and Open boxes have the same anchor, offset and size and lie on top of each
        // other, so they are meant to be seen one at a time. Both are active as built; the item
        // receives the two objects below.
        engine::RectTransform* done = ui::Box("DoneContrainer", &rt, {1, 0.5f}, {-14, 0}, {90, 40}, {0.2f, 0.7f, 0.3f, 1});
        done->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
        ui::Label("Text", done, "Done", 20);
        engine::RectTransform* open = ui::Box("NotDoneContainer", &rt, {1, 0.5f}, {-14, 0}, {90, 40}, kQuietColor);
        open->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
        ui::Label("Text", open, "Open", 20);
        item->DoneContrainer = &done->gameObject();
        item->NotDoneContainer = &open->gameObject();
    });
    // One level of the level screen: its number and three stars under it.
    engine::Templates::Register(kLevelButtonTemplate, [](engine::GameObject& root) {
        engine::RectTransform& rt = engine::RectTransform::Of(root);
        rt.SetSizeDelta({110, 110});
        auto* image = root.AddComponent<engine::Image>();
        image->color = kButtonColor;
        auto* button = root.AddComponent<engine::Button>();
        // The button's look follows this image, the same one that catches the press.
        button->targetGraphic = image;
        auto* level = root.AddComponent<LevelButtonController>();
        level->Button = button;
        // The level number is empty until the controller is told which level the button stands
        // for.
        level->LevelText = Caption("LevelText", &rt, {0.5f, 1}, {0, -10}, {100, 60}, "", 40);
        for (int i = 0; i < 3; ++i) {
            // The stars sit at x -30, 0 and 30 for i = 0, 1 and 2; at 22 wide that leaves gaps of
            // 8. They enter the controller's list from left to right, so an index in the list is
            // also a place on screen.
            engine::RectTransform* star = ui::Box("Star" + std::to_string(i), &rt, {0.5f, 0}, {-30.f + 30.f * i, 12},
                                                  {22, 22}, kAccentColor);
            // A tap on a star has to reach the button behind it.
            star->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
            level->Stars.emplace_back(&star->gameObject());
        }
        // The listener holds a weak reference, so it neither keeps the controller alive nor calls
        // one that has been destroyed.
        engine::Weak<LevelButtonController> ref(level);
        button->onClick.AddListener([ref] {
            if (ref) ref->SelectLevel();
        });
    });
    // The performance test's load: a plain lit box.
    engine::Templates::Register(kLoadBoxTemplate, [](engine::GameObject& root) {
        // Built once, when the first box is made, and shared by all later ones, so adding boxes
        // raises the drawing load without making new meshes.
        static const std::shared_ptr<engine::Mesh> box = engine::Mesh::Box();
        root.AddComponent<engine::MeshRenderer>(box, nullptr);
    });
}

}  // namespace content::shell
