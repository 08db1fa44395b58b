#pragma once
// Counters of the run's fighting for the bounded run's summary: shots fired (ranged shots,
// melee strikes and power throws), hits booked on victims, and blasts.
#include <cstdint>
#include <string>

namespace Game::Weapons {

struct CombatStats {
    static inline int64_t Shots = 0;
    static inline int64_t Hits = 0;
    static inline int64_t Explosions = 0;

    static void Reset() { Shots = Hits = Explosions = 0; }
    // "combat: <shots> shots, <hits> hits, <explosions> explosions"
    static std::string SummaryLine();
};

}  // namespace Game::Weapons
