// Stored tile layers are taken only for an input equal word for word: any change to the tile's
// triangles, volumes, place or settings bakes again, a hash shared by two inputs finds nothing
// for the other, and a mesh loaded again over the same geometry bakes nothing.
#include "NavFixture.h"

#include "engine/nav/NavTileBaker.h"
#include "engine/nav/NavTileStore.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace nav_test {
namespace {

using engine::Vec3;
namespace nav = engine::nav;

bool SameLayers(const nav::TileLayers& a, const nav::TileLayers& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].second != b[i].second || std::memcmp(a[i].first, b[i].first, static_cast<size_t>(a[i].second)) != 0)
            return false;
    return true;
}

class NavTileStoreTest : public NavTest {
protected:
    nav::TileInput Input() {
        auto* root = engine::GameObject::Create("Ground");
        Box(root, {0.f, -1.f, 0.f}, {100.f, 2.f, 100.f});
        Box(root, {5.f, 1.f, 5.f}, {4.f, 2.f, 4.f});
        geometry_.Set(1, nav::CollectStaticGeometry(*root, ~0u));
        return nav::GatherTile(geometry_, settings_, 0, 0);
    }
    nav::GeometrySet geometry_;
    engine::NavBakeSettings settings_;
};

TEST_F(NavTileStoreTest, EqualInputFindsTheBakesLayersAndAnyChangeMisses) {
    const nav::TileInput in = Input();
    nav::TileLayers baked;
    nav::TileBaker(settings_).Bake(in, baked);
    ASSERT_FALSE(baked.empty());
    nav::TileStore store(1u << 20);
    store.Add(nav::MakeInputKey(in, settings_), baked);

    nav::TileLayers found;
    ASSERT_TRUE(store.Find(nav::MakeInputKey(in, settings_), found));
    EXPECT_TRUE(SameLayers(found, baked));
    nav::FreeLayers(found);

    struct Change {
        const char* name;
        std::function<void(nav::TileInput&, engine::NavBakeSettings&)> apply;
    };
    const std::vector<Change> changes{
        {"a vertex one step up", [](nav::TileInput& i, auto&) { i.verts[4] = std::nextafter(i.verts[4], 1e9f); }},
        {"a triangle turned", [](nav::TileInput& i, auto&) { std::swap(i.tris[0], i.tris[1]); }},
        {"a triangle less", [](nav::TileInput& i, auto&) { i.tris.resize(i.tris.size() - 3); }},
        {"a water volume", [](nav::TileInput& i, auto&) { i.volumes.push_back({{Vec3{0.f}, Vec3{2.f}}, 3}); }},
        {"another tile", [](nav::TileInput& i, auto&) { i.tx = 1; }},
        {"higher bounds", [](nav::TileInput& i, auto&) { i.bmax[1] += 1.f; }},
        {"a wider agent", [](auto&, engine::NavBakeSettings& s) { s.agentRadius = 0.6f; }},
        {"finer cells", [](auto&, engine::NavBakeSettings& s) { s.cellSize = 0.3f; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        nav::TileInput changed = in;
        engine::NavBakeSettings s = settings_;
        c.apply(changed, s);
        nav::TileLayers none;
        EXPECT_FALSE(store.Find(nav::MakeInputKey(changed, s), none));
        EXPECT_TRUE(none.empty());
    }

    // Two inputs in one hash slot: each finds only its own layers.
    nav::TileInputKey other = nav::MakeInputKey(in, settings_);
    other.words.back() ^= 1u;
    EXPECT_FALSE(store.Find(other, found));
    nav::TileLayers single(baked.begin(), baked.begin() + 1);
    store.Add(other, single);
    ASSERT_TRUE(store.Find(other, found));
    EXPECT_EQ(found.size(), 1u);
    nav::FreeLayers(found);
    ASSERT_TRUE(store.Find(nav::MakeInputKey(in, settings_), found));
    EXPECT_TRUE(SameLayers(found, baked));
    nav::FreeLayers(found);
    nav::FreeLayers(baked);
}

TEST_F(NavTileStoreTest, FullStoreLetsTheLeastRecentlyUsedGo) {
    const nav::TileInput in = Input();
    nav::TileLayers baked;
    nav::TileBaker(settings_).Bake(in, baked);
    const nav::TileInputKey a = nav::MakeInputKey(in, settings_);
    nav::TileInputKey b = a, c = a;
    b.words.back() ^= 1u;
    c.words.back() ^= 2u;
    size_t bytes = a.words.size() * sizeof(uint32_t);
    for (const auto& l : baked) bytes += static_cast<size_t>(l.second);
    nav::TileStore store(bytes * 2);
    store.Add(a, baked);
    store.Add(b, baked);
    nav::TileLayers found;
    ASSERT_TRUE(store.Find(a, found));  // a is now the more recent
    nav::FreeLayers(found);
    store.Add(c, baked);
    EXPECT_TRUE(store.Find(a, found));
    nav::FreeLayers(found);
    EXPECT_FALSE(store.Find(b, found));
    EXPECT_TRUE(store.Find(c, found));
    nav::FreeLayers(found);
    EXPECT_EQ(store.GetCounts().entries, 2u);
    EXPECT_LE(store.GetCounts().bytes, bytes * 2);
    nav::FreeLayers(baked);
}

// A mesh made again over the same geometry (the scene loaded again) takes every tile from the
// process's store, giving the same polygons; a wall moved since bakes the tiles it touches.
TEST_F(NavTileStoreTest, MeshMadeAgainBakesOnlyWhatChanged) {
    nav::TileStore& store = nav::TileStore::Shared();
    store.Clear();
    Yard(true);
    auto edges = [](engine::DetourNavMesh& mesh) {
        std::vector<std::tuple<float, float, float, float, float, float>> out;
        mesh.ForEachEdge([&](const Vec3& a, const Vec3& b, int, bool) { out.emplace_back(a.x, a.y, a.z, b.x, b.y, b.z); });
        std::sort(out.begin(), out.end());
        return out;
    };
    auto bake = [&](engine::DetourNavMesh& mesh) {
        mesh.AddStaticGeometry(*yard_);
        mesh.UpdateAround({0.f, 0.f, 0.f}, 30.f);
        mesh.BakeNow();
        return edges(mesh);
    };
    engine::DetourNavMesh first;
    const auto firstEdges = bake(first);
    const auto afterFirst = store.GetCounts();
    EXPECT_GT(afterFirst.entries, 4u);
    EXPECT_EQ(afterFirst.hits, 0);

    engine::DetourNavMesh again;
    EXPECT_EQ(bake(again), firstEdges);
    const auto afterAgain = store.GetCounts();
    EXPECT_EQ(afterAgain.hits, static_cast<int64_t>(afterFirst.entries));
    EXPECT_EQ(afterAgain.misses, afterFirst.misses);

    // The wall moves 10 m along: the tiles under its old and new place bake again, the rest not.
    yard_->transform().GetChild(1)->SetPosition({10.f, 2.f, 0.f});
    engine::DetourNavMesh moved;
    const auto movedEdges = bake(moved);
    const auto afterMoved = store.GetCounts();
    EXPECT_NE(movedEdges, firstEdges);
    EXPECT_GT(afterMoved.misses, afterAgain.misses);
    EXPECT_GT(afterMoved.hits, afterAgain.hits);
    store.Clear();
}

}  // namespace
}  // namespace nav_test
