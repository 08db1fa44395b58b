/*
 * Sums damage in OnHit; FixedUpdate times the window from the first hit and reports it.
 */
#include "core/DPSMeter.h"

#include "engine/core/Log.h"
#include "engine/scene/Time.h"

void DPSMeter::OnHit(Game::Character::DamageType, Game::Character::HitEntity*, float damage, const engine::Vec3&,
                     const engine::Vec3&, float) {
    total_ += damage;
    started_ = true;
}

void DPSMeter::FixedUpdate() {
    if (!started_) return;
    elapsed_ += static_cast<float>(engine::Time::FixedDeltaTime());
    if (elapsed_ < time) return;
    engine::Log::Info("Total damage: {} DPS: {}", total_, time > 0.f ? total_ / time : 0.f);
    // started_ stays set, so windows follow one another and log zero when no hit arrives.
    total_ = 0.f;
    elapsed_ = 0.f;
}
