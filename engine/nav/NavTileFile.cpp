/*
 * Lays baked tiles out as one array of 32-bit words and reads them back one entry at a time. Write
 * builds the index and the entries side by side and joins them behind the header. Open loads just
 * the header and index into a hash-to-slot map; Find then seeks to an entry, reads it into the
 * shared buffer and copies out its layers and finished tiles once they pass the checks at the top.
 * Find moves the stream and overwrites the buffer, so calls on one object must not overlap;
 * TileStore makes them under its mutex.
 */
#include "engine/nav/NavTileFile.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourTileCacheBuilder.h>

#include <cstring>

namespace engine::nav {

namespace {

// The file is a sequence of 32-bit words: the header, one index row per tile, the tiles.
constexpr uint32_t kMagic = 0x544e4348;  // "HCNT"
constexpr uint32_t kVersion = 2;  // 2: finished tiles after the layers
constexpr size_t kHeaderWords = 5;       // magic, version, tiles, index checksum (two words)
constexpr size_t kRowWords = 7;          // key hash (2), offset (2), length, checksum (2)
// Far above any tile's entry (a few thousand words); a larger length is damage.
constexpr uint32_t kMaxEntryWords = 1u << 24;

// Low word first, the order Get64 expects: 0x100000002 is stored as 2, then 1.
void Put64(std::vector<uint32_t>& w, uint64_t v) {
    w.push_back(static_cast<uint32_t>(v));
    w.push_back(static_cast<uint32_t>(v >> 32));
}
uint64_t Get64(const uint32_t* w) { return static_cast<uint64_t>(w[0]) | (static_cast<uint64_t>(w[1]) << 32); }

size_t LayerHeaderSize() { return static_cast<size_t>(dtAlign4(sizeof(dtTileCacheLayerHeader))); }

// A layer as the tile cache reads it: its header, then heights, areas and connections stored as
// they are.
bool LayerLooksWhole(const unsigned char* data, size_t size) {
    // Must come before the copy below, which reads a whole header from the data.
    if (size < LayerHeaderSize()) return false;
    dtTileCacheLayerHeader h;
    std::memcpy(&h, data, sizeof h);
    // The size must match exactly: a 48 by 48 layer needs 3 * 2304 = 6912 bytes after the padded
    // header.
    return h.magic == DT_TILECACHE_MAGIC && h.version == DT_TILECACHE_VERSION &&
           size == LayerHeaderSize() + 3u * h.width * h.height;
}

// Copies the value out instead of casting the pointer, so the bytes need not be aligned for T. The
// caller must already know that sizeof(T) bytes are there.
template <class T>
T Read(const unsigned char* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// A finished tile as Detour's addTile lays it out: the header of this layer's place, the sections
// its counts give filling the data exactly, and every polygon's and detail triangle's indices
// within their sections (the queries follow them unchecked).
bool FinishedLooksWhole(const unsigned char* data, size_t size, const unsigned char* layer) {
    // `layer` must already have passed LayerLooksWhole, as its header is read here without a size
    // check.
    if (size < sizeof(dtMeshHeader)) return false;
    const auto h = Read<dtMeshHeader>(data);
    const auto lh = Read<dtTileCacheLayerHeader>(layer);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    if (h.x != lh.tx || h.y != lh.ty || h.layer != lh.tlayer) return false;
    // As the tile cache makes them: no bounding-volume tree, no off-mesh links.
    if (h.vertCount <= 0 || h.polyCount <= 0 || h.maxLinkCount < 0 || h.detailMeshCount != h.polyCount ||
        h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount != 0 || h.offMeshConCount != 0 ||
        h.offMeshBase != h.polyCount)
        return false;
    // Rounds up to a multiple of four: 13 becomes 16, 12 stays. Negative counts were turned away
    // above, so the casts to 64 bits below cannot turn one into a huge size.
    auto align = [](uint64_t n) { return (n + 3) & ~uint64_t{3}; };
    const uint64_t polysAt = align(sizeof(dtMeshHeader)) + align(12ull * static_cast<uint64_t>(h.vertCount));
    const uint64_t linksAt = polysAt + align(sizeof(dtPoly) * static_cast<uint64_t>(h.polyCount));
    const uint64_t detailAt = linksAt + align(sizeof(dtLink) * static_cast<uint64_t>(h.maxLinkCount));
    const uint64_t detailVertsAt = detailAt + align(sizeof(dtPolyDetail) * static_cast<uint64_t>(h.detailMeshCount));
    const uint64_t trisAt = detailVertsAt + align(12ull * static_cast<uint64_t>(h.detailVertCount));
    // Once this holds, each section lies inside the data, which is what lets the loops below read
    // polygons, details and triangles by index.
    if (trisAt + align(4ull * static_cast<uint64_t>(h.detailTriCount)) != size) return false;
    for (int i = 0; i < h.polyCount; ++i) {
        const auto p = Read<dtPoly>(data + polysAt + sizeof(dtPoly) * static_cast<size_t>(i));
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND) return false;
        for (int v = 0; v < p.vertCount; ++v) {
            if (p.verts[v] >= h.vertCount) return false;
            // An inner neighbour is stored as polygon index plus one, with 0 for none, so a value
            // equal to polyCount is still valid. Values with DT_EXT_LINK set name a tile side and
            // not a polygon.
            if (!(p.neis[v] & DT_EXT_LINK) && p.neis[v] > h.polyCount) return false;
        }
        const auto d = Read<dtPolyDetail>(data + detailAt + sizeof(dtPolyDetail) * static_cast<size_t>(i));
        // Added in 64 bits because a base near the 32-bit limit plus its count would wrap round
        // and pass.
        if (uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
            uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(h.detailTriCount))
            return false;
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = data + trisAt + 4u * (static_cast<size_t>(d.triBase) + static_cast<size_t>(t));
            // Detail indices count the polygon's own corners first, then its extra detail
            // vertices: with 4 corners and 2 extra vertices, 0 to 5 are valid.
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= p.vertCount + d.vertCount) return false;
        }
    }
    return true;
}

// Appends to `body` a size word and the bytes, padded to whole words.
void PutBytes(std::vector<uint32_t>& body, const unsigned char* data, int size) {
    body.push_back(static_cast<uint32_t>(size));
    const size_t first = body.size();
    // Five bytes take two words, the last three bytes zero. The size word keeps the true length,
    // so a reader can tell padding from data.
    body.resize(first + (static_cast<size_t>(size) + 3) / 4, 0u);
    // With no bytes nothing was added, and body[first] would lie past the end.
    if (size > 0) std::memcpy(&body[first], data, static_cast<size_t>(size));
}

}  // namespace

// Each entry is the key's word count and words, the layer count and layers, then the finished
// count and finished tiles; Find walks it in this same order. `key` and `layers` must be set in
// every element, while `built` may be null.
bool TileFile::Write(const std::string& path, const std::vector<Written>& tiles) {
    std::vector<uint32_t> index, body;
    // Offsets in the index count words from the start of the file: with two tiles the entries
    // start at word 5 + 2 * 7 = 19, so the first row holds offset 19.
    const uint64_t start = kHeaderWords + kRowWords * tiles.size();
    for (const Written& t : tiles) {
        const size_t at = body.size();
        body.push_back(static_cast<uint32_t>(t.key->words.size()));
        body.insert(body.end(), t.key->words.begin(), t.key->words.end());
        body.push_back(static_cast<uint32_t>(t.layers->size()));
        for (const auto& [data, size] : *t.layers) PutBytes(body, data, size);
        // Find accepts no finished tiles or exactly one per layer, so a list of another length is
        // written as none: 3 layers with 2 finished tiles store a count of 0.
        const bool built = t.built && t.built->size() == t.layers->size();
        body.push_back(built ? static_cast<uint32_t>(t.built->size()) : 0u);
        if (built)
            for (const auto& [data, size] : *t.built) PutBytes(body, data, size);
        const std::vector<uint32_t> entry(body.begin() + static_cast<std::ptrdiff_t>(at), body.end());
        Put64(index, t.key->hash);
        Put64(index, start + at);
        index.push_back(static_cast<uint32_t>(entry.size()));
        Put64(index, HashWords(entry));
    }
    // Words go out in the machine's own byte order; read with the other order, the magic would not
    // match and Open would refuse the file.
    std::vector<uint32_t> all{kMagic, kVersion, static_cast<uint32_t>(tiles.size())};
    Put64(all, HashWords(index));
    all.insert(all.end(), index.begin(), index.end());
    all.insert(all.end(), body.begin(), body.end());
    std::string bytes(all.size() * sizeof(uint32_t), '\0');
    std::memcpy(bytes.data(), all.data(), bytes.size());
    return Files::WriteAllText(path, bytes);
}

// Warns once per Open, however many entries turn out bad; Find marks the bad slots itself.
void TileFile::Damaged(const std::string& why) {
    if (warned_) return;
    warned_ = true;
    Log::Warning("NavMesh: the baked tiles in {} are damaged ({}); such tiles are baked in play", path_, why);
}

bool TileFile::Open(const std::string& path) {
    in_.close();
    index_.clear();
    path_ = path;
    warned_ = false;
    in_.open(path, std::ios::binary);
    if (!in_) return false;
    // Closing the stream makes IsOpen false and Find return at once; clearing the index drops rows
    // already added when a later one is bad.
    auto fail = [&](const std::string& why) {
        Damaged(why);
        in_.close();
        index_.clear();
        return false;
    };
    in_.seekg(0, std::ios::end);
    const auto end = in_.tellg();
    if (end < 0) return fail("its size cannot be read");
    const uint64_t fileWords = static_cast<uint64_t>(end) / sizeof(uint32_t);
    if (static_cast<uint64_t>(end) % sizeof(uint32_t) != 0 || fileWords < kHeaderWords)
        return fail("its size is not that of a tile file");
    uint32_t header[kHeaderWords];
    in_.seekg(0);
    if (!in_.read(reinterpret_cast<char*>(header), sizeof header)) return fail("its header cannot be read");
    if (header[0] != kMagic || header[1] != kVersion) return fail("it is not a tile file of this version");
    // Held in 64 bits so that the product with kRowWords cannot wrap, and checked against the
    // file's size before memory is taken for the rows.
    const uint64_t count = header[2];
    if (kHeaderWords + count * kRowWords > fileWords) return fail("its index runs past its end");
    std::vector<uint32_t> rows(static_cast<size_t>(count * kRowWords));
    if (!rows.empty() && !in_.read(reinterpret_cast<char*>(rows.data()), static_cast<std::streamsize>(rows.size() * 4)))
        return fail("its index cannot be read");
    if (HashWords(rows) != Get64(&header[3])) return fail("its index checksum differs");
    const uint64_t bodyStart = kHeaderWords + count * kRowWords;
    index_.reserve(static_cast<size_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const uint32_t* r = &rows[i * kRowWords];
        Slot s;
        s.offset = Get64(r + 2);
        s.words = r[4];
        s.checksum = Get64(r + 5);
        // The length cap also bounds how far Find grows its buffer: 2^24 words are 64 MiB.
        if (s.offset < bodyStart || s.words < 2 || s.words > kMaxEntryWords || s.offset + s.words > fileWords)
            return fail("a tile lies outside the file");
        index_.emplace(Get64(r), s);
    }
    return true;
}

// Tries each slot under the key's hash. Results gather in local lists and reach `out` and `built`
// only once the entry has passed whole, so a false return leaves both as they were.
bool TileFile::Find(const TileInputKey& key, TileLayers& out, TileLayers* built) {
    if (!in_.is_open()) return false;
    auto [first, last] = index_.equal_range(key.hash);
    for (auto it = first; it != last; ++it) {
        Slot& s = it->second;
        // An entry for this key needs at least the key's count, its words and the layer count. A
        // shorter one belongs to another input, so it is passed over without being called damaged;
        // this also keeps the key comparison and the layer count inside the buffer.
        if (s.damaged || s.words < key.words.size() + 2) continue;
        buffer_.resize(s.words);
        // A failed read leaves the stream in a failed state, in which the seek would fail too.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(s.offset * sizeof(uint32_t)));
        if (!in_.read(reinterpret_cast<char*>(buffer_.data()), static_cast<std::streamsize>(s.words * 4))) {
            s.damaged = true;
            Damaged("a tile cannot be read");
            continue;
        }
        if (HashWords(buffer_) != s.checksum) {
            s.damaged = true;
            Damaged("a tile's checksum differs");
            continue;
        }
        const uint32_t* w = buffer_.data();
        const size_t n = buffer_.size();
        if (w[0] != key.words.size() || std::memcmp(w + 1, key.words.data(), key.words.size() * 4) != 0)
            continue;  // another input with the same hash
        size_t at = 1 + key.words.size();
        const uint32_t layers = w[at++];
        TileLayers got;
        bool whole = layers <= static_cast<uint32_t>(kMaxLayersPerTile);
        for (uint32_t l = 0; whole && l < layers; ++l) {
            if (at >= n) {
                whole = false;
                break;
            }
            const size_t size = w[at++];
            // Ten bytes take three words. `at` never exceeds n here, so n - at cannot wrap, and
            // the length is compared before the layer's bytes are looked at.
            const size_t words = (size + 3) / 4;
            if (words > n - at || !LayerLooksWhole(reinterpret_cast<const unsigned char*>(w + at), size)) {
                whole = false;
                break;
            }
            auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
            // Running out of memory says nothing about the file, so the slot is not marked and a
            // later call may still succeed.
            if (!data) {
                FreeLayers(got);
                return false;
            }
            std::memcpy(data, w + at, size);
            got.emplace_back(data, static_cast<int>(size));
            at += words;
        }
        // The finished tiles: none, or one per layer (an empty one makes no polygons).
        TileLayers finished;
        // A missing count becomes ~0u, which is neither 0 nor a permitted layer count, so the next
        // line rejects it. That line also ensures got[l] exists for each finished tile.
        const uint32_t count = whole && at < n ? w[at++] : ~0u;
        whole = whole && (count == 0 || count == layers);
        for (uint32_t l = 0; whole && l < count; ++l) {
            if (at >= n) {
                whole = false;
                break;
            }
            const size_t size = w[at++];
            const size_t words = (size + 3) / 4;
            const auto* bytes = reinterpret_cast<const unsigned char*>(w + at);
            if (words > n - at || (size > 0 && !FinishedLooksWhole(bytes, size, got[l].first))) {
                whole = false;
                break;
            }
            unsigned char* data = nullptr;
            // Without `built` the finished tiles are still checked but not copied, so an entry is
            // judged the same way for both kinds of caller.
            if (size > 0 && built) {
                data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
                if (!data) {
                    FreeLayers(got);
                    FreeLayers(finished);
                    return false;
                }
                std::memcpy(data, bytes, size);
            }
            // An empty tile keeps its place as a null pointer with size 0, so index l means the
            // same layer in both lists.
            finished.emplace_back(data, data ? static_cast<int>(size) : 0);
            at += words;
        }
        // Words left over are as wrong as words missing: the entry must be used up exactly.
        if (!whole || at != n) {
            FreeLayers(got);
            FreeLayers(finished);
            s.damaged = true;
            Damaged("a tile's layers are cut short");
            continue;
        }
        // Only the pointers are copied, so ownership passes to the caller here.
        out.insert(out.end(), got.begin(), got.end());
        if (built) built->insert(built->end(), finished.begin(), finished.end());
        else FreeLayers(finished);
        return true;
    }
    return false;
}

}  // namespace engine::nav
