#pragma once
// The look of a combo reward: its particle systems play while it runs, and each one-shot system
// throws one particle when it starts.
#include "combat/BaseParticlesVFX.h"

namespace Game::Effects {

class BaseComboVFX : public BaseParticlesVFX {
public:
    bool DebugLog_BaseComboVFX = false;
    std::vector<engine::Weak<engine::ParticleSystem>> OneshotParticles;

    void ActivateFX() override;
};

}  // namespace Game::Effects
