#pragma once
// A timed visual effect that plays its particle systems while it runs.
#include "combat/BaseFX.h"

#include <vector>

namespace Game::Effects {

class BaseParticlesVFX : public BaseFX {
public:
    bool DebugLog_BaseParticlesVFX = false;
    std::vector<engine::Weak<engine::ParticleSystem>> ParticleEffects;

    void StartEffect() override;
    void StopEffect() override;
    void ActivateFX() override;
    void DeactivateFX() override;
};

}  // namespace Game::Effects
