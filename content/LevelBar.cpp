/*
 * Keeps a level number and an experience fill in step with the player's progress values. Start
 * hands one callback to both the experience and the level and also draws once itself; each later
 * change runs Refresh, which reads the values anew.
 */
#include "content/LevelBar.h"

#include "engine/math/Scalar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/LevelManager.h"
#include "player/PlayerInfoManager.h"

#include <string>

namespace content {

using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInfoType;

void LevelBar::Start() {
    // The progress values drop every listener when a scene unloads; each scene's bar listens anew.
    if (auto* info = PlayerInfoManager::Instance()) {
        engine::Weak<LevelBar> self(this);
        auto refresh = [self](int) {
            if (LevelBar* bar = self.Get()) bar->Refresh();
        };
        info->AddOnValueChangedEvent(PlayerInfoType::Experience, refresh);
        info->AddOnValueChangedEvent(PlayerInfoType::LvL, refresh);
    }
    Refresh();
}

void LevelBar::Refresh() {
    if (!PlayerInfoManager::Instance()) return;
    if (engine::Text* text = levelText.Get()) text->text = std::to_string(PlayerInfoManager::Level());
    auto* levels = Game::Character::Stats::LevelManager::TryInstance();
    const int need = levels ? levels->ExpForNextLevel : 0;
    // With 150 of 200 gathered this gives 0.75, and 250 of 200 stays at 1. A need of 0 leaves the
    // bar empty instead of dividing by zero.
    const float fill =
        need > 0 ? engine::math::Clamp(static_cast<float>(PlayerInfoManager::Experience()) / need, 0.f, 1.f)
                 : 0.f;
    if (engine::Image* image = experienceFill.Get()) image->SetFillAmount(fill);
}

}  // namespace content
