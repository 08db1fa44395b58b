#include "combat/HPRegenCombo.h"

#include "player/Player.h"

#include <algorithm>

void HPRegenCombo::Start() {
    BaseComboEffect::Start();
    player = Game::Character::Player::Current();
}

void HPRegenCombo::StartEffect(const ComboManager::ComboInfo& comboInfo) {
    if (!player) player = Game::Character::Player::Current();
    Game::Character::Player* hero = player.Get();
    if (!hero || hero->IsDead()) return;
    const float factor = std::min(PerKillHPRegen * static_cast<float>(comboInfo.ComboMultiplier), MaxAdditionalHPRegen);
    // Within the maximum: the hero never holds more health than its stat allows.
    hero->AddHealth(factor * hero->Health.Max);
}
