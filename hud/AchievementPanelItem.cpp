/*
 * Fills one row from either of two sources: Init takes a live achievement, InitInfo a record that
 * may hold only texts and an icon. Both set the title first and then, when progress is known, hand
 * the numbers to ShowProgress. Widgets are reached through weak references and skipped when
 * absent, so a row may leave some unset. A row can come back from a pool with its last contents,
 * so hidden and empty states are written as well as visible ones.
 */
#include "hud/AchievementPanelItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "missions/Achievement.h"

#include <fmt/format.h>

namespace Game::GameAchievements {

void AchievementPanelItem::Init(const Achievement& achievement) {
    ShowTitle(achievement.achievementName, achievement.achievementDiscription, achievement.achievementPicture);
    ShowProgress(achievement.achiveParams.isDone, achievement.achiveParams.achiveCounter,
                 achievement.achiveParams.achiveTarget);
}

void AchievementPanelItem::InitInfo(const AchievmentInfo& info) {
    ShowTitle(info.id, info.description, info.icon);
    if (info.showFullInfo) {
        ShowProgress(info.isDone, info.currentProgress, info.targetValue);
        return;
    }
    // Without a stored record neither look applies, so both containers go off, and the bar and
    // status text go with them.
    for (auto* container : {&DoneContrainer, &NotDoneContainer})
        if (engine::GameObject* go = container->Get()) go->SetActive(false);
    if (engine::Slider* slider = StatusSlider.Get()) slider->gameObject().SetActive(false);
    if (engine::Text* status = StatusText.Get()) status->text.clear();
}

void AchievementPanelItem::ShowTitle(const std::string& name, const std::string& description,
                                     const std::shared_ptr<const engine::Sprite>& icon) {
    if (engine::Text* t = AchievName.Get()) t->text = name;
    if (engine::Text* t = AchievDescription.Get()) t->text = description;
    if (engine::Image* image = AchievIcon.Get()) {
        image->sprite = icon;
        image->SetEnabled(icon != nullptr);  // no blank square where there is no picture
    }
}

void AchievementPanelItem::ShowProgress(bool isDone, int32_t counter, int32_t target) {
    // A target of 0 or less leaves only the done or not-done look. Counter 3 with target 10 gives
    // a bar at 3 of 10 and the text "3 / 10".
    const bool counts = target > 0;
    if (engine::Slider* slider = StatusSlider.Get()) {
        slider->gameObject().SetActive(counts);
        if (counts) {
            slider->SetInteractable(false);
            // The maximum goes in before the value, so the count is set against this achievement's
            // range.
            slider->SetMaxValue(static_cast<float>(target));
            slider->SetValueWithoutNotify(static_cast<float>(counter));
        }
    }
    if (engine::Text* status = StatusText.Get()) status->text = counts ? fmt::format("{} / {}", counter, target) : "";
    if (engine::GameObject* done = DoneContrainer.Get()) done->SetActive(isDone);
    if (engine::GameObject* notDone = NotDoneContainer.Get()) notDone->SetActive(!isDone);
}

}  // namespace Game::GameAchievements
