/*
 * Formats the static combo counters into one line, leaving them unchanged.
 */
#include "combat/ComboStats.h"

#include <fmt/format.h>

std::string ComboStats::SummaryLine() {
    return fmt::format("combo: {} best combo, {} effects fired", BestCombo, EffectsFired);
}
