#pragma once
// The red screen splash when the player is hurt: full at a hit, fading out over FadeoutTimer.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
}

namespace Game::Character::Extras {

class BloodScreenSplash : public engine::Behaviour {
public:
    float FadeoutTimer = 1.f;
    float MaxAlpha = 0.5f;
    engine::Weak<engine::Image> bloodTexture;
    float timeout = 0.f;

    static BloodScreenSplash* Instance() { return Slot().Get(); }
    void Awake() override;
    void Update() override;
    void Hit() { timeout = FadeoutTimer; }

private:
    static engine::Weak<BloodScreenSplash>& Slot() {
        static engine::Weak<BloodScreenSplash> slot;
        return slot;
    }
};

}  // namespace Game::Character::Extras
