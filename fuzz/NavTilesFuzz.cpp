// Feeds arbitrary bytes to the navigation tile file reader: whatever opens is asked for the tiles
// its own index names, every layer handed out must be as long as its header says, and finished
// tiles come one per layer, each a Detour tile of that layer's place.
#include "FuzzCommon.h"
#include "engine/nav/NavTileFile.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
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
        nav::TileLayers layers, built;
        if (file.Find(key, layers, &built)) {
            for (const auto& [layer, bytes] : layers) {
                dtTileCacheLayerHeader h;
                std::memcpy(&h, layer, sizeof h);
                const int want = dtAlign4(sizeof h) + 3 * h.width * h.height;
                if (bytes != want) __builtin_trap();
            }
            if (!built.empty() && built.size() != layers.size()) __builtin_trap();
            for (size_t l = 0; l < built.size(); ++l) {
                if (!built[l].first) continue;
                dtMeshHeader m;
                dtTileCacheLayerHeader h;
                std::memcpy(&m, built[l].first, sizeof m);
                std::memcpy(&h, layers[l].first, sizeof h);
                if (m.magic != DT_NAVMESH_MAGIC || m.x != h.tx || m.y != h.ty || m.layer != h.tlayer) __builtin_trap();
            }
        }
        nav::FreeLayers(layers);
        nav::FreeLayers(built);
    }
    return 0;
}
