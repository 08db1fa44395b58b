#pragma once
// Counters of the run's kill combos for the bounded run's summary: the longest chain of kills and
// the combo rewards started.
#include <string>

struct ComboStats {
    static inline int BestCombo = 0;
    static inline int EffectsFired = 0;

    static void Reset() { BestCombo = EffectsFired = 0; }
    // "combo: <best> best combo, <effects> effects fired"
    static std::string SummaryLine();
};
