#pragma once
// Bakes one grid tile of the navigation mesh: rasterises the tile's triangles (with a border) into
// a Recast heightfield and turns it into the tile cache's compressed height layers. Runs on the
// navigation worker thread, or on the caller's for measurements; one baker per thread.
//
// Two shortcuts give byte-identical layers for less work:
// - the faces at the very bottom of the tile's geometry (the underside of the ground) are left
//   out when everything else lies well above them, since no filter can see their spans;
// - tiles whose heightfield equals one baked recently (the same blocks and streets repeat over
//   the city) take that bake's layers, placed at their own tile.
#include "engine/nav/DetourNavMesh.h"
#include "engine/nav/NavGeometry.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct dtTileCacheCompressor;

namespace engine::nav {

// Public areas 0..15 are Recast areas 1..16; Recast's 0 is "no mesh". Poly flags carry one bit
// per public area, so area masks filter through Detour's include flags.
inline constexpr int kMaxAreas = 16;
unsigned char ToRecastArea(int area);
int FromRecastArea(unsigned char a);

inline constexpr int kMaxLayersPerTile = 32;

// The tile cache's compressor: layers are small and read once per rebuild, so they are stored as
// they are. Stateless; shared by every thread.
dtTileCacheCompressor& LayerCompressor();

// What one tile's bake reads: world bounds of the tile without its border, and the triangles and
// volumes touching the tile and its border.
struct TileInput {
    int tx = 0, ty = 0;
    float bmin[3]{}, bmax[3]{};
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<AreaVolume> volumes;
};

// Tile (tx, ty) of the grid, as high as the geometry; and how far past it the bake reads (metres).
Aabb TileBounds(const GeometrySet& geometry, const NavBakeSettings& s, int tx, int ty);
float TileBorder(const NavBakeSettings& s);

// The input of tile (tx, ty) over `geometry` with these settings.
TileInput GatherTile(const GeometrySet& geometry, const NavBakeSettings& s, int tx, int ty);

// FNV-1a over a key's words: picks a slot, the words themselves are compared before use.
uint64_t HashWords(const std::vector<uint32_t>& words);

// Compressed layers, allocated with dtAlloc; whoever holds them frees them with dtFree or hands
// them to the tile cache.
using TileLayers = std::vector<std::pair<unsigned char*, int>>;
void FreeLayers(TileLayers& layers);

class TileBaker {
public:
    explicit TileBaker(const NavBakeSettings& s);
    ~TileBaker();
    TileBaker(const TileBaker&) = delete;
    TileBaker& operator=(const TileBaker&) = delete;

    // Appends the tile's layers to `out`.
    void Bake(const TileInput& in, TileLayers& out);

    struct Counts {
        int64_t bakes = 0;
        int64_t reused = 0;        // bakes that took an earlier bake's layers
        int64_t skippedFaces = 0;  // bottom faces left out of rasterising
    };
    const Counts& GetCounts() const { return counts_; }

private:
    struct Reuse;
    NavBakeSettings s_;
    Counts counts_;
    std::unique_ptr<Reuse> reuse_;
};

}  // namespace engine::nav
