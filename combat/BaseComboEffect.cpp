#include "combat/BaseComboEffect.h"

#include <algorithm>

void ComboManager::BaseComboEffect::StartEffect(const ComboInfo& comboInfo) {
    // Never more stacks than the buff holds, however long the chain.
    if (MultAsStackCount) currStacks = std::clamp(comboInfo.ComboMultiplier, 0, MaxStacks);
    StartEffect();
}
