// The four styles of scene-wide managers; every one reads as none once destroyed.
#include "core/Singleton.h"
#include "core/SingletonCreated.h"
#include "core/SingletonFound.h"
#include "core/SingletonRegistered.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::GameObject;
using engine::World;

namespace {

// Drives four singleton base classes through small component types and pins how they differ when
// no instance exists: one throws, one searches the world and may give null, one makes an object,
// and one makes a persistent object unless its instance was destroyed. Tests create or request an
// instance, then destroy its object or load another scene and ask again. Instances live in the
// shared world, so it is reset before and after each test to keep one test's instance from
// answering the next.
class Registered : public RegisteredSingleton<Registered> {
public:
    static constexpr const char* kNotInitializedMessage = "Registered is not initialized";
};
class Found : public FoundSingleton<Found> {};
class Created : public CreatedSingleton<Created> {
public:
    // The base gives this name to the object it makes on demand.
    static constexpr const char* kObjectName = "Created";
};
class Persistent : public Singleton<Persistent> {
public:
    static constexpr const char* kTypeName = "Persistent";
    int value = 0;
};
class Templated : public Singleton<Templated> {
public:
    static constexpr const char* kTypeName = "Templated";
    int value = 0;
};

class SingletonTest : public ::testing::Test {
protected:
    // Several tests reuse the same singleton type, so state left from an earlier test would change
    // what the first lookup returns.
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

TEST_F(SingletonTest, RegisteredFailsWithItsMessageUntilOneIsCreated) {
    try {
        Registered::Instance();
        ADD_FAILURE() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Registered is not initialized");
    }
    EXPECT_EQ(Registered::TryInstance(), nullptr);
    GameObject* go = GameObject::Create("R1");
    auto* first = go->AddComponent<Registered>();
    // A second component does not displace the first. Once the first is destroyed, R2 still exists
    // but is not promoted, so InstanceExists() is false.
    GameObject::Create("R2")->AddComponent<Registered>();
    EXPECT_EQ(Registered::Instance(), first);
    World::Get().DestroyImmediate(go);
    EXPECT_FALSE(Registered::InstanceExists());
}

TEST_F(SingletonTest, FoundOnFirstUseAndSearchedAgainOnceDestroyed) {
    EXPECT_EQ(Found::FindInstance(), nullptr);
    GameObject* go = GameObject::Create("F1");
    auto* a = go->AddComponent<Found>();
    EXPECT_EQ(Found::FindInstance(), a);
    World::Get().DestroyImmediate(go);
    // The destroyed component is not handed out from a stale reference; the next lookup searches
    // again and can pick up F2.
    EXPECT_EQ(Found::FindInstance(), nullptr);
    auto* b = GameObject::Create("F2")->AddComponent<Found>();
    EXPECT_EQ(Found::FindInstance(), b);
}

TEST_F(SingletonTest, CreatedOnFirstUseIsNeverNone) {
    Created* c = Created::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject().Name(), "Created");
    EXPECT_EQ(Created::Instance(), c);
    World::Get().DestroyImmediate(&c->gameObject());
    // Asking after destruction makes a fresh object, where Persistent would answer null.
    Created* again = Created::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Alive());
}

TEST_F(SingletonTest, PersistentIsMadeOnDemandKeptAcrossScenesAndCopiesRemoveThemselves) {
    engine::SceneManager::Register("SingletonA", [](engine::Scene&) {});
    engine::SceneManager::Register(
        "SingletonB", [](engine::Scene&) { GameObject::Create("Copy")->AddComponent<Persistent>(); });
    engine::SceneManager::LoadScene("SingletonA");
    Persistent* p = Persistent::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject().Name(), "(singleton) Persistent");
    p->value = 7;

    engine::SceneManager::LoadScene("SingletonB");
    // The checks follow a full frame, so they do not promise that the copy is gone as soon as the
    // scene has loaded.
    World::Get().Frame(0.016);
    EXPECT_EQ(Persistent::Instance(), p);
    EXPECT_EQ(Persistent::Instance()->value, 7);
    EXPECT_EQ(World::Get().FindObjectsOfType<Persistent>().size(), 1u);
    // The removed copy does not end the singleton's life.
    EXPECT_TRUE(Persistent::InstanceExists());
}

TEST_F(SingletonTest, PersistentReadsAsNoneOnceTheInstanceIsDestroyed) {
    Persistent* p = Persistent::Instance();
    World::Get().DestroyImmediate(&p->gameObject());
    // Destroying the instance ends on-demand creation until the world is reset.
    EXPECT_EQ(Persistent::Instance(), nullptr);
}

TEST_F(SingletonTest, PersistentCopiesTheTemplateNamedAfterTheType) {
    engine::Templates::Register("Templated",
                                [](GameObject& root) { root.AddComponent<Templated>()->value = 3; });
    Templated* t = Templated::Instance();
    ASSERT_NE(t, nullptr);
    // A component made without the template would hold 0, so 3 shows that the template was copied.
    EXPECT_EQ(t->value, 3);
    EXPECT_EQ(t->gameObject().Name(), "(singleton) Templated");
}

}  // namespace
