#pragma once
// A combo reward against knock-downs: a timed buff with its visual; the immunities it names are
// settings only.
#include "combat/BaseComboEffect.h"

class ImuneToFallCombo : public ComboManager::BaseComboEffect {
public:
    bool CollisionInvul = false;
    bool ExplosionInvul = false;
};
