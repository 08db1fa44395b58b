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

// Tests the collectibles manager at two levels. The first fixture uses a lone manager and
// stand-alone spawn point addresses to check how points and objects are paired and when stored
// flags are kept. The second loads a scene with a pool, a feed, a hub and a container of spawn
// points, takes pickups as the game does, and follows each take to the flags, the set counts, the
// money, the feed and the set event. Its tests reload through Load, which also renews the manager
// pointer.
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
    // Only the addresses of these elements are used: each gives Point a distinct pointer, which
    // must not be dereferenced because no ObjectRespawner lives there.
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
    // Both directions have to agree after the move: point 0 holds B, A has no point and point 1
    // holds nothing. An entry left behind on either side would make one of these three lookups
    // return a stale pointer.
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
    // The order matters. The mismatch replaces the three stored flags with four cleared ones, so
    // the matching case would fail if it ran second.
    const Case cases[] = {
        {"same count", 3, {true, false, true}},
        {"a spawn point added clears every flag", 4, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the current number of spawn points, which the stored count is compared with. All
        // flags start false, so a true one after loading can only come from storage.
        manager->collectinBools.assign(c.spawnPoints, false);
        manager->LoadCollections();
        EXPECT_EQ(manager->collectinBools, c.expected);
    }
    // The mismatch stored the fresh flags.
    EXPECT_EQ(core::BaseProfile::ResolveArray<bool>(CollectionPickUpsManager::CollectionsKey),
              (std::vector<bool>{false, false, false, false}));
}

}  // namespace

#include "core/ObjectRespawner.h"
#include "core/PoolManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "hud/InGameLogManager.h"
#include "missions/CollectionPickup.h"
#include "missions/GameEventManager.h"
#include "player/PlayerInfoManager.h"

#include <memory>
#include <string>

namespace {

using Game::GlobalComponent::InGameLogManager;
using Game::GlobalComponent::Qwest::GameEventManager;
using Game::PickUps::CollectionPickup;
using Types = CollectionPickUpsManager::CollectionTypes;

// Records the name of each completed set. The hub owns this listener, so it writes to a list in
// the fixture, which tests can read and which stays the same across reloads.
struct CompletedSets : GameEventManager::GameEvent {
    std::vector<std::string>* sets = nullptr;
    void PickUpCollectionEvent(const std::string& name) override { sets->push_back(name); }
};

// A game scene with a feed, a hub and a container of three spawn points: two collectibles of the
// Skelmir set and one plain pickup.
class CollectionSceneTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        // Both templates are registered before the first Load, since the scene builder looks them
        // up by name.
        engine::Templates::Register("SkelmirStatue", [](GameObject& root) {
            root.AddComponent<CollectionPickup>()->CollectionType = Types::Skelmir;
        });
        engine::Templates::Register("Bonus",
                                    [](GameObject& root) { root.AddComponent<Game::PickUps::PickUp>(); });
        // The builder captures the fixture and reads restart at each load, so a test can change
        // the member and load again to see its effect.
        engine::SceneManager::Register("Collections", [this](engine::Scene&) {
            GameObject::Create("PoolManager")->AddComponent<PoolManager>();
            GameObject::Create("Feed")->AddComponent<InGameLogManager>();
            auto events = std::make_unique<CompletedSets>();
            events->sets = &completed;
            GameObject::Create("Hub")->AddComponent<GameEventManager>()->Event = std::move(events);
            auto* m =
                GameObject::Create("CollectionPickUpsManager")->AddComponent<CollectionPickUpsManager>();
            GameObject* container = GameObject::Create("Collectibles");
            // The container is still empty here. The points join it before Load runs the first
            // frame, and the start-up test then finds all three in the manager.
            m->collectionsContainer = container;
            m->restart = restart;
            for (const char* t : {"SkelmirStatue", "SkelmirStatue", "Bonus"}) {
                auto* r =
                    GameObject::Create("Point", &container->transform())->AddComponent<ObjectRespawner>();
                r->ObjectPrefab = engine::Templates::Get(t);
            }
        });
        Load();
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }
    void Load() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Collections"));
        World::Get().Frame(0.02);
        manager = CollectionPickUpsManager::Instance();
    }
    // Indices follow the order of creation: 0 and 1 are the Skelmir statues, 2 is the plain bonus.
    // An index out of range throws.
    ObjectRespawner* Point(size_t i) { return manager->collectionRespauners.at(i); }
    void Take(size_t i) {
        // A point whose object is already taken has none, so taking it twice fails at the
        // assertion instead of dereferencing null.
        GameObject* live = Point(i)->ControlledObject();
        ASSERT_NE(live, nullptr);
        // Asking for the base type also finds a CollectionPickup, so one helper takes either kind.
        live->GetComponent<Game::PickUps::PickUp>()->TakePickUp();
    }
    std::vector<std::string> Feed() {
        std::vector<std::string> out;
        for (const auto& line : InGameLogManager::Instance()->MessageStack()) out.push_back(line.text);
        return out;
    }

    CollectionPickUpsManager* manager = nullptr;
    std::vector<std::string> completed;
    bool restart = false;
};

TEST_F(CollectionSceneTest, StartUpMarksTheSpawnPointsAndCountsTheSets) {
    ASSERT_EQ(manager->collectionRespauners.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Holds for the plain bonus as well: the mark goes to every point in the container,
        // whatever its template.
        EXPECT_EQ(Point(i)->ObjectType, RespawnedObjectType::CollectionItem);
        EXPECT_FALSE(Point(i)->IsTaken());
        EXPECT_NE(Point(i)->ControlledObject(), nullptr);
    }
    // Three points but a total of 2, because the plain bonus belongs to no set.
    EXPECT_EQ(manager->totalAmmount[Types::Skelmir], 2);
    EXPECT_EQ(manager->totalAmmount[Types::Wrenlo], 0);
    EXPECT_EQ(manager->countAmmount[Types::Skelmir], 0);
}

TEST_F(CollectionSceneTest, TakingCountsTheSetPaysAndCompletesItOnce) {
    using Game::Character::PlayerInfoManager;
    // With no VIP level the amount paid equals the 2000 shown in the feed.
    PlayerInfoManager::SetVipLevel(0);
    const int money = PlayerInfoManager::Money();
    Take(0);
    EXPECT_EQ(Feed(), (std::vector<std::string>{"+You have collected 1 / 2 of Skelmir", "2000$"}));
    EXPECT_EQ(PlayerInfoManager::Money() - money, 2000);
    EXPECT_TRUE(manager->collectinBools[0]);
    EXPECT_TRUE(Point(0)->IsTaken());
    // One of two statues is not a full set, so the hub has heard nothing yet.
    EXPECT_TRUE(completed.empty());

    Take(1);
    EXPECT_EQ(completed, (std::vector<std::string>{"Skelmir"}));
    // Two lines for each take, the count and the money; completing the set adds no line of its
    // own.
    EXPECT_EQ(Feed().size(), 4u);
    // A one-time pickup under the container (as a weapon pickup reports itself): taken for good,
    // no set message; an object no spawn point made changes nothing.
    manager->ElementWasTaken(Point(2)->ControlledObject());
    EXPECT_TRUE(manager->collectinBools[2]);
    manager->ElementWasTaken(GameObject::Create("Elsewhere"));
    // Neither of the two reports above wrote to the feed, and the next check shows that neither
    // raised the set event again.
    EXPECT_EQ(Feed().size(), 4u);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(CollectionSceneTest, SavedTakesStayTakenAfterAReloadUnlessRestarted) {
    Take(1);
    manager->SaveCollections();
    Load();
    EXPECT_TRUE(Point(1)->IsTaken());
    // A point restored as taken creates no object, while the untouched point 0 still does.
    EXPECT_EQ(Point(1)->ControlledObject(), nullptr);
    EXPECT_NE(Point(0)->ControlledObject(), nullptr);
    // The set count is rebuilt from the stored flags: one of the two statues was saved as taken.
    EXPECT_EQ(manager->countAmmount[Types::Skelmir], 1);

    // Takes effect in the next Load, where the builder passes it to the new manager; the saved
    // take is then disregarded and the point holds an object again.
    restart = true;
    Load();
    EXPECT_FALSE(Point(1)->IsTaken());
    EXPECT_NE(Point(1)->ControlledObject(), nullptr);
}

}  // namespace
