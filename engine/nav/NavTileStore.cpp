/*
 * Keeps baked layers in memory under the full words of their input, with an optional tile file as
 * second source. MakeInputKey turns an input into words and a hash; Find looks in memory, then in
 * the file, and Add stores a new bake, dropping old entries to stay within the byte limit. The
 * list holds the entries in order of use and the hash map points into it, so both must change
 * together. The public methods take the mutex, which also guards the file's stream and buffer.
 */
#include "engine/nav/NavTileStore.h"

#include "engine/core/Log.h"
#include "engine/nav/NavTileFile.h"

#include <DetourAlloc.h>
#include <DetourTileCacheBuilder.h>

#include <bit>
#include <cstring>

namespace engine::nav {

namespace {

// Bumped whenever what a bake makes of the same input changes.
constexpr uint32_t kBakeFormat = 1;

// Stores the exact bits, so keys match only on identical floats: 0.0 and -0.0 give different
// words.
void PutFloat(std::vector<uint32_t>& w, float f) { w.push_back(std::bit_cast<uint32_t>(f)); }

}  // namespace

// Each list is preceded by its length, so moving a value from the end of one list to the start of
// the next cannot yield the same words.
TileInputKey MakeInputKey(const TileInput& in, const NavBakeSettings& s) {
    TileInputKey key;
    std::vector<uint32_t>& w = key.words;
    w.reserve(32 + in.verts.size() + in.tris.size() + in.volumes.size() * 7);
    w.push_back(kBakeFormat);
    w.push_back(static_cast<uint32_t>(DT_TILECACHE_VERSION));
    for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentClimb, s.agentMaxSlope})
        PutFloat(w, f);
    w.push_back(static_cast<uint32_t>(s.tileCells));
    w.push_back(static_cast<uint32_t>(in.tx));
    w.push_back(static_cast<uint32_t>(in.ty));
    for (int i = 0; i < 3; ++i) PutFloat(w, in.bmin[i]);
    for (int i = 0; i < 3; ++i) PutFloat(w, in.bmax[i]);
    w.push_back(static_cast<uint32_t>(in.verts.size()));
    for (float f : in.verts) PutFloat(w, f);
    w.push_back(static_cast<uint32_t>(in.tris.size()));
    for (int t : in.tris) w.push_back(static_cast<uint32_t>(t));
    w.push_back(static_cast<uint32_t>(in.volumes.size()));
    for (const AreaVolume& v : in.volumes) {
        for (int i = 0; i < 3; ++i) PutFloat(w, v.bounds.min[i]);
        for (int i = 0; i < 3; ++i) PutFloat(w, v.bounds.max[i]);
        w.push_back(static_cast<uint32_t>(v.area));
    }
    // Must come last, as the hash covers every word above.
    key.hash = HashWords(w);
    return key;
}

TileStore::TileStore(size_t maxBytes) : maxBytes_(maxBytes) {}
// Defined here because destroying file_ needs the complete TileFile, which the header only
// declares.
TileStore::~TileStore() = default;

bool TileStore::OpenFile(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        if (file_ && filePath_ == path) return true;
    }
    // Opened without the lock, so other threads can use the store while the index is read.
    auto file = std::make_unique<TileFile>();
    const bool ok = file->Open(path);
    if (ok) Log::Info("NavMesh: {} tiles baked ahead in {}", file->TileCount(), path);
    std::lock_guard lock(mutex_);
    // A failed open also removes the file that stood here before.
    file_ = ok ? std::move(file) : nullptr;
    filePath_ = ok ? path : std::string();
    return ok;
}

TileStore& TileStore::Shared() {
    // A few hundred tiles round a viewer, with room for where it has been.
    static TileStore store(48u << 20);
    return store;
}

bool TileStore::Find(const TileInputKey& key, TileLayers& out, TileLayers* built) {
    std::lock_guard lock(mutex_);
    auto [first, last] = byHash_.equal_range(key.hash);
    for (auto it = first; it != last; ++it) {
        Entry& e = *it->second;
        if (e.key.words != key.words) continue;
        for (const auto& layer : e.layers) {
            auto* data = static_cast<unsigned char*>(dtAlloc(layer.size(), DT_ALLOC_PERM));
            if (!data) {
                FreeLayers(out);
                ++counts_.misses;
                return false;
            }
            std::memcpy(data, layer.data(), layer.size());
            out.emplace_back(data, static_cast<int>(layer.size()));
        }
        // Splicing moves the node without invalidating iterators, so the one in byHash_ stays
        // good.
        lru_.splice(lru_.begin(), lru_, it->second);
        ++counts_.hits;
        return true;
    }
    // `built` may already hold tiles from earlier calls, so growth, not size, shows whether this
    // entry had finished ones.
    const size_t builtBefore = built ? built->size() : 0;
    if (file_ && file_->Find(key, out, built)) {
        ++counts_.hits;
        ++counts_.fileHits;
        if (built && built->size() > builtBefore) ++counts_.finishedHits;
        return true;
    }
    ++counts_.misses;
    return false;
}

void TileStore::Add(const TileInputKey& key, const TileLayers& layers) {
    std::lock_guard lock(mutex_);
    auto [first, last] = byHash_.equal_range(key.hash);
    for (auto it = first; it != last; ++it)
        if (it->second->key.words == key.words) {
            // Drop erases the map element `it` points to, so the loop must end here.
            Drop(it->second);
            break;
        }
    Entry e;
    e.key = key;
    e.bytes = key.words.size() * sizeof(uint32_t);
    for (const auto& [data, size] : layers) {
        e.layers.emplace_back(data, data + size);
        e.bytes += static_cast<size_t>(size);
    }
    // Checked before evicting, or an entry larger than the limit would empty the store and still
    // not fit. A 1000-word key with 6000 bytes of layers counts as 10000.
    if (e.bytes > maxBytes_) return;
    while (!lru_.empty() && counts_.bytes + e.bytes > maxBytes_) Drop(std::prev(lru_.end()));
    counts_.bytes += e.bytes;
    ++counts_.entries;
    lru_.push_front(std::move(e));
    // Uses the caller's key, since `e` has been moved from.
    byHash_.emplace(key.hash, lru_.begin());
}

// The caller must hold the mutex. Several entries may share a hash, so the map element is found by
// its iterator, and the list node goes last because its hash and size are still read.
void TileStore::Drop(std::list<Entry>::iterator it) {
    auto [first, last] = byHash_.equal_range(it->key.hash);
    for (auto h = first; h != last; ++h)
        if (h->second == it) {
            byHash_.erase(h);
            break;
        }
    counts_.bytes -= it->bytes;
    --counts_.entries;
    lru_.erase(it);
}

void TileStore::Clear() {
    std::lock_guard lock(mutex_);
    lru_.clear();
    byHash_.clear();
    file_.reset();
    // With the path emptied, OpenFile on the same path reads the file again.
    filePath_.clear();
    counts_ = {};
}

TileStore::Counts TileStore::GetCounts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

}  // namespace engine::nav
