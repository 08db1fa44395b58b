#pragma once
// A damage dummy: adds up the damage it takes over a window of `time` seconds and logs the rate.
#include "player/HitEntity.h"

class DPSMeter : public Game::Character::HitEntity {
public:
    float time = 10.f;

    void OnHit(Game::Character::DamageType damageType, Game::Character::HitEntity* owner, float damage,
               const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction) override;
    void FixedUpdate() override;

    float TotalDamage() const { return total_; }
    bool Measuring() const { return started_; }

private:
    float total_ = 0.f;
    float elapsed_ = 0.f;
    bool started_ = false;
};
