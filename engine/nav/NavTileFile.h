#pragma once
// A file of tiles baked ahead of play: per tile the whole input its bake read (as a store key),
// the layers it gave and the finished Detour tiles those layers make, so that play neither bakes
// nor builds them. Written once by a tool; read-only while the game runs, so runs sharing it
// cannot disturb each other.
//
// Nothing from the file is trusted before it is checked: the header and index are checked when
// it is opened (sizes against the file's, a checksum over the index), and an entry when it is
// read (its checksum, its key equal word for word to the asking tile's, each layer's header and
// size, each finished tile's header, sizes and indices). A damaged file or entry is a warning and
// the tile is baked as if the file were missing.
#include "engine/nav/NavTileStore.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::nav {

class TileFile {
public:
    struct Written {
        const TileInputKey* key = nullptr;
        const TileLayers* layers = nullptr;
        const TileLayers* built = nullptr;  // one per layer (empty when it makes no polygons), or none
    };
    // Writes the tiles through a temporary file and a rename; false (and an error) on failure.
    static bool Write(const std::string& path, const std::vector<Written>& tiles);

    // False when the file is missing (quietly) or its header or index is damaged (a warning).
    bool Open(const std::string& path);
    bool IsOpen() const { return in_.is_open(); }
    size_t TileCount() const { return index_.size(); }

    // Appends copies of the layers stored for `key` (allocated with dtAlloc), and to `built` the
    // finished tiles when the entry holds them; false when the file holds no entry with this very
    // input, or the entry is damaged.
    bool Find(const TileInputKey& key, TileLayers& out, TileLayers* built = nullptr);

private:
    struct Slot {
        uint64_t offset = 0, checksum = 0;
        uint32_t words = 0;
        bool damaged = false;
    };
    void Damaged(const std::string& why);

    std::string path_;
    std::ifstream in_;
    std::unordered_multimap<uint64_t, Slot> index_;
    std::vector<uint32_t> buffer_;
    bool warned_ = false;
};

}  // namespace engine::nav
