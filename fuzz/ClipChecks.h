#pragma once
// The consistency every clip a reader accepts must have.
#include "FuzzCommon.h"
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstddef>

namespace fuzz {

inline void CheckClip(const engine::AudioClip& clip) {
    if (clip.channels() < 1 || clip.channels() > 2 || clip.frequency() < 1) __builtin_trap();
    if (clip.Data().size() != static_cast<size_t>(clip.samples()) * clip.channels()) __builtin_trap();
    if (!std::isfinite(clip.length())) __builtin_trap();
}

}  // namespace fuzz
