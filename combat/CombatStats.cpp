/*
 * Formats the static fight counters as one line without resetting them.
 */
#include "combat/CombatStats.h"

#include <fmt/format.h>

namespace Game::Weapons {

std::string CombatStats::SummaryLine() {
    return fmt::format("combat: {} shots, {} hits, {} explosions", Shots, Hits, Explosions);
}

}  // namespace Game::Weapons
