// Feeds arbitrary bytes to the OGG clip reader; a clip it accepts must be consistent.
#include "ClipChecks.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    auto clip = engine::AudioClip::LoadOgg(std::vector<uint8_t>(data, data + size), "fuzz.ogg");
    if (clip) fuzz::CheckClip(*clip);
    return 0;
}
