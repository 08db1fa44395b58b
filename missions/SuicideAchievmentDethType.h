#pragma once
// The causes of the player's death as the death sequence reports them; the suicide achievement
// names the type as its own (SuicideAchievment::DethType). Declared apart from the achievement,
// since the game events that carry it are what achievements listen to.
enum class SuicideAchievmentDethType {
    None = 0,
    Drowing = 1,
    Falling = 2,
    Explosion = 3,
    CarAccident = 4,
    Shooting = 5
};
