#pragma once
// Turns experience into levels: each level needs 10 % more experience than the one before and
// brings one upgrade point.
#include "core/SingletonRegistered.h"
#include "player/Multicast.h"

namespace Game::Character::Stats {

class LevelManager : public RegisteredSingleton<LevelManager> {
public:
    static constexpr const char* kNotInitializedMessage = "LevelManager is not initialized";

    int ExpForFirstLevel = 1000;
    float PercenOfExpForNextLevel = 0.1f;
    // The experience needed to leave the current level.
    int ExpForNextLevel = 0;
    Multicast<> OnLevelUpAction;

    void Awake() override;

    // Adds experience (with the VIP bonus when asked, once for the whole gain) and performs
    // every level-up it reaches.
    void AddExperience(int exp, bool useVIPmult);
    // The experience needed at a level.
    int CalculateExpForLvl(int lvl, int exp) const;

private:
    void LevelUp();
};

}  // namespace Game::Character::Stats
