// Tiles baked ahead into a file: a mesh over the same geometry takes all its tiles, finished, from
// the file and gets the polygons, links and paths of its own bake; a damaged file, or a finished
// tile that does not fit its layer, is a warning, never an error, and the tiles are baked as
// without it; a file already holding the tiles' inputs is not written again.
#include "NavFixture.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/nav/NavTileFile.h"
#include "engine/nav/NavTileStore.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <tuple>

namespace nav_test {
namespace {

using engine::Vec3;
namespace nav = engine::nav;
namespace fs = std::filesystem;

using Edges = std::vector<std::tuple<float, float, float, float, float, float, int, bool>>;
// Edges, then the corners of a few paths (across the wall, round the deck's legs, up to it).
struct Mesh {
    Edges edges;
    std::vector<std::vector<Vec3>> paths;
    int tiles = 0;  // Detour tiles: one per height layer
    bool operator==(const Mesh&) const = default;
};

class NavTileFileTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        nav::TileStore::Shared().Clear();
        dir_ = fs::temp_directory_path() / ("herocity-navtiles-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        path_ = (dir_ / "tiles.bin").string();
        Yard(true);
    }
    void TearDown() override {
        nav::TileStore::Shared().Clear();
        fs::remove_all(dir_);
        NavTest::TearDown();
    }

    // The mesh round the origin as a fresh mesh bakes it, with the store as it stands.
    Edges Bake() { return BakeMesh().edges; }
    Mesh BakeMesh() {
        engine::DetourNavMesh mesh;
        mesh.AddStaticGeometry(*yard_);
        mesh.UpdateAround({0.f, 0.f, 0.f}, 30.f);
        mesh.BakeNow();
        Mesh out;
        mesh.ForEachEdge([&](const Vec3& a, const Vec3& b, int area, bool border) {
            out.edges.emplace_back(a.x, a.y, a.z, b.x, b.y, b.z, area, border);
        });
        std::sort(out.edges.begin(), out.edges.end());
        out.tiles = mesh.Stats().tiles;
        const std::pair<Vec3, Vec3> ends[]{{{0.f, 0.f, -8.f}, {0.f, 0.f, 8.f}},
                                           {{12.f, 0.f, 12.f}, {28.f, 0.f, 26.f}},
                                           {{-10.f, 0.f, 5.f}, {20.f, 3.2f, 20.f}}};
        for (const auto& [from, to] : ends) {
            engine::NavPath path;
            mesh.CalculatePath(from, to, engine::NavArea::AllAreas, path);
            out.paths.push_back(path.corners);
        }
        return out;
    }
    // A deck on legs over the ground, so that tiles under it have two height layers.
    void AddDeck() {
        Box(yard_, {20.f, 3.f, 20.f}, {10.f, 0.4f, 10.f});
        for (const float x : {15.5f, 24.5f})
            for (const float z : {15.5f, 24.5f}) Box(yard_, {x, 1.4f, z}, {1.f, 2.8f, 1.f});
    }
    int Write() {
        engine::DetourNavMesh mesh;
        mesh.AddStaticGeometry(*yard_);
        return mesh.WriteTileFile(path_, 2);
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(NavTileFileTest, MeshTakesEveryTileFromTheFileWithTheSamePolygons) {
    const int flatTiles = BakeMesh().tiles;
    AddDeck();
    const Mesh bakedMesh = BakeMesh();
    EXPECT_GT(bakedMesh.tiles, flatTiles);  // under the deck, two layers
    const Edges& baked = bakedMesh.edges;
    ASSERT_FALSE(baked.empty());
    for (const auto& corners : bakedMesh.paths) EXPECT_GE(corners.size(), 2u);
    nav::TileStore& store = nav::TileStore::Shared();
    store.Clear();
    ASSERT_GT(Write(), 4);
    ASSERT_TRUE(store.OpenFile(path_));
    EXPECT_EQ(BakeMesh(), bakedMesh);
    const auto counts = store.GetCounts();
    EXPECT_GT(counts.fileHits, 4);
    EXPECT_EQ(counts.finishedHits, counts.fileHits);
    EXPECT_EQ(counts.misses, 0);

    // The wall moved: the tiles it touches are not in the file and are baked.
    yard_->transform().GetChild(1)->SetPosition({10.f, 2.f, 0.f});
    store.Clear();
    const Edges movedBaked = Bake();
    store.Clear();
    ASSERT_TRUE(store.OpenFile(path_));
    EXPECT_EQ(Bake(), movedBaked);
    EXPECT_GT(store.GetCounts().misses, 0);
    EXPECT_GT(store.GetCounts().fileHits, 0);
}

TEST_F(NavTileFileTest, DamagedFileWarnsAndTheTilesAreBaked) {
    const Edges baked = Bake();
    ASSERT_GT(Write(), 4);
    const std::string whole = *engine::Files::ReadAllText(path_);
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        bool opens;  // damage found only when a tile is read
    };
    const std::vector<Case> cases{
        {"empty", [](std::string& b) { b.clear(); }, false},
        {"another format", [](std::string& b) { b[0] ^= 1; }, false},
        {"cut in the index", [](std::string& b) { b.resize(40); }, false},
        {"a byte of the index flipped", [](std::string& b) { b[30] ^= 0x10; }, false},
        {"cut in the last tile", [](std::string& b) { b.resize(b.size() - 64); }, false},
        {"odd size", [](std::string& b) { b.push_back('x'); }, false},
        {"a byte of every tile flipped", [](std::string& b) {
             for (size_t i = b.size() / 3; i < b.size(); i += 512) b[i] ^= 0x40;
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = whole;
        c.damage(bytes);
        ASSERT_TRUE(engine::Files::WriteAllText(path_, bytes));
        nav::TileStore& store = nav::TileStore::Shared();
        store.Clear();
        engine::LogCapture log;
        EXPECT_EQ(store.OpenFile(path_), c.opens);
        EXPECT_EQ(Bake(), baked);
        EXPECT_TRUE(log.Contains("damaged", engine::LogLevel::Warning));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_GT(store.GetCounts().misses, 0);
    }

    // A missing file says nothing: the build may not have made it.
    fs::remove(path_);
    nav::TileStore::Shared().Clear();
    engine::LogCapture log;
    EXPECT_FALSE(nav::TileStore::Shared().OpenFile(path_));
    EXPECT_TRUE(log.Entries().empty());
}

// A finished tile is taken only when it fits its layer and its indices stay within it: the file's
// checksums are made good again after each change, as a crafted file would have them.
TEST_F(NavTileFileTest, FinishedTileThatDoesNotFitItsLayerIsDamage) {
    const Edges baked = Bake();
    ASSERT_GT(Write(), 4);
    const std::string whole = *engine::Files::ReadAllText(path_);
    std::vector<uint32_t> words(whole.size() / 4);
    std::memcpy(words.data(), whole.data(), words.size() * 4);
    // The entry of the tile at the origin and where its first finished tile starts.
    size_t row = 0, entry = 0, tileAt = 0;
    dtMeshHeader h{};
    for (; row < words[2]; ++row) {
        entry = static_cast<size_t>(words[5 + 7 * row + 2]);
        size_t at = entry + 1 + words[entry];
        const uint32_t layers = words[at++];
        for (uint32_t l = 0; l < layers; ++l) at += 1 + (words[at] + 3) / 4;
        ASSERT_EQ(words[at++], layers);
        ASSERT_GT(words[at], sizeof(dtMeshHeader));
        tileAt = at + 1;
        std::memcpy(&h, &words[tileAt], sizeof h);
        if (h.x == 0 && h.y == 0) break;
    }
    ASSERT_LT(row, words[2]);
    const size_t rowAt = 5 + 7 * row, entryWords = words[rowAt + 4];
    const size_t polyAt = tileAt * 4 + static_cast<size_t>(dtAlign4(sizeof h) + dtAlign4(12 * h.vertCount));

    struct Case {
        const char* name;
        std::function<void(unsigned char*)> change;  // on the file's bytes
    };
    const std::vector<Case> cases{
        {"another tile's place", [&](unsigned char* b) { ++reinterpret_cast<dtMeshHeader*>(b + tileAt * 4)->x; }},
        {"more detail triangles than the data holds",
         [&](unsigned char* b) { ++reinterpret_cast<dtMeshHeader*>(b + tileAt * 4)->detailTriCount; }},
        {"a corner past the vertices",
         [&](unsigned char* b) { reinterpret_cast<dtPoly*>(b + polyAt)->verts[1] = static_cast<unsigned short>(h.vertCount); }},
        {"a neighbour past the polygons",
         [&](unsigned char* b) { reinterpret_cast<dtPoly*>(b + polyAt)->neis[0] = static_cast<unsigned short>(h.polyCount + 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> w = words;
        c.change(reinterpret_cast<unsigned char*>(w.data()));
        const std::vector<uint32_t> changed(w.begin() + static_cast<std::ptrdiff_t>(entry),
                                            w.begin() + static_cast<std::ptrdiff_t>(entry + entryWords));
        const uint64_t entrySum = nav::HashWords(changed);
        w[rowAt + 5] = static_cast<uint32_t>(entrySum);
        w[rowAt + 6] = static_cast<uint32_t>(entrySum >> 32);
        const uint64_t indexSum = nav::HashWords(std::vector<uint32_t>(w.begin() + 5, w.begin() + 5 + 7 * w[2]));
        w[3] = static_cast<uint32_t>(indexSum);
        w[4] = static_cast<uint32_t>(indexSum >> 32);
        std::string bytes(w.size() * 4, '\0');
        std::memcpy(bytes.data(), w.data(), bytes.size());
        ASSERT_TRUE(engine::Files::WriteAllText(path_, bytes));
        nav::TileStore& store = nav::TileStore::Shared();
        store.Clear();
        engine::LogCapture log;
        ASSERT_TRUE(store.OpenFile(path_));
        EXPECT_EQ(Bake(), baked);
        EXPECT_TRUE(log.Contains("damaged", engine::LogLevel::Warning));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_EQ(store.GetCounts().misses, 1);
    }
}

TEST_F(NavTileFileTest, FileHoldingTheseInputsIsLeftAndAChangeWritesItAgain) {
    ASSERT_GT(Write(), 4);
    const std::string first = *engine::Files::ReadAllText(path_);
    const auto written = fs::last_write_time(path_);
    ASSERT_GT(Write(), 4);
    EXPECT_EQ(fs::last_write_time(path_), written);
    yard_->transform().GetChild(1)->SetPosition({10.f, 2.f, 0.f});
    ASSERT_GT(Write(), 4);
    EXPECT_NE(*engine::Files::ReadAllText(path_), first);
}

}  // namespace
}  // namespace nav_test
