#pragma once
// Every fuzz target runs with a silent log: the readers' error lines would drown the fuzzer's own
// output.
#include "engine/core/Log.h"

namespace fuzz {

inline void QuietLog() {
    static const bool quiet = [] {
        engine::Log::SetQuiet(true);
        return true;
    }();
    (void)quiet;
}

}  // namespace fuzz
