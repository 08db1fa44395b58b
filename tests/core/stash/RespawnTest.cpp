// Spawn points keep their one pooled object alive, wait after a kill or a take, and are switched
// with their sectors by the stash.
#include "combat/EntityManager.h"
#include "core/ControlableObjectRespawner.h"
#include "core/ObjectRespawner.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "core/StashManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "missions/CollectionPickup.h"
#include "player/HitEntity.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec3;
using engine::World;

namespace {
// Runs spawn points against a fresh world with a real pool manager. Templates are registered
// first, then a point is built with one of them, and tests drive it by switching its object off
// and on, by returning the spawned object to the pool and by letting simulated time pass.
class Respawn : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // The components on the templates matter: the tests expect a point with the citizen's
        // HitEntity to be of type Entity and one with the coin's CollectionPickup to be a
        // CollectionItem.
        engine::Templates::Register("TestCitizen", [](GameObject& root) {
            root.AddComponent<Game::Character::HitEntity>();
        });
        engine::Templates::Register("TestCar", [](GameObject&) {});
        engine::Templates::Register("TestCoin", [](GameObject& root) {
            root.AddComponent<Game::PickUps::CollectionPickup>();
        });
        World::Get().BeginBuild();
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        World::Get().EndBuild();
    }
    void TearDown() override { World::Reset(); }

    template <typename T = ObjectRespawner>
    T* MakeSpawnPoint(const char* prefab, Vec3 at, bool active = true) {
        // The prefab is assigned after AddComponent but before EndBuild, so the point has it once
        // the build closes. Tests with an active point expect the spawned object as soon as this
        // returns, with no frame run. Passing false for active leaves room for more setup before
        // the first switch-on.
        World::Get().BeginBuild();
        GameObject* go = GameObject::Create("SpawnPoint");
        go->transform().SetPosition(at);
        go->SetActive(active);
        T* r = go->AddComponent<T>();
        r->ObjectPrefab = engine::Templates::Get(prefab);
        World::Get().EndBuild();
        return r;
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count, because a quotient such as 0.1 / 0.02 may
        // land just below a whole number and lose a frame in the cast. Run(1.5) is 75 frames.
        for (int i = 0, n = static_cast<int>(seconds / 0.02 + 0.5); i < n; ++i) World::Get().Frame(0.02);
    }
    // Gives the point a new switch-on with no frame in between, so no time passes for a running
    // wait.
    void Toggle(ObjectRespawner* r) {
        r->gameObject().SetActive(false);
        r->gameObject().SetActive(true);
    }
};
}  // namespace

TEST_F(Respawn, KilledCharacterComesBackOnlyAfterItsWait) {
    ObjectRespawner* point = MakeSpawnPoint("TestCitizen", {5, 0, 5});
    GameObject* first = point->ControlledObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().Position(), (Vec3{5, 0, 5}));

    auto* entity = first->GetComponent<Game::Character::HitEntity>();
    // The death is reported while the point still holds the character, and only then is it
    // returned to the pool. The report is what brings in the wait: the next test leaves it out and
    // gets its object back at once.
    Game::Character::Extras::EntityManager::Instance()->OnDeath(entity);
    PoolManager::Instance()->ReturnToPool(first);
    EXPECT_EQ(point->ControlledObject(), nullptr);

    Run(1);
    Toggle(point);  // still switched on: nothing new
    EXPECT_EQ(point->ControlledObject(), nullptr);
    Run(58);
    Toggle(point);
    EXPECT_EQ(point->ControlledObject(), nullptr);
    // 59 seconds have passed with the point still empty, and this makes 60.5, so the wait has to
    // end between the two.
    Run(1.5);
    Toggle(point);
    EXPECT_NE(point->ControlledObject(), nullptr);
}

TEST_F(Respawn, ReturnedWithoutKillComesBackAtTheNextSwitchOn) {
    ObjectRespawner* point = MakeSpawnPoint("TestCitizen", {5, 0, 5});
    // No death is reported, so the point is empty only until it is next switched on, and no frames
    // need to run.
    PoolManager::Instance()->ReturnToPool(point->ControlledObject());
    EXPECT_EQ(point->ControlledObject(), nullptr);
    Toggle(point);
    EXPECT_NE(point->ControlledObject(), nullptr);
}

TEST_F(Respawn, TakenCollectibleNeverSpawnsAgain) {
    // Built inactive so that the taken mark is set before the first switch-on. An active point
    // would already have spawned its coin here.
    ObjectRespawner* point = MakeSpawnPoint("TestCoin", {5, 0, 5}, false);
    point->SetIsTaken(true);
    point->gameObject().SetActive(true);
    // The test never sets the type, and nothing has spawned, so the point must have worked it out
    // from its prefab.
    EXPECT_EQ(point->ObjectType, RespawnedObjectType::CollectionItem);
    EXPECT_EQ(point->ControlledObject(), nullptr);
    // 120 seconds is well past the wait after a kill, so an empty point here is not merely
    // waiting.
    Run(120);
    Toggle(point);
    EXPECT_EQ(point->ControlledObject(), nullptr);
}

TEST_F(Respawn, GarageSwapsItsVehicleAtOnceOrLater) {
    auto* garage = MakeSpawnPoint<ControlableObjectRespawner>("TestCar", {0, 0, 0});
    GameObject* old = garage->GetControlledObject();
    ASSERT_NE(old, nullptr);

    // The last argument decides when the change shows: false leaves the current vehicle in place,
    // true replaces it immediately.
    garage->SetNewObject(engine::Templates::Get("TestCitizen"), -1, false);
    EXPECT_EQ(garage->GetControlledObject(), old);  // kept; only the next spawn changes

    // Replaced at once: the citizen template spawns now, the car went back to its pool.
    garage->SetNewObject(engine::Templates::Get("TestCitizen"), -1, true);
    GameObject* now = garage->GetControlledObject();
    ASSERT_NE(now, nullptr);
    // The pool remembers which template an object came from, which identifies the new one. The old
    // pointer is used only to ask the pool whether that object is still in use.
    EXPECT_EQ(PoolManager::Instance()->PrefabOf(now), engine::Templates::Get("TestCitizen"));
    EXPECT_FALSE(PoolManager::Instance()->IsInUse(old));
    EXPECT_EQ(garage->ObjectType, RespawnedObjectType::Entity);
}

TEST_F(Respawn, StashSwitchesObjectsWithTheirSectors) {
    World::Get().BeginBuild();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({50, 10, 50});  // sector 55
    GameObject::Create("Sectors")->AddComponent<SectorManager>();
    auto* stash = GameObject::Create("Stash")->AddComponent<StashManager>();
    World::Get().EndBuild();

    // All three points start inactive, so any that turns on was switched by the stash.
    ObjectRespawner* near = MakeSpawnPoint("TestCitizen", {60, 0, 60}, false);   // 55
    ObjectRespawner* far = MakeSpawnPoint("TestCitizen", {-450, 0, -450}, false);  // 0
    ObjectRespawner* outside = MakeSpawnPoint("TestCitizen", {900, 0, 0}, false);
    // The stash handles what is in this list, which is filled before the first frame runs.
    for (auto* r : {near, far, outside}) stash->ObjectsToManage.emplace_back(&r->gameObject());

    Run(0.1);
    EXPECT_TRUE(near->gameObject().ActiveSelf());
    EXPECT_NE(near->ControlledObject(), nullptr);
    EXPECT_FALSE(far->gameObject().ActiveSelf());
    EXPECT_EQ(far->ControlledObject(), nullptr);
    EXPECT_FALSE(outside->gameObject().ActiveSelf());
    // 900 on the x axis lies outside the sectors. The stash must have an entry under -1, and the
    // outside point must stay off for both camera positions.
    EXPECT_NE(stash->ObjectsOf(-1), nullptr);

    cam->transform().SetPosition({-450, 10, -450});
    // Only the camera has moved. The stash gets 125 frames to notice, and then the two sectors
    // must have traded places: near goes off, and far comes on and spawns.
    Run(2.5);
    EXPECT_FALSE(near->gameObject().ActiveSelf());
    EXPECT_TRUE(far->gameObject().ActiveSelf());
    EXPECT_NE(far->ControlledObject(), nullptr);
    EXPECT_FALSE(outside->gameObject().ActiveSelf());
}
