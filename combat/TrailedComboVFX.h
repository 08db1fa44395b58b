#pragma once
// The look of a combo reward with trails: the trail objects are shown while it runs.
#include "combat/BaseComboVFX.h"

namespace Game::Effects {

class TrailedComboVFX : public BaseComboVFX {
public:
    bool DebugLog_TrailedComboVFX = false;
    std::vector<engine::Weak<engine::GameObject>> Trails;

    void ActivateFX() override;
    void DeactivateFX() override;
};

}  // namespace Game::Effects
