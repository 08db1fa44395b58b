/*
 * Pays extra experience for a combo, based on its last victim's kill experience and growing with
 * the combo up to a cap.
 */
#include "combat/ExperienceBurstCombo.h"

#include "player/HitEntity.h"
#include "player/LevelManager.h"
#include "player/Player.h"

#include <algorithm>

void ExperienceBurstCombo::Start() {
    BaseComboEffect::Start();
    player = Game::Character::Player::Current();
}

int ExperienceBurstCombo::BonusExperience(int comboCount, float victimExperience) const {
    const float factor = std::min(PerKillExpMult * static_cast<float>(comboCount), MaxAdditionalExpMult);
    // The fraction is cut off. With 0.1 per kill, a cap of 0.5 and a victim worth 55, a combo of 3
    // gives 16 and a combo of 8 gives 27.
    return static_cast<int>(factor * victimExperience);
}

void ExperienceBurstCombo::StartEffect(const ComboManager::ComboInfo& comboInfo) {
    const Game::Character::HitEntity* victim = comboInfo.LastVictim.Get();
    auto* levels = Game::Character::Stats::LevelManager::TryInstance();
    if (!victim || !levels) return;
    const int experience = BonusExperience(comboInfo.ComboMultiplier, victim->ExperienceForAKill);
    if (experience > 0) levels->AddExperience(experience, false);
}
