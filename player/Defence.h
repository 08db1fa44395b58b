#pragma once
// Per-damage-type defence: the fraction of a hit of that kind that is absorbed.
#include "player/DamageType.h"

#include <vector>

namespace Game::Character {

class Defence {
public:
    struct DefencePrimitive {
        Character::DamageType DamageType = Character::DamageType::Instant;
        float DefenceMultiplier = 0.f;
    };

    std::vector<DefencePrimitive> defencePrimitives;
    float MinLimit = 0.f;
    float MaxLimit = 1.f;

    void Init(int capacity);
    // The last entry of that type; 0 when there is none.
    float GetValue(DamageType type) const;
    // Clamped to the limits; the first entry of that type takes it, else a new one is appended.
    void SetValue(DamageType type, float defValue);
    // Takes the other's limits, then each of its entries in order.
    void Set(const Defence& additionalDefence);
};

}  // namespace Game::Character
