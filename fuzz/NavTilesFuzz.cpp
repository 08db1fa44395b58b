// Feeds arbitrary bytes to the navigation tile file reader: whatever opens is asked for the tiles
// its own index names, and every layer handed out must be as long as its header says.
#include "FuzzCommon.h"
#include "engine/nav/NavTileFile.h"

#include <DetourCommon.h>
#include <DetourTileCacheBuilder.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace {

uint32_t Word(const uint8_t* data, size_t size, uint64_t at) {
    uint32_t w = 0;
    if (at * 4 + 4 <= size) std::memcpy(&w, data + at * 4, 4);
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    namespace nav = engine::nav;
    static const std::string path = "/tmp/fuzz-nav-tiles-" + std::to_string(::getpid()) + ".bin";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    nav::TileFile file;
    if (!file.Open(path)) return 0;
    // The keys the first index rows point at, read straight from the bytes.
    const uint32_t count = Word(data, size, 2);
    for (uint32_t i = 0; i < count && i < 8; ++i) {
        const uint64_t row = 5 + uint64_t{i} * 7;
        const uint64_t offset = Word(data, size, row + 2) | (uint64_t{Word(data, size, row + 3)} << 32);
        const uint32_t n = Word(data, size, offset);
        if (n > size / 4) continue;
        nav::TileInputKey key;
        for (uint32_t k = 0; k < n; ++k) key.words.push_back(Word(data, size, offset + 1 + k));
        key.hash = nav::HashWords(key.words);
        nav::TileLayers layers;
        if (file.Find(key, layers)) {
            for (const auto& [layer, bytes] : layers) {
                dtTileCacheLayerHeader h;
                std::memcpy(&h, layer, sizeof h);
                const int want = dtAlign4(sizeof h) + 3 * h.width * h.height;
                if (bytes != want) __builtin_trap();
            }
        }
        nav::FreeLayers(layers);
    }
    return 0;
}
