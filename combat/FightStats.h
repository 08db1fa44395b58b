#pragma once
// Counters of the people's fights for the bounded run's summary: characters that took up a
// fight, the shots and blows their weapons performed, the hits they booked, the flights and the
// returns to calm.
#include <string>

namespace Game::Enemy {

struct FightStats {
    static inline int Fighters = 0;
    static inline int Attacks = 0;
    static inline int Hits = 0;
    static inline int Flights = 0;
    static inline int Calmed = 0;

    static void Reset() { Fighters = Attacks = Hits = Flights = Calmed = 0; }
    // "fights: <fighters> fighters, <attacks> attacks, <hits> hits, <flights> fled, <calmed> calmed down"
    static std::string SummaryLine() {
        return "fights: " + std::to_string(Fighters) + " fighters, " + std::to_string(Attacks) + " attacks, " +
               std::to_string(Hits) + " hits, " + std::to_string(Flights) + " fled, " + std::to_string(Calmed) +
               " calmed down";
    }
};

}  // namespace Game::Enemy
