// The sector grid: boundaries, neighbourhoods, and a viewer moving across sector borders.
#include "core/SectorManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

using engine::Vec3;
using engine::World;
using V = std::vector<int>;

namespace {
// Checks the grid's arithmetic first, then how SectorManager follows a camera and reports changes
// to its listeners. The net covers -500 to 500 in x and z with ten sectors of 100 units each way;
// x gives the last digit of a sector's number and z the tens. The manager updates at a period that
// shrinks as the viewer speeds up, so tests must run long enough for an update to fall due. Each
// update that changes the active set hands listeners just the sectors that come or go.
class SectorGrid : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        // (50 + 500) / 100 = 5.5 on both axes, so column 5 and row 5. The camera is placed before
        // the manager exists, because the manager's first state already lists the sectors around
        // 55.
        camera->transform().SetPosition({50, 10, 50});  // sector 55
        grid = engine::GameObject::Create("Sectors")->AddComponent<SectorManager>();
    }
    void TearDown() override { World::Reset(); }

    // Runs whole frames of 0.02 s, moving the camera by `velocity` each physics step.
    void Run(double seconds, Vec3 velocity = {}) {
        // Rounding matters here: a quotient that lands just under a whole number would lose a
        // frame if it were cut off.
        int steps = static_cast<int>(std::lround(seconds / 0.02));
        for (int i = 0; i < steps; ++i) {
            camera->transform().SetPosition(camera->transform().Position() + velocity * 0.02f);
            World::Get().Frame(0.02);
        }
    }

    engine::GameObject* camera = nullptr;
    SectorManager* grid = nullptr;
};
}  // namespace

TEST_F(SectorGrid, SectorOfAPositionAtTheEdges) {
    struct Case {
        Vec3 pos;
        int sector;
        bool logs;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The lower edge belongs to the net and the upper one does not: -500 gives index 0, while
    // exactly 500 gives -1 without a log. Positions further out, NaN and huge values also give -1
    // but log an error.
    for (const Case& c : {Case{{-500, 0, -500}, 0, false}, Case{{499, 0, 499}, 99, false},
                          Case{{500, 0, 0}, -1, false}, Case{{0, 0, 500}, -1, false},
                          Case{{500.5f, 0, 0}, -1, true}, Case{{0, 0, -500.01f}, -1, true},
                          Case{{nan, 0, 0}, -1, true}, Case{{1e30f, 0, 1e30f}, -1, true}}) {
        engine::LogCapture log;
        EXPECT_EQ(grid->GetSector(c.pos), c.sector) << c.pos.x << "," << c.pos.z;
        EXPECT_EQ(log.Contains("Out of sector net for Position: "), c.logs) << c.pos.x << "," << c.pos.z;
    }
    engine::LogCapture log;
    grid->GetSector({500.5f, 0, 0});
    EXPECT_TRUE(log.Contains("Out of sector net for Position: (500.5, 0.0, 0.0)", engine::LogLevel::Error));
}

TEST_F(SectorGrid, NeighbourhoodsInTheirFixedOrder) {
    // Neighbours come column by column from the lower x, each column from the lower z, and the
    // sector itself comes last. Places outside the net are left out, which leaves 4 entries at a
    // corner, 6 at an edge and 9 inside.
    EXPECT_EQ(grid->GetAroundSectors(0), (V{10, 1, 11, 0}));
    EXPECT_EQ(grid->GetAroundSectors(5), (V{4, 14, 15, 6, 16, 5}));
    EXPECT_EQ(grid->GetAroundSectors(55), (V{44, 54, 64, 45, 65, 46, 56, 66, 55}));
    EXPECT_EQ(grid->GetAroundSectors(99), (V{88, 98, 89, 99}));
    EXPECT_EQ(grid->GetAroundSectors(90), (V{80, 81, 91, 90}));
    EXPECT_TRUE(grid->GetAroundSectors(100).empty());
    EXPECT_TRUE(grid->GetAroundSectors(-1).empty());
    // One column and one row apart, so the distance is the diagonal.
    EXPECT_FLOAT_EQ(grid->DistanceInSectors(0, 11), std::sqrt(2.f));
    // Column 10 does not exist; plain arithmetic would have turned it into sector 10, the start of
    // the next row.
    EXPECT_EQ(grid->SectorByCoords(10, 0), -1);
    EXPECT_EQ(grid->GetSectorCenter(55), (Vec3{50, 0, 50}));
}

TEST_F(SectorGrid, InitialStateListsTheViewerSectorTwice) {
    V all = grid->GetAllActiveSectors();
    // Eight neighbours, then 55 twice. No frame has run yet, so this is the state before the first
    // update.
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[8], 55);
    EXPECT_EQ(all[9], 55);
    EXPECT_EQ(SectorManager::Instance(), grid);
    // A second manager stays idle and leaves the first registered.
    auto* second = engine::GameObject::Create("Second")->AddComponent<SectorManager>();
    EXPECT_TRUE(second->Idle());
    EXPECT_EQ(SectorManager::Instance(), grid);
}

TEST_F(SectorGrid, MovingFastAlongXActivatesTheLookAheadSectors) {
    std::vector<V> activated, deactivated;
    std::vector<bool> sawOldState;
    grid->AddOnActivateListener([&](const V& s) {
        activated.push_back(s);
        // Activation listeners run before the active set is replaced, so a sector about to leave
        // still counts as active here.
        sawOldState.push_back(grid->IsInActiveSector({-50, 0, -50}));  // sector 44 still active
    });
    grid->AddOnDeactivateListener([&](const V& s) { deactivated.push_back(s); });

    Run(0.02);  // the first update, at rest
    EXPECT_NEAR(grid->UpdatePeriod(), 2.f, 1e-5f);
    // The camera covers 60 units, from x = 50 to 110, which crosses one border only.
    Run(3.0, {20, 0, 0});  // crosses x = 100 into sector 56 at 20 units/s
    ASSERT_EQ(activated.size(), 1u);
    // 47, 57 and 67 complete the neighbourhood of 56; 48, 58 and 68 are one column further in the
    // direction of travel. Sectors active before and after are not reported again.
    EXPECT_EQ(activated[0], (V{47, 57, 67, 48, 58, 68}));
    EXPECT_EQ(deactivated[0], (V{44, 54, 64}));
    EXPECT_TRUE(sawOldState[0]);
    EXPECT_EQ(grid->ActiveSectors(), (V{45, 55, 65, 46, 66, 47, 57, 67, 56, 48, 58, 68}));
    EXPECT_EQ(grid->ViewerSector(), 56);
    // At 20 units/s this is 2 / 5 = 0.4 s, against 2 s at rest.
    EXPECT_NEAR(grid->UpdatePeriod(), 2.f / (20.f * 0.2f + 1.f), 1e-4f);
}

TEST_F(SectorGrid, WalkingAcrossABorderHasNoLookAhead) {
    std::vector<V> activated, deactivated;
    grid->AddOnActivateListener([&](const V& s) { activated.push_back(s); });
    grid->AddOnDeactivateListener([&](const V& s) { deactivated.push_back(s); });
    camera->transform().SetPosition({95, 10, 50});
    Run(0.02);
    Run(2.0, {5, 0, 0});  // reaches x = 105 by the next update
    ASSERT_EQ(activated.size(), 1u);
    // At 5 units/s the next column, 48 to 68, is not added, so the active set is the plain
    // neighbourhood of 56.
    EXPECT_EQ(activated[0], (V{47, 57, 67}));
    EXPECT_EQ(deactivated[0], (V{44, 54, 64}));
    EXPECT_EQ(grid->ActiveSectors(), grid->GetAroundSectors(56));
}

// A viewer past the edge (a camera over the border wall) streams the nearest sector: the
// neighbourhood it left goes, the edge's comes, and the run logs one warning, no errors.
TEST_F(SectorGrid, AViewerPastTheEdgeStreamsTheNearestSectorWithOneWarning) {
    std::vector<V> deactivated;
    grid->AddOnDeactivateListener([&](const V& s) { deactivated.push_back(s); });
    Run(0.02);
    camera->transform().SetPosition({900, 10, 50});
    engine::LogCapture log;
    // The period is at most 2 s, so several updates see the viewer outside.
    Run(6.5);
    ASSERT_EQ(deactivated.size(), 1u);
    // The whole old neighbourhood leaves, because it shares no sector with that of 59, which spans
    // columns 8 and 9.
    EXPECT_EQ(deactivated[0], (V{44, 54, 64, 45, 65, 46, 56, 66, 55}));
    EXPECT_EQ(grid->ViewerSector(), 59);
    EXPECT_EQ(grid->ActiveSectors(), grid->GetAroundSectors(59));
    EXPECT_TRUE(grid->IsInActiveSector({450, 0, 50}));
    // Out there is no sector, however often it is asked.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(grid->IsInActiveSector({900, 0, 50}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Viewer outside the sector net at (900.0, 10.0, 50.0)", engine::LogLevel::Warning));

    // Back in and out again past another edge: warned again, at the corner's sector.
    camera->transform().SetPosition({-450, 10, -450});
    // Slightly longer than the longest period of 2 s, so at least one update falls inside.
    Run(2.1);
    EXPECT_EQ(grid->ViewerSector(), 0);
    camera->transform().SetPosition({-520, 10, -530});
    // Cleared so that the count below covers the second exit alone.
    log.Clear();
    Run(2.1);
    EXPECT_EQ(grid->ViewerSector(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(SectorGrid, UpdatePeriodFollowsSpeed) {
    struct Case {
        float speed, period;
    };
    for (Case c : {Case{0, 2.f}, Case{5, 1.f}, Case{45, 0.2f}}) {
        grid->SectorUpdate(1.f);  // settle the old position
        camera->transform().SetPosition(camera->transform().Position() + Vec3(c.speed, 0, 0));
        // Moving by c.speed units in an update of 1 s gives that speed. The period is 2 / (speed *
        // 0.2 + 1): 5 gives 2 / 2 = 1 and 45 gives 2 / 10 = 0.2. Even 45 units only reach x = 95,
        // so the viewer stays in sector 55.
        grid->SectorUpdate(1.f);
        EXPECT_NEAR(grid->UpdatePeriod(), c.period, 1e-5f) << c.speed;
        camera->transform().SetPosition({50, 10, 50});
        grid->SectorUpdate(1.f);
    }
}

TEST(SectorGridRegistry, NoManagerGivesTheFixedMessage) {
    // Removes a manager left by an earlier test, so that Instance has none to return.
    World::Reset();
    try {
        SectorManager::Instance();
        FAIL() << "expected an error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "SectorManager is not initialized");
    }
}
