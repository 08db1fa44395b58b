/*
 * Drives the splash image's opacity from a countdown that a hit refills.
 */
#include "combat/BloodScreenSplash.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace Game::Character::Extras {

void BloodScreenSplash::Awake() {
    Slot() = this;
    if (!bloodTexture) bloodTexture = GetComponent<engine::Image>();
}

void BloodScreenSplash::Update() {
    if (engine::Image* img = bloodTexture.Get()) {
        // With a fade of 1 s and 0.5 s left, the alpha is half of MaxAlpha; the clamp holds it at
        // 0 once the countdown runs negative.
        const float f = FadeoutTimer > 0.f ? std::clamp(timeout / FadeoutTimer, 0.f, 1.f) : 0.f;
        img->color.w = f * MaxAlpha;
    }
    timeout -= static_cast<float>(engine::Time::DeltaTime());
}

}  // namespace Game::Character::Extras
