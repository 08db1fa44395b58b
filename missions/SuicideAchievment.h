#pragma once
// The achievement for the player's own deaths; its death kinds are what the death sequence
// reports to the mission hub.
namespace Game::GlobalComponent::Qwest {

class SuicideAchievment {
public:
    enum class DethType { None = 0, Drowing = 1, Falling = 2, Explosion = 3, CarAccident = 4, Shooting = 5 };
};

}  // namespace Game::GlobalComponent::Qwest
