// Feeds arbitrary bytes to the image decoder (downloaded icons, textures); a decoded image must
// be whole, and its PNG encoding must decode to the same pixels.
#include "FuzzCommon.h"
#include "engine/render/Bitmap.h"

#include <cstddef>
#include <stb_image.h>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::vector<uint8_t> bytes(data, data + size);
    // Huge pictures are refused by size alone (tested elsewhere); decoding the ones just under the
    // limit pixel by pixel would only slow the fuzzer down.
    int w = 0, h = 0, n = 0;
    if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) && static_cast<int64_t>(w) * h > (1 << 22))
        return 0;
    auto image = engine::Bitmap::Decode(bytes);
    if (!image) return 0;
    if (image->Empty() || image->pixels.size() != static_cast<size_t>(image->width) * image->height * 4)
        __builtin_trap();
    if (static_cast<size_t>(image->width) * image->height > 1u << 16) return 0;  // keep each run quick
    auto again = engine::Bitmap::Decode(engine::Bitmap::EncodePng(*image));
    if (!again || again->width != image->width || again->height != image->height || again->pixels != image->pixels)
        __builtin_trap();
    return 0;
}
