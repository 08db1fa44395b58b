// The object pool: growth, the cap, background refill, returns, callbacks, set-up and tear-down,
// the fixed messages, and the cases where its books used to go wrong.
#include "core/IInitable.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "missions/GameManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Quat;
using engine::Templates;
using engine::Time;
using engine::Vec3;
using engine::World;

namespace {
// Tests a PoolManager through real templates and simulated frames, comparing its counts, queues
// and log output after takes, returns and refill ticks. The fixture registers the templates,
// creates the manager and runs one empty frame, after which tests take objects by template name
// and advance time with Tick(). Tracked components append their hook calls to this shared list,
// which lets tests compare the order of enabling, set-up, callbacks and tear-down. The list and
// the failure switches outlive a test, so SetUp clears them.
std::vector<std::string> g_hooks;

// Records its hooks; optionally fails in set-up or tear-down.
class Tracked : public engine::Behaviour, public IInitable {
public:
    explicit Tracked(std::string tag = "t") : tag_(std::move(tag)) {}
    void OnEnable() override { g_hooks.push_back(tag_ + ".enable"); }
    void OnDisable() override { g_hooks.push_back(tag_ + ".disable"); }
    void Init() override {
        // The call is recorded and counted before the possible throw, so failed calls show up too.
        g_hooks.push_back(tag_ + ".init");
        ++inits;
        if (failInit) throw std::runtime_error("init failed");
    }
    void DeInit() override {
        g_hooks.push_back(tag_ + ".deinit");
        ++deinits;
        if (failDeInit) throw std::runtime_error("deinit failed");
    }
    int inits = 0;
    int deinits = 0;
    // Static, so a test can make set-up fail in objects the pool has already made or has yet to
    // make.
    static inline bool failInit = false;
    static inline bool failDeInit = false;

private:
    std::string tag_;
};

class Marker : public engine::Behaviour {};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // With the physics step equal to the refill period, a frame of that length is exactly one
        // step and one refill.
        Time::SetFixedDeltaTime(PoolManager::kAutoFillPeriod);
        // A frame's time is limited to this maximum, so it must lie above the 0.6 s that Tick()
        // passes.
        Time::SetMaximumDeltaTime(10);
        g_hooks.clear();
        Tracked::failInit = Tracked::failDeInit = false;
        Templates::Register("Enemy", [](GameObject& root) { root.AddComponent<Tracked>(); });
        Templates::Register("Crate", [](GameObject& root) { root.AddComponent<Marker>(); });
        // Two initable components with another kind between them, for the tests that count and
        // order set-up calls.
        Templates::Register("Twin", [](GameObject& root) {
            root.AddComponent<Tracked>("a");
            root.AddComponent<Marker>();
            root.AddComponent<Tracked>("b");
        });
        // A second template whose object carries the first one's name.
        Templates::Register("EnemyLookalike", [](GameObject& root) {
            // Pools are keyed by the object's name, not by the registered template name, so this
            // one falls into the pool of "Enemy".
            root.SetName("Enemy");
            root.AddComponent<Marker>();
        });
        manager = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        World::Get().Frame(0);  // starts the manager
    }
    void TearDown() override { World::Reset(); }

    // One physics step of 0.6 s: the background refill serves once.
    void Tick() { World::Get().Frame(PoolManager::kAutoFillPeriod); }
    GameObject* Take(const char* name = "Enemy") { return manager->GetFromPool(Templates::Get(name)); }
    // The pool must exist already, that is, something of that name was taken before, because the
    // config is dereferenced directly.
    int InUse(const char* name = "Enemy") { return manager->Config(name)->ItemsInUse; }

    PoolManager* manager = nullptr;
};

// --- growth, the cap and the background refill ---

TEST_F(PoolTest, StepsOfAFreshPool) {
    struct Step {
        char action;  // 'T' take, 'R' return the oldest taken, 'F' one refill tick
        int total, inUse, vacant, requests;
    };
    // In every row total equals inUse plus vacant. Taking from a stocked pool moves one object
    // from vacant to inUse, a return moves it back, and total grows when the pool is first made,
    // when a take finds it empty, or on a refill tick. The first request asks for 3, so the ticks
    // raise total from 3 to 6 before it leaves the queue and requests drops from 2 to 1.
    const std::vector<Step> steps = {
        {'T', 2, 1, 1, 0},                     // first use makes 2
        {'T', 2, 2, 0, 1},                     // emptied: a request of 3 is queued
        {'T', 3, 3, 0, 2},                     // empty: one made at once, and another request
        {'F', 4, 3, 1, 2},                     // the refill makes one object per tick
        {'F', 5, 3, 2, 2}, {'F', 6, 3, 3, 1},  // the first request is done
        {'R', 6, 2, 4, 1}, {'F', 7, 2, 5, 1}, {'T', 7, 3, 4, 1},  // the newest vacant object is reused
    };
    std::vector<GameObject*> taken;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.action == 'T') taken.push_back(Take());
        if (s.action == 'R') {
            // A return changes no total: step 6 keeps 6 objects while inUse goes from 3 to 2.
            ASSERT_TRUE(manager->ReturnToPool(taken.front()));
            taken.erase(taken.begin());
        }
        if (s.action == 'F') Tick();
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(manager->TotalItemsCount, s.total);
        EXPECT_EQ(InUse(), s.inUse);
        EXPECT_EQ(manager->ItemInUseCount, s.inUse);
        EXPECT_EQ(manager->VacantCount("Enemy"), s.vacant);
        EXPECT_EQ(manager->FillRequests().size(), static_cast<size_t>(s.requests));
    }
}

TEST_F(PoolTest, TakenObjectIsPlacedActiveAndDetached) {
    const Vec3 pos(3.f, 0.f, 7.f);
    GameObject* go = manager->GetFromPool(Templates::Get("Enemy"), pos);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Name(), "Enemy(Clone)");
    EXPECT_TRUE(go->ActiveInHierarchy());
    // An object in use hangs under no parent, so it does not follow the manager or its pool's
    // holder object.
    EXPECT_EQ(go->transform().Parent(), nullptr);
    EXPECT_FLOAT_EQ(go->transform().Position().z, 7.f);

    ASSERT_TRUE(manager->ReturnToPool(go));
    EXPECT_FALSE(go->ActiveSelf());
    ASSERT_NE(go->transform().Parent(), nullptr);
    EXPECT_EQ(go->transform().Parent()->gameObject().Name(), "Enemy_Pool");
    // The place below the manager also matters for a repeated return, which ReturnResults expects
    // to succeed without effect.
    EXPECT_TRUE(go->transform().IsChildOf(manager->transform()));
    // The position from the last use is cleared on return; z was 7 while the object was in use.
    EXPECT_FLOAT_EQ(go->transform().Position().z, 0.f);
}

TEST_F(PoolTest, MaximumHoldsWithWarningAndFixedError) {
    // No tick runs in this loop, so beyond the first 2 objects growth comes from takes that find
    // the pool empty and make one at once.
    for (int i = 0; i < 100; ++i) Take();
    EXPECT_EQ(manager->TotalItemsCount, 100);
    LogCapture log;
    try {
        Take();
        FAIL() << "taking beyond the maximum must fail";
    } catch (const std::runtime_error& e) {
        // A full pool gives the same text as an unknown one, although the pool exists; the logged
        // warning is what tells the two cases apart.
        EXPECT_STREQ(e.what(), "No such pool named Enemy");
    }
    EXPECT_TRUE(
        log.Contains("PoolManager: pool, named Enemy exceed maximum object count 100", LogLevel::Warning));
    // The refused take changes no count: still 100 made and 100 in use.
    EXPECT_EQ(manager->TotalItemsCount, 100);
    EXPECT_EQ(InUse(), 100);
}

// A pool that reached its cap used to keep its refill request at the head of the queue for
// good, so no other pool was refilled in the background again.
TEST_F(PoolTest, RequestOfAFullPoolDoesNotStallOthers) {
    std::vector<GameObject*> enemies;
    for (int i = 0; i < 100; ++i) enemies.push_back(Take());
    // One vacant object does not make room for growth, because the cap counts objects made, not
    // objects in use.
    manager->ReturnToPool(enemies.back());  // 99 in use, 100 made: the pool cannot grow
    Take("Crate");
    // The first crate take makes 2 objects and this one empties the pool, which queues a refill of
    // 3.
    Take("Crate");  // queues a request behind the enemy pool's
    ASSERT_EQ(manager->VacantCount("Crate"), 0);
    // Capturing starts after the takes, so the warning count covers the refill ticks alone.
    LogCapture log;
    Tick();
    // The enemy requests ahead in the queue do not cost the crates a tick: the first tick already
    // makes a crate.
    EXPECT_EQ(manager->VacantCount("Crate"), 1);
    Tick();
    Tick();
    EXPECT_EQ(manager->VacantCount("Crate"), 3);
    EXPECT_TRUE(manager->FillRequests().empty());
    // The crates are the 2 made on first use plus the 3 from the request; the enemy pool stays at
    // 100.
    EXPECT_EQ(manager->TotalItemsCount, 100 + 5);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(PoolTest, SameNameSharesOnePool) {
    GameObject* a = Take("Enemy");
    GameObject* b = Take("EnemyLookalike");
    EXPECT_EQ(manager->PrefabOf(a), Templates::Get("Enemy"));
    EXPECT_EQ(manager->PrefabOf(b), Templates::Get("Enemy"));
    // The lookalike template adds a Marker and no Tracked, so finding a Tracked shows that this is
    // a copy of the first template.
    EXPECT_NE(b->GetComponent<Tracked>(), nullptr);
    EXPECT_EQ(manager->TotalItemsCount, 2);
}

TEST_F(PoolTest, DestroyedVacantObjectIsSkipped) {
    GameObject* a = Take();
    manager->ReturnToPool(a);
    // The returned object is the newest vacant one and would be next in line. Once it is
    // destroyed, the take must pass over its entry and hand out the other object made on first
    // use.
    World::Get().DestroyImmediate(a);
    GameObject* b = Take();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(InUse(), 1);
}

// --- returns ---

TEST_F(PoolTest, ReturnResults) {
    GameObject* go = Take();
    EXPECT_TRUE(manager->ReturnToPool(go));
    EXPECT_TRUE(manager->ReturnToPool(go));  // vacant, below the manager: nothing happens
    EXPECT_EQ(manager->ItemInUseCount, 0);
    // The pool made 2 objects on first use. A second return that queued the same object again
    // would give 3, and two later takes could then share one object.
    EXPECT_EQ(manager->VacantCount("Enemy"), 2);

    GameObject* stranger = GameObject::Create("Stranger");
    EXPECT_FALSE(manager->ReturnToPool(stranger));
    EXPECT_FALSE(manager->ReturnToPool(static_cast<GameObject*>(nullptr)));
    EXPECT_FALSE(manager->ReturnToPoolWithDelay(stranger, 1.f));
    // The template is known for objects in use; once returned, the object has none to report.
    EXPECT_EQ(manager->PrefabOf(go), nullptr);
}

TEST_F(PoolTest, DelayedReturnWaitsGameTime) {
    GameObject* go = Take();
    // The delay of 1 s falls between two ticks: 0.6 s after the first is too early, 1.2 s after
    // the second is past it.
    ASSERT_TRUE(manager->ReturnToPoolWithDelay(go, 1.f));
    Tick();
    EXPECT_TRUE(manager->IsInUse(go));
    Time::SetTimeScale(0);
    // These frames pass 3 s of real time, three times the delay, but add nothing to game time.
    for (int i = 0; i < 5; ++i) World::Get().Frame(0.6);
    EXPECT_TRUE(manager->IsInUse(go));  // paused: game time stands still
    Time::SetTimeScale(1);
    Tick();
    EXPECT_FALSE(manager->IsInUse(go));
    EXPECT_EQ(manager->ItemInUseCount, 0);
}

// A delayed return used to pull the object from whoever took it next.
TEST_F(PoolTest, DelayedReturnBelongsToItsUse) {
    GameObject* go = Take();
    ASSERT_TRUE(manager->ReturnToPoolWithDelay(go, 1.f));
    manager->ReturnToPool(go);
    GameObject* again = Take();
    // The test depends on getting the same object back; with a different one, the old delayed
    // return would have nothing to disturb.
    ASSERT_EQ(again, go);  // last in, first out
    Tick();
    // By now 1.2 s have passed, so the delayed return from the first use is overdue, yet the
    // second use keeps the object.
    Tick();
    EXPECT_TRUE(manager->IsInUse(go));
    EXPECT_EQ(manager->ItemInUseCount, 1);
}

// --- callbacks and hooks ---

TEST_F(PoolTest, CallbacksRunLastFirstOnceBeforeDeactivation) {
    GameObject* go = Take();
    g_hooks.clear();
    // Its address serves as the receiver's identity; together with the name it forms the key of a
    // callback.
    int receiver = 0;
    for (const char* name : {"A", "B", "C"})
        EXPECT_TRUE(manager->AddBeforeReturnEvent(go, {&receiver, name, [name](GameObject* obj) {
                                                           EXPECT_TRUE(obj->ActiveSelf());
                                                           g_hooks.push_back(name);
                                                       }}));
    // Receiver and name match the first callback "A". The call still answers true, but the first
    // one is kept and "A2" does not run.
    EXPECT_TRUE(
        manager->AddBeforeReturnEvent(go, {&receiver, "A", [](GameObject*) { g_hooks.push_back("A2"); }}));
    manager->ReturnToPool(go);
    // Callbacks run in reverse order of adding, while the object is still active; then come
    // disabling and DeInit. The enable and Init entries of the take are absent because the list
    // was cleared after it.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"C", "B", "A", "t.disable", "t.deinit"}));

    g_hooks.clear();
    // The take gets the same object back, and its callbacks do not run again: they belong to one
    // use and go with the return.
    manager->ReturnToPool(Take());
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"t.enable", "t.init", "t.disable", "t.deinit"}));
    // The object is vacant now, and callbacks are accepted just for objects in use.
    EXPECT_FALSE(manager->AddBeforeReturnEvent(go, {&receiver, "A", [](GameObject*) {}}));
}

TEST_F(PoolTest, FailingCallbackIsLoggedAndOthersRun) {
    GameObject* go = Take();
    int receiver = 0, ran = 0;
    manager->AddBeforeReturnEvent(go, {&receiver, "first", [&](GameObject*) { ++ran; }});
    // Added last, the failing callback runs first, so ran == 1 shows that the ones after it still
    // get their turn.
    manager->AddBeforeReturnEvent(go,
                                  {&receiver, "bad", [](GameObject*) { throw std::runtime_error("boom"); }});
    LogCapture log;
    EXPECT_TRUE(manager->ReturnToPool(go));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
    EXPECT_FALSE(manager->IsInUse(go));
}

TEST_F(PoolTest, InitAfterEnableAndTwicePerMatchingEntry) {
    GameObject* go = manager->GetFromPool(Templates::Get("Twin"));
    auto parts = go->GetComponents<Tracked>();
    ASSERT_EQ(parts.size(), 2u);
    // A lone Tracked gets one Init per take, as the callback test shows, but with two on the
    // object both get two. DeInit mirrors this, so set-up and tear-down stay balanced. Components
    // must therefore bear repeated calls within one take.
    EXPECT_EQ(parts[0]->inits, 2);
    EXPECT_EQ(parts[1]->inits, 2);
    // Both enable hooks have run before the first Init.
    const auto firstInit = std::find(g_hooks.begin(), g_hooks.end(), "a.init") - g_hooks.begin();
    // base() of a reverse iterator points one past the element found, hence the -1. For a.enable,
    // b.enable, a.init it points to index 2, so lastEnable is 1 and firstInit is 2.
    const auto lastEnable =
        std::find(g_hooks.rbegin(), g_hooks.rend(), "b.enable").base() - g_hooks.begin() - 1;
    EXPECT_LT(lastEnable, firstInit);
    manager->ReturnToPool(go);
    EXPECT_EQ(parts[0]->deinits, 2);
    EXPECT_EQ(parts[1]->deinits, 2);
}

// An error in set-up used to leave an object counted in use that nobody could return.
TEST_F(PoolTest, FailingInitLeavesConsistentBooks) {
    Take();  // makes the pool
    Tracked::failInit = true;
    // The error reaches the caller, and the object goes back to the pool: as before the call, one
    // is in use and one is vacant.
    EXPECT_THROW(Take(), std::runtime_error);
    EXPECT_EQ(InUse(), 1);
    EXPECT_EQ(manager->ItemInUseCount, 1);
    EXPECT_EQ(manager->VacantCount("Enemy"), 1);
    Tracked::failInit = false;
    // The object whose set-up failed is the vacant one here, and it can be taken again in the
    // normal way.
    GameObject* go = Take();
    EXPECT_EQ(InUse(), 2);
    EXPECT_TRUE(go->ActiveSelf());
}

// An error in tear-down used to leave the object in use with its pool's count already lowered,
// so a second return lowered it again.
TEST_F(PoolTest, FailingDeInitLeavesConsistentBooks) {
    GameObject* go = Take();
    Tracked::failDeInit = true;
    // Unlike an error in a callback, which is logged, one from DeInit reaches the caller, but the
    // return itself still counts.
    EXPECT_THROW(manager->ReturnToPool(go), std::runtime_error);
    Tracked::failDeInit = false;
    EXPECT_FALSE(manager->IsInUse(go));
    EXPECT_EQ(InUse(), 0);
    EXPECT_EQ(manager->ItemInUseCount, 0);
    // The repeated return finds the object no longer in use and lowers nothing, so the count stays
    // at 0 instead of going to -1.
    EXPECT_TRUE(manager->ReturnToPool(go));
    EXPECT_EQ(InUse(), 0);
    // Both objects made on first use are vacant, and the returned one is entered once despite two
    // calls.
    EXPECT_EQ(manager->VacantCount("Enemy"), 2);
}

// --- typed taking and queries ---

TEST_F(PoolTest, TypedTakeWithoutTheComponentGivesTheObjectBack) {
    // The caller gets null and so has nothing to return; the pool must take the crate back itself
    // or it would stay in use.
    EXPECT_EQ((manager->GetFromPool<Tracked>(Templates::Get("Crate"))), nullptr);
    EXPECT_EQ(manager->ItemInUseCount, 0);
    Tracked* t = manager->GetFromPool<Tracked>(Templates::Get("Enemy"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(manager->IsInUse(&t->gameObject()));
}

TEST_F(PoolTest, ItemsInUseInTakingOrder) {
    GameObject* e1 = Take("Enemy");
    Take("Crate");
    GameObject* e2 = Take("Enemy");
    // The vector's size is the limit: results fill it from the front, it is not resized, and the
    // return value tells how many slots were written.
    std::vector<Tracked*> out(5, nullptr);
    ASSERT_EQ(manager->GetItemInUse(out), 2);
    EXPECT_EQ(out[0], e1->GetComponent<Tracked>());
    EXPECT_EQ(out[1], e2->GetComponent<Tracked>());
    std::vector<Tracked*> one(1, nullptr);
    // Two enemies match, but with one slot the search stops at 1.
    EXPECT_EQ(manager->GetItemInUse(one), 1);
}

// --- developer dump ---

TEST_F(PoolTest, DebugDumpListsObjectsInUseAndLogsOnlyWhenDebugsAreShown) {
    manager->IsDebug = true;
    GameObject* go = Take();
    {
        // This switch is static and outlives the test, so it is set here and put back at the end.
        // It governs the log lines alone; DebugArray is filled either way.
        Game::Managers::GameManager::ShowDebugs = false;
        LogCapture log;
        Tick();  // the dump runs at the manager's first physics step, then every 10 s
        EXPECT_FALSE(log.Contains("Enemy(Clone)"));
        ASSERT_EQ(manager->DebugArray.size(), 1u);
        EXPECT_EQ(manager->DebugArray[0].Get(), go);
    }
    {
        Game::Managers::GameManager::ShowDebugs = true;
        LogCapture log;
        // The dump ran on the first tick, and 16 more make 9.6 s, just short of the 10 s period.
        for (int i = 0; i < 16; ++i) Tick();
        EXPECT_FALSE(log.Contains("Enemy(Clone)"));
        Tick();  // 17 steps of 0.6 s: 10 s have passed
        EXPECT_TRUE(log.Contains("Enemy(Clone)", LogLevel::Info));
        Game::Managers::GameManager::ShowDebugs = false;
    }
}

// --- fixed messages ---

TEST_F(PoolTest, FixedErrorMessages) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"unknown pool", [&] { manager->GetFromPoolNotInitable("Ghost", Vec3(0.f), Quat(1, 0, 0, 0)); },
         "No such pool named Ghost"},
        {"a copy as template",
         [&] {
             // A copy is not a template, even though it was made from one, and is refused just as
             // a plain object is.
             GameObject* copy = Templates::Instantiate("Crate");
             manager->InitPoolingPrefab(copy, 2);
         },
         "Prefab based objects are only allowed"},
        {"a plain object", [&] { manager->GetFromPool(GameObject::Create("Plain")); },
         "Prefab based objects are only allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// This test uses no fixture, because the fixture's SetUp would create the manager whose absence is
// tested first. It therefore resets the world itself at both ends.
TEST(PoolInstance, FoundOnFirstUseOrFixedError) {
    World::Reset();
    try {
        PoolManager::Instance();
        ADD_FAILURE() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "PoolManager is not initialized");
    }
    GameObject* go = GameObject::Create("PoolManager");
    PoolManager* m = go->AddComponent<PoolManager>();
    // No frame has run since the component was added, so the lookup does not depend on the manager
    // having started.
    EXPECT_EQ(PoolManager::Instance(), m);
    World::Get().DestroyImmediate(go);
    EXPECT_THROW(PoolManager::Instance(), std::runtime_error);
    World::Reset();
}

}  // namespace
