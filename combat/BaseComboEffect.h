#pragma once
// A reward of a combo weapon: a timed buff with stacks started by a step of the chain. It may hold
// the chain's count as its stacks; a finisher clears the weapon's other rewards and blocks its
// combos while it runs.
#include "combat/BaseFX.h"
#include "combat/ComboManager.h"

class ComboManager::BaseComboEffect : public Game::Effects::BaseBuff {
public:
    bool MultAsStackCount = false;
    bool IsFinisher = false;

    using BaseBuff::StartEffect;
    using BaseBuff::StopEffect;
    virtual void StartEffect(const ComboInfo& comboInfo);
    virtual void StopEffect(const ComboInfo&) { StopEffect(); }
};
