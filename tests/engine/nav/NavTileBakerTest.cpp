// The tile baker's shortcuts give the plain bake's layers byte for byte: where the ground's
// underside may be left out and where it must stay (a low roof, a thin slab, a pillar reaching
// down as far), and a tile that takes an earlier tile's layers gets them at its own place.
#include "NavFixture.h"

#include "engine/nav/NavTileBaker.h"

#include <cstring>

namespace nav_test {
namespace {

using engine::Vec3;
namespace nav = engine::nav;

class NavTileBakerTest : public NavTest {
protected:
    // Bakes tile (tx, ty) both ways; expects the same layers and returns the shortcut baker's
    // counts.
    nav::TileBaker::Counts Compare(engine::GameObject* root, const std::vector<std::pair<int, int>>& tiles) {
        nav::GeometrySet geometry;
        geometry.Set(1, nav::CollectStaticGeometry(*root, ~0u));
        engine::NavBakeSettings plainSettings;
        plainSettings.bakeShortcuts = false;
        nav::TileBaker plain(plainSettings), fast(engine::NavBakeSettings{});
        for (const auto& [tx, ty] : tiles) {
            const nav::TileInput in = nav::GatherTile(geometry, plainSettings, tx, ty);
            nav::TileLayers a, b;
            plain.Bake(in, a);
            fast.Bake(in, b);
            EXPECT_FALSE(a.empty()) << "tile " << tx << ", " << ty;
            EXPECT_EQ(a.size(), b.size()) << "tile " << tx << ", " << ty;
            for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
                EXPECT_TRUE(a[i].second == b[i].second && std::memcmp(a[i].first, b[i].first, a[i].second) == 0)
                    << "tile " << tx << ", " << ty << " layer " << i;
            nav::FreeLayers(a);
            nav::FreeLayers(b);
        }
        return fast.GetCounts();
    }
};

TEST_F(NavTileBakerTest, GroundUndersideIsLeftOutOnlyWhereNoFilterSeesIt) {
    struct Case {
        const char* name;
        float groundThickness;
        std::vector<std::pair<Vec3, Vec3>> boxes;  // centre, size
        bool skipped;
    };
    const std::vector<Case> cases{
        {"bare ground", 2.f, {}, true},
        // A roof 1.6 m up makes the ground under it too low to stand on: its underside counts.
        {"low roof", 2.f, {{{2.f, 2.1f, 2.f}, {6.f, 1.f, 6.f}}}, true},
        {"kerb and wall", 2.f, {{{3.f, 0.1f, 3.f}, {4.f, 0.2f, 8.f}}, {{-4.f, 1.5f, 0.f}, {0.4f, 3.f, 12.f}}}, true},
        // Too close above the underside, or reaching down to it: kept.
        {"thin slab", 0.4f, {}, false},
        {"pillar down to the underside", 2.f, {{{0.5f, 0.f, 0.5f}, {1.f, 4.f, 1.f}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Reset();
        auto* root = engine::GameObject::Create("Ground");
        Box(root, {0.f, -c.groundThickness * 0.5f, 0.f}, {100.f, c.groundThickness, 100.f});
        for (const auto& [centre, size] : c.boxes) Box(root, centre, size);
        const auto counts = Compare(root, {{0, 0}, {-1, 0}, {0, -1}});
        EXPECT_EQ(counts.skippedFaces > 0, c.skipped);
    }
}

TEST_F(NavTileBakerTest, EqualHeightfieldsShareTheirLayersAtTheirOwnTiles) {
    auto* root = engine::GameObject::Create("Ground");
    Box(root, {0.f, -1.f, 0.f}, {200.f, 2.f, 200.f});
    Box(root, {30.f, 0.5f, 30.f}, {6.f, 1.f, 6.f});
    // Open ground repeats over the tiles away from the block; the one with the block does not.
    const auto counts = Compare(root, {{-2, -2}, {-1, -2}, {-2, -1}, {1, 1}, {2, 2}});
    EXPECT_EQ(counts.bakes, 5);
    EXPECT_EQ(counts.reused, 3);
}

}  // namespace
}  // namespace nav_test
