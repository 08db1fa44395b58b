#pragma once
// The kinds of camera shake that EffectManager::Create knows.
namespace Game::Character::Effects {

struct CameraEffects {
    enum class Type { Explosion = 0, Stomp = 1, Earthquake = 2, Yes = 3, No = 4, FireKick = 5, SprintShake = 6 };
};

}  // namespace Game::Character::Effects
