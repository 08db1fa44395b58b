// The collectibles: which object each spawn point holds, and the stored taken flags.
#include "missions/CollectionPickUpsManager.h"

#include "core/BaseProfile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <vector>

using engine::GameObject;
using engine::World;
using Game::GlobalComponent::CollectionPickUpsManager;

namespace {

class CollectionsTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        manager = GameObject::Create("Collections")->AddComponent<CollectionPickUpsManager>();
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }
    // Spawn points are only identities to the manager.
    ObjectRespawner* Point(int i) { return reinterpret_cast<ObjectRespawner*>(&points[i]); }

    CollectionPickUpsManager* manager = nullptr;
    int points[3] = {};
};

TEST_F(CollectionsTest, EachSpawnPointHoldsOneObjectAndEachObjectOneSpawnPoint) {
    EXPECT_EQ(CollectionPickUpsManager::Instance(), manager);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    manager->OnPickupCreate(Point(0), a);
    manager->OnPickupCreate(Point(1), b);
    EXPECT_EQ(manager->RespawnerOf(a), Point(0));
    EXPECT_EQ(manager->PickupOf(Point(1)), b);

    manager->OnPickupCreate(Point(0), b);  // the object moved: both old pairs go
    EXPECT_EQ(manager->RespawnerOf(b), Point(0));
    EXPECT_EQ(manager->RespawnerOf(a), nullptr);
    EXPECT_EQ(manager->PickupOf(Point(1)), nullptr);

    manager->OnPickupCreate(Point(2), nullptr);  // no object: nothing recorded
    EXPECT_EQ(manager->PickupOf(Point(2)), nullptr);
}

TEST_F(CollectionsTest, StoredFlagsAreKeptOnlyWhenTheCountMatches) {
    manager->collectinBools = {true, false, true};
    manager->SaveCollections();

    struct Case {
        const char* name;
        size_t spawnPoints;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"same count", 3, {true, false, true}},
        {"a spawn point added clears every flag", 4, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->collectinBools.assign(c.spawnPoints, false);
        manager->LoadCollections();
        EXPECT_EQ(manager->collectinBools, c.expected);
    }
    // The mismatch stored the fresh flags.
    EXPECT_EQ(core::BaseProfile::ResolveArray<bool>(CollectionPickUpsManager::CollectionsKey),
              (std::vector<bool>{false, false, false, false}));
}

}  // namespace
