#pragma once
// A combo reward of experience: each step of the chain pays a share of the last victim's kill
// experience once, growing with the count up to a cap. No buff runs.
#include "combat/BaseComboEffect.h"
#include "engine/scene/Object.h"

namespace Game::Character {
class Player;
}

class ExperienceBurstCombo : public ComboManager::BaseComboEffect {
public:
    float PerKillExpMult = 0.05f;
    float MaxAdditionalExpMult = 1.f;
    engine::Weak<Game::Character::Player> player;

    void Start() override;
    using BaseComboEffect::StartEffect;
    using BaseComboEffect::StopEffect;
    void StartEffect(const ComboManager::ComboInfo& comboInfo) override;
    void StopEffect() override {}
    // The experience a step of that count pays for a victim worth `victimExperience`.
    int BonusExperience(int comboCount, float victimExperience) const;
};
