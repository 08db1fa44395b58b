#pragma once
// Kinds of damage, stored and compared by number.
namespace Game::Character {

enum class DamageType {
    Instant = 0,
    MeleeHit = 1,
    Bullet = 2,
    Explosion = 3,
    Water = 4,
    Collision = 5,
    Energy = 6,
    Net = 7,
    Ballon = 8,
    Bubble = 9,
    Flank = 10,
};

// Which particle effect a hit shows.
enum class HitEffectType { Blood = 0, Sparks = 1 };

}  // namespace Game::Character
