/*
 * Keeps one multiplier per damage type in a small vector searched from the front; HitEntity
 * reserves room for it in Awake and reads it in OnHit to scale each hit.
 */
#include "player/Defence.h"

#include "engine/math/Scalar.h"

#include <cstddef>

namespace Game::Character {

void Defence::Init(int capacity) {
    if (capacity > 0) defencePrimitives.reserve(static_cast<size_t>(capacity));
}

float Defence::GetValue(DamageType type) const {
    float value = 0.f;
    for (const auto& p : defencePrimitives)
        if (p.DamageType == type) value = p.DefenceMultiplier;
    return value;
}

void Defence::SetValue(DamageType type, float defValue) {
    // With the default limits of 0 and 1, a value of 1.4 is stored as 1.
    const float v = engine::math::Clamp(defValue, MinLimit, MaxLimit);
    for (auto& p : defencePrimitives)
        if (p.DamageType == type) {
            p.DefenceMultiplier = v;
            return;
        }
    defencePrimitives.push_back({type, v});
}

void Defence::Set(const Defence& additionalDefence) {
    // The limits must come first because SetValue clamps with them: under a copied MaxLimit of
    // 0.5, an entry of 0.8 goes in as 0.5.
    MinLimit = additionalDefence.MinLimit;
    MaxLimit = additionalDefence.MaxLimit;
    // A copy, in case the other is this one.
    const auto entries = additionalDefence.defencePrimitives;
    for (const auto& p : entries) SetValue(p.DamageType, p.DefenceMultiplier);
}

}  // namespace Game::Character
