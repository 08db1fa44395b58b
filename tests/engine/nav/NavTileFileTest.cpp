// Tiles baked ahead into a file: a mesh over the same geometry takes all its tiles from the file
// and gets the polygons of its own bake; a damaged file is a warning, never an error, and the
// tiles are baked as without it; a file already holding the tiles' inputs is not written again.
#include "NavFixture.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/nav/NavTileFile.h"
#include "engine/nav/NavTileStore.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <tuple>

namespace nav_test {
namespace {

using engine::Vec3;
namespace nav = engine::nav;
namespace fs = std::filesystem;

using Edges = std::vector<std::tuple<float, float, float, float, float, float, int, bool>>;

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
    Edges Bake() {
        engine::DetourNavMesh mesh;
        mesh.AddStaticGeometry(*yard_);
        mesh.UpdateAround({0.f, 0.f, 0.f}, 30.f);
        mesh.BakeNow();
        Edges out;
        mesh.ForEachEdge([&](const Vec3& a, const Vec3& b, int area, bool border) {
            out.emplace_back(a.x, a.y, a.z, b.x, b.y, b.z, area, border);
        });
        std::sort(out.begin(), out.end());
        return out;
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
    const Edges baked = Bake();
    ASSERT_FALSE(baked.empty());
    nav::TileStore& store = nav::TileStore::Shared();
    store.Clear();
    ASSERT_GT(Write(), 4);
    ASSERT_TRUE(store.OpenFile(path_));
    EXPECT_EQ(Bake(), baked);
    const auto counts = store.GetCounts();
    EXPECT_GT(counts.fileHits, 4);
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
