// Feeds arbitrary bytes to the image decoder (downloaded icons, textures); a decoded image must
// be whole, and its PNG encoding must decode to the same pixels.
#include "FuzzCommon.h"
#include "engine/render/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::vector<uint8_t> bytes(data, data + size);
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
