#pragma once
// A combo reward of speed: a timed buff with its visual; the speed it names is a setting only.
#include "combat/BaseComboEffect.h"

class SpeedBurstCombo : public ComboManager::BaseComboEffect {
public:
    float SpeedPercentPerStack = 10.f;
};
