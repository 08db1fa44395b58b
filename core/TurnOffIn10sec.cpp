/*
 * Counts down by frame time and deactivates the object at zero; OnEnable refills the countdown, so
 * each activation gets the full delay.
 */
#include "core/TurnOffIn10sec.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void TurnOffIn10sec::OnEnable() { remaining_ = timeDelay; }

void TurnOffIn10sec::Update() {
    remaining_ -= static_cast<float>(engine::Time::DeltaTime());
    if (remaining_ <= 0.f) {
        remaining_ = timeDelay;
        gameObject().SetActive(false);
    }
}
