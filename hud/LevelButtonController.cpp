/*
 * Fills one level button from a LevelInfo and passes its clicks on to the callback given to Init;
 * before Init a click does nothing.
 */
#include "hud/LevelButtonController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

void LevelButtonController::Init(std::function<void(int)> levelSelected, const core::LevelInfo& info, int level) {
    levelSelected_ = std::move(levelSelected);
    levelInfo_ = info;
    level_ = level;
    // A locked level shows no stars whatever its stored count; with 2 stars, entries 0 and 1 light
    // up.
    const int shown = info.IsAvailable ? info.StarsCount : 0;
    for (size_t i = 0; i < Stars.size(); ++i)
        if (engine::GameObject* star = Stars[i].Get()) star->SetActive(static_cast<int>(i) < shown);
    if (engine::Button* b = Button.Get()) b->SetInteractable(info.IsAvailable);
    if (engine::Text* t = LevelText.Get()) t->text = std::to_string(level);
}

void LevelButtonController::SelectLevel() {
    if (levelSelected_) levelSelected_(level_);
}
