// Feeds arbitrary bytes to the WAV clip reader; a clip it accepts must be consistent and never
// hold more samples than the file has bytes.
#include "ClipChecks.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    auto clip = engine::AudioClip::LoadWav(std::vector<uint8_t>(data, data + size), "fuzz.wav");
    if (!clip) return 0;
    fuzz::CheckClip(*clip);
    if (clip->Data().size() > size) __builtin_trap();
    return 0;
}
