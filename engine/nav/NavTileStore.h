#pragma once
// Layers of tiles baked before, found again by the whole of what their bake read: the tile's
// place, triangles and volumes and the bake settings. A tile that comes back (the viewer walked
// away and back, the scene was loaded again) with an input equal word for word takes the stored
// layers instead of a bake; any change to the input is a miss. The hash only picks the slot, the
// key's words are compared before anything is used.
//
// One store per process (meshes come and go with their scenes), bounded in bytes, the least
// recently used entries going first. Behind it may stand a file of tiles baked ahead of play,
// asked when the store itself holds nothing for an input.
#include "engine/nav/NavTileBaker.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::nav {

class TileFile;

// Everything a bake reads, as words, and their hash.
struct TileInputKey {
    std::vector<uint32_t> words;
    uint64_t hash = 0;
};
TileInputKey MakeInputKey(const TileInput& in, const NavBakeSettings& s);

class TileStore {
public:
    explicit TileStore(size_t maxBytes);
    ~TileStore();
    // The process's store.
    static TileStore& Shared();

    // Copies of the stored layers (allocated with dtAlloc) appended to `out`; false on a miss.
    // Layers from the file come with their finished tiles, appended to `built` when given.
    bool Find(const TileInputKey& key, TileLayers& out, TileLayers* built = nullptr);
    // Keeps copies of `layers` under `key` (replacing what the key held).
    void Add(const TileInputKey& key, const TileLayers& layers);
    // Forgets what it holds, the file too, and starts its counts again.
    void Clear();
    // Stands the tile file at `path` behind the store (in place of any before); false when it is
    // missing or damaged (a warning), and the store then goes on without one.
    bool OpenFile(const std::string& path);

    struct Counts {
        int64_t hits = 0, misses = 0;
        int64_t fileHits = 0;  // hits answered by the file
        int64_t finishedHits = 0;  // of those, with their finished tiles
        size_t entries = 0, bytes = 0;
    };
    Counts GetCounts() const;

private:
    struct Entry {
        TileInputKey key;
        std::vector<std::vector<unsigned char>> layers;
        size_t bytes = 0;
    };
    void Drop(std::list<Entry>::iterator it);

    mutable std::mutex mutex_;
    size_t maxBytes_;
    std::list<Entry> lru_;  // most recently used first
    std::unordered_multimap<uint64_t, std::list<Entry>::iterator> byHash_;
    Counts counts_;
    std::unique_ptr<TileFile> file_;
    std::string filePath_;
};

}  // namespace engine::nav
