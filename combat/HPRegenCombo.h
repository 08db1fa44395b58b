#pragma once
// A combo reward of health: each step of the chain heals the hero once by a share of its maximum,
// growing with the count up to a cap. No buff runs.
#include "combat/BaseComboEffect.h"
#include "engine/scene/Object.h"

namespace Game::Character {
class Player;
}

class HPRegenCombo : public ComboManager::BaseComboEffect {
public:
    float PerKillHPRegen = 0.05f;
    float MaxAdditionalHPRegen = 0.5f;
    engine::Weak<Game::Character::Player> player;

    void Start() override;
    using BaseComboEffect::StartEffect;
    using BaseComboEffect::StopEffect;
    void StartEffect(const ComboManager::ComboInfo& comboInfo) override;
    void StopEffect() override {}
};
