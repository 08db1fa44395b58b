#pragma once
// A combo reward of damage: a timed buff with its visual; the damage it names is a setting only.
#include "combat/BaseComboEffect.h"

class DamageBurstCombo : public ComboManager::BaseComboEffect {
public:
    float DamagePercentPerStack = 10.f;
};
