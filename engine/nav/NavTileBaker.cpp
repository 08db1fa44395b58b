/*
 * Turns the triangles and area volumes of one tile into Detour tile-cache layers. GatherTile
 * collects the input with a border around the tile; TileBaker::Bake rasterises it into a
 * heightfield, filters and erodes that, marks the volumes and splits the result into layers, which
 * it appends to the caller's list. With bakeShortcuts on, Bake also drops triangles that do not
 * affect the result and replays the layers of an earlier tile whose heightfield was identical. The
 * layer buffers are the caller's to release through FreeLayers.
 */
#include "engine/nav/NavTileBaker.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace engine::nav {

// Areas are stored one higher because Recast keeps 0 for unwalkable cells. An area out of range
// becomes unwalkable too.
unsigned char ToRecastArea(int area) {
    if (area == NavArea::NotWalkable || area < 0 || area >= kMaxAreas) return RC_NULL_AREA;
    return static_cast<unsigned char>(area + 1);
}

int FromRecastArea(unsigned char a) { return a == 0 ? NavArea::NotWalkable : static_cast<int>(a) - 1; }

namespace {

// Stores layers uncompressed: the "compressed" size is the buffer's own, and either direction is a
// plain copy that fails when the target is too small.
struct RawLayerCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressed, int* compressedSize) override {
        if (bufferSize > maxCompressed) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// The agent's radius in cells, rounded up, plus 3: a radius of 0.5 with cells of 0.25 gives 5. It
// has to equal borderSize in MakeConfig, or the geometry gathered for a tile would not match the
// heightfield's border.
int BorderCells(const NavBakeSettings& s) { return static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3; }

struct QuietContext final : rcContext {
    QuietContext() : rcContext(false) {}
};

rcConfig MakeConfig(const NavBakeSettings& s, const TileInput& in) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding errs towards less walkable
    // ground. With cells 0.2 high, a height of 1.9 becomes 10 cells and a climb of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileCells;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    rcVcopy(cfg.bmin, in.bmin);
    rcVcopy(cfg.bmax, in.bmax);
    // Grown sideways only, by the border on each side, to agree with the width and height above.
    // The neighbours' geometry in that border lets erosion and the ledge filter see past the
    // tile's edge.
    cfg.bmin[0] -= static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[2] -= static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] += static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[2] += static_cast<float>(cfg.borderSize) * cfg.cs;
    return cfg;
}

struct TriBounds {
    float min[3], max[3];
};

TriBounds Bounds(const std::vector<float>& verts, const int* t) {
    TriBounds b;
    rcVcopy(b.min, &verts[static_cast<size_t>(t[0]) * 3]);
    rcVcopy(b.max, b.min);
    for (int i = 1; i < 3; ++i) {
        rcVmin(b.min, &verts[static_cast<size_t>(t[i]) * 3]);
        rcVmax(b.max, &verts[static_cast<size_t>(t[i]) * 3]);
    }
    return b;
}

// The flattened heightfield: its vertical range, then per column the span count and the spans.
void HeightfieldKey(const rcHeightfield& hf, std::vector<uint32_t>& key) {
    key.clear();
    // Span heights count from the heightfield's bottom, and stored layers keep absolute ymin and
    // ymax, so the vertical range has to be part of the key.
    key.push_back(std::bit_cast<uint32_t>(hf.bmin[1]));
    key.push_back(std::bit_cast<uint32_t>(hf.bmax[1]));
    key.push_back(static_cast<uint32_t>(hf.width));
    key.push_back(static_cast<uint32_t>(hf.height));
    for (int c = 0; c < hf.width * hf.height; ++c) {
        // The position of the column's count, which is raised as its spans follow. Without counts,
        // the same spans spread differently over the columns could give the same key.
        const size_t count = key.size();
        key.push_back(0);
        for (const rcSpan* sp = hf.spans[c]; sp; sp = sp->next) {
            // Recast keeps smin and smax in 13 bits each and the area in 6, so the three fill one
            // 32-bit word without overlapping.
            key.push_back(static_cast<uint32_t>(sp->smin) | (static_cast<uint32_t>(sp->smax) << 13) |
                          (static_cast<uint32_t>(sp->area) << 26));
            ++key[count];
        }
    }
}

}  // namespace

// FNV-1a fed with whole words instead of bytes. Equal hashes do not prove equal words, so
// Reuse::Find compares the keys as well.
uint64_t HashWords(const std::vector<uint32_t>& words) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t v : words) h = (h ^ v) * 1099511628211ull;
    return h;
}

// The square follows from the tile's coordinates, the height from the whole geometry. With 48
// cells of 0.25 a tile is 12 wide, and tile (2, -1) spans x 24 to 36 and z -12 to 0.
Aabb TileBounds(const GeometrySet& geometry, const NavBakeSettings& s, int tx, int ty) {
    const float t = static_cast<float>(s.tileCells) * s.cellSize;
    const Aabb& g = geometry.Bounds();
    return {{static_cast<float>(tx) * t, g.min.y, static_cast<float>(ty) * t},
            {static_cast<float>(tx + 1) * t, g.max.y, static_cast<float>(ty + 1) * t}};
}

float TileBorder(const NavBakeSettings& s) { return static_cast<float>(BorderCells(s)) * s.cellSize; }

void FreeLayers(TileLayers& layers) {
    for (auto& l : layers) dtFree(l.first);
    layers.clear();
}

dtTileCacheCompressor& LayerCompressor() {
    static RawLayerCompressor compressor;
    return compressor;
}

TileInput GatherTile(const GeometrySet& geometry, const NavBakeSettings& s, int tx, int ty) {
    TileInput in;
    in.tx = tx;
    in.ty = ty;
    const Aabb box = TileBounds(geometry, s, tx, ty);
    in.bmin[0] = box.min.x;
    in.bmin[1] = box.min.y - 1.f;
    in.bmin[2] = box.min.z;
    in.bmax[0] = box.max.x;
    in.bmax[1] = box.max.y + 1.f;
    in.bmax[2] = box.max.z;
    const float border = TileBorder(s);
    // Only the search box is widened; in.bmin and in.bmax stay the tile's own sideways, since
    // MakeConfig adds the border to them itself.
    Aabb gather = box;
    gather.min -= Vec3{border, 0.f, border};
    gather.max += Vec3{border, 0.f, border};
    geometry.Gather(gather, in.verts, in.tris, in.volumes);
    return in;
}

// Layers of earlier bakes by their heightfield. Everything after rasterising reads only the
// heightfield and the volumes, so an equal heightfield (and no volumes) gives equal layers; only
// their horizontal bounds and tile coordinates are the tile's own.
struct TileBaker::Reuse {
    struct Layer {
        int width = 0, height = 0, minx = 0, maxx = 0, miny = 0, maxy = 0, hmin = 0, hmax = 0;
        float ymin = 0.f, ymax = 0.f;
        std::vector<unsigned char> heights, areas, cons;
    };
    struct Entry {
        uint64_t hash = 0;
        std::vector<uint32_t> key;
        std::vector<Layer> layers;
        uint64_t stamp = 0;
    };
    static constexpr size_t kMaxEntries = 48;
    std::vector<Entry> entries;
    uint64_t stamp = 0;
    // Cleared for good if a bake's layer bounds ever differ from the ones worked out here.
    bool trusted = true;
    // The key of the tile being baked, a member so that its storage lasts between bakes. Find and
    // Add both read it, so it must be filled first.
    std::vector<uint32_t> key;

    Entry* Find(uint64_t hash) {
        for (Entry& e : entries)
            if (e.hash == hash && e.key == key) {
                e.stamp = ++stamp;
                return &e;
            }
        return nullptr;
    }
    // When full, drops the entry with the lowest stamp, the one least recently found or added. The
    // returned reference holds only until the next Add, which may move or erase entries.
    Entry& Add(uint64_t hash) {
        if (entries.size() >= kMaxEntries)
            entries.erase(std::min_element(entries.begin(), entries.end(),
                                           [](const Entry& a, const Entry& b) { return a.stamp < b.stamp; }));
        Entry& e = entries.emplace_back();
        e.hash = hash;
        e.key = key;
        e.stamp = ++stamp;
        return e;
    }
};

TileBaker::TileBaker(const NavBakeSettings& s) : s_(s), reuse_(std::make_unique<Reuse>()) {}
TileBaker::~TileBaker() = default;

// Adds nothing to `out` when the tile has no triangles or a Recast step fails. A single layer that
// fails to build is left out while the others are kept.
void TileBaker::Bake(const TileInput& in, TileLayers& out) {
    ++counts_.bakes;
    QuietContext ctx;
    const rcConfig cfg = MakeConfig(s_, in);
    const bool shortcuts = s_.bakeShortcuts;

    // Triangles the rasteriser would pass over (outside the heightfield with room to spare) are
    // dropped first; the order of the others stays.
    std::vector<int> tris;
    tris.reserve(in.tris.size());
    const float pad = cfg.cs;
    // Without shortcuts every whole triangle is taken, and leftover indices are cut off: of 8
    // indices, 6 stay.
    if (!shortcuts) tris.assign(in.tris.begin(), in.tris.begin() + static_cast<std::ptrdiff_t>(in.tris.size() / 3 * 3));
    for (size_t i = 0; shortcuts && i + 2 < in.tris.size(); i += 3) {
        const TriBounds b = Bounds(in.verts, &in.tris[i]);
        bool outside = false;
        for (int a = 0; a < 3; ++a)
            if (b.min[a] > cfg.bmax[a] + pad || b.max[a] < cfg.bmin[a] - pad) outside = true;
        if (!outside) tris.insert(tris.end(), {in.tris[i], in.tris[i + 1], in.tris[i + 2]});
    }
    int ntris = static_cast<int>(tris.size() / 3);
    const int nverts = static_cast<int>(in.verts.size() / 3);
    if (ntris == 0) return;

    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts.data(), nverts, tris.data(), ntris, areas.data());
    // Replaces Recast's own walkable value with the stored form of Walkable, which FromRecastArea
    // can turn back.
    for (auto& a : areas)
        if (a) a = ToRecastArea(NavArea::Walkable);

    if (shortcuts) {
        // The unwalkable faces lying at the lowest height of the tile, with everything else at
        // least climb + 3 cells above: their spans stay apart at the bottom of each column, are
        // nobody's ceiling, and every ledge test they take part in ends as it would without them.
        float low = FLT_MAX;
        for (int t = 0; t < ntris; ++t) low = std::min(low, Bounds(in.verts, &tris[static_cast<size_t>(t) * 3]).min[1]);
        // With a climb of 2 cells, each 0.2 high, this is 1.0: bottom faces at height 0 are
        // dropped only if everything else starts at 1.0 or above.
        const float clear = static_cast<float>(cfg.walkableClimb + 3) * cfg.ch;
        int bottom = 0;
        bool apart = true;
        for (int t = 0; t < ntris && apart; ++t) {
            const TriBounds b = Bounds(in.verts, &tris[static_cast<size_t>(t) * 3]);
            // The first test holds only for a flat face lying exactly at the lowest height. A
            // walkable face down there falls to the second test and turns the shortcut off.
            if (areas[static_cast<size_t>(t)] == RC_NULL_AREA && b.max[1] <= low) ++bottom;
            else if (b.min[1] < low + clear) apart = false;
        }
        if (apart && bottom > 0) {
            int kept = 0;
            for (int t = 0; t < ntris; ++t) {
                const TriBounds b = Bounds(in.verts, &tris[static_cast<size_t>(t) * 3]);
                if (areas[static_cast<size_t>(t)] == RC_NULL_AREA && b.max[1] <= low) continue;
                std::copy_n(&tris[static_cast<size_t>(t) * 3], 3, &tris[static_cast<size_t>(kept) * 3]);
                // The areas move along with their triangles, because the rasteriser pairs the two
                // arrays by index.
                areas[static_cast<size_t>(kept)] = areas[static_cast<size_t>(t)];
                ++kept;
            }
            counts_.skippedFaces += ntris - kept;
            ntris = kept;
            if (ntris == 0) return;  // only unwalkable spans: no layers
        }
    }

    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = nullptr;
    rcHeightfieldLayerSet* lset = nullptr;
    auto cleanup = [&] {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeHeightfieldLayerSet(lset);
    };
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, in.verts.data(), nverts, tris.data(), areas.data(), ntris, *hf,
                              cfg.walkableClimb)) {
        cleanup();
        return;
    }

    // The layers' horizontal bounds as the layer builder makes them: the heightfield's less the
    // border.
    const float lbmin[3]{cfg.bmin[0] + static_cast<float>(cfg.borderSize) * cfg.cs, 0.f,
                         cfg.bmin[2] + static_cast<float>(cfg.borderSize) * cfg.cs};
    const float lbmax[3]{cfg.bmax[0] - static_cast<float>(cfg.borderSize) * cfg.cs, 0.f,
                         cfg.bmax[2] - static_cast<float>(cfg.borderSize) * cfg.cs};
    dtTileCacheCompressor& comp = LayerCompressor();
    // Fresh and stored layers both go through here. Horizontal bounds come as arguments because a
    // stored layer has none of its own; the tile coordinates come from the current input.
    auto emit = [&](int index, const Reuse::Layer& l, const float* bmin, const float* bmax, const unsigned char* heights,
                    const unsigned char* areasIn, const unsigned char* cons) {
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = in.tx;
        header.ty = in.ty;
        header.tlayer = index;
        header.bmin[0] = bmin[0];
        header.bmin[1] = l.ymin;
        header.bmin[2] = bmin[2];
        header.bmax[0] = bmax[0];
        header.bmax[1] = l.ymax;
        header.bmax[2] = bmax[2];
        header.width = static_cast<unsigned char>(l.width);
        header.height = static_cast<unsigned char>(l.height);
        header.minx = static_cast<unsigned char>(l.minx);
        header.maxx = static_cast<unsigned char>(l.maxx);
        header.miny = static_cast<unsigned char>(l.miny);
        header.maxy = static_cast<unsigned char>(l.maxy);
        header.hmin = static_cast<unsigned short>(l.hmin);
        header.hmax = static_cast<unsigned short>(l.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusSucceed(dtBuildTileCacheLayer(&comp, &header, heights, areasIn, cons, &data, &size)))
            out.emplace_back(data, size);
    };

    const bool reusable = shortcuts && reuse_->trusted && in.volumes.empty();
    uint64_t hash = 0;
    if (reusable) {
        // Taken before the filters below, which rewrite span areas in place, so a hit can skip
        // them and everything after.
        HeightfieldKey(*hf, reuse_->key);
        hash = HashWords(reuse_->key);
        if (const Reuse::Entry* e = reuse_->Find(hash)) {
            ++counts_.reused;
            for (size_t i = 0; i < e->layers.size(); ++i) {
                const Reuse::Layer& l = e->layers[i];
                emit(static_cast<int>(i), l, lbmin, lbmax, l.heights.data(), l.areas.data(), l.cons.data());
            }
            cleanup();
            return;
        }
    }

    // The order matters: the first filter makes some low spans walkable, and the next two take
    // walkability away, so they have to see its result.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    chf = rcAllocCompactHeightfield();
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        cleanup();
        return;
    }
    // Marking follows erosion, so an unwalkable volume cuts out just its box, with no agent radius
    // around it. Cells already unwalkable stay so; elsewhere a later volume overrides an earlier
    // one.
    for (const AreaVolume& v : in.volumes) {
        // The lower face drops by half a unit, so a box also marks ground lying slightly beneath
        // it.
        const float bmin[3]{v.bounds.min.x, v.bounds.min.y - 0.5f, v.bounds.min.z};
        const float bmax[3]{v.bounds.max.x, v.bounds.max.y, v.bounds.max.z};
        rcMarkBoxArea(&ctx, bmin, bmax, ToRecastArea(v.area), *chf);
    }
    lset = rcAllocHeightfieldLayerSet();
    if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset)) {
        cleanup();
        return;
    }
    const int nlayers = std::min(lset->nlayers, kMaxLayersPerTile);
    Reuse::Entry* keep = nullptr;
    if (reusable) {
        for (int i = 0; i < nlayers; ++i) {
            const rcHeightfieldLayer& layer = lset->layers[i];
            // Compared exactly, because a replayed layer gets lbmin and lbmax in place of these
            // bounds. On a difference the cache is emptied and no longer used, while this tile
            // still goes out with its own bounds.
            if (layer.bmin[0] != lbmin[0] || layer.bmin[2] != lbmin[2] || layer.bmax[0] != lbmax[0] ||
                layer.bmax[2] != lbmax[2]) {
                reuse_->trusted = false;
                reuse_->entries.clear();
            }
        }
        if (reuse_->trusted) keep = &reuse_->Add(hash);
    }
    for (int i = 0; i < nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        Reuse::Layer l;
        l.width = layer.width;
        l.height = layer.height;
        l.minx = layer.minx;
        l.maxx = layer.maxx;
        l.miny = layer.miny;
        l.maxy = layer.maxy;
        l.hmin = layer.hmin;
        l.hmax = layer.hmax;
        l.ymin = layer.bmin[1];
        l.ymax = layer.bmax[1];
        if (keep) {
            // The cell data is copied because cleanup frees the layer set at the end of this bake,
            // while the entry lives on.
            const size_t cells = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
            l.heights.assign(layer.heights, layer.heights + cells);
            l.areas.assign(layer.areas, layer.areas + cells);
            l.cons.assign(layer.cons, layer.cons + cells);
        }
        emit(i, l, layer.bmin, layer.bmax, layer.heights, layer.areas, layer.cons);
        // Moved only after emit, which still reads the layer's sizes and heights.
        if (keep) keep->layers.push_back(std::move(l));
    }
    cleanup();
}

}  // namespace engine::nav
