// Event assets and their listeners.
#include "core/GameEvent.h"
#include "core/GameEventListener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::World;
using Game::Events::GameEvent;
using Game::Events::GameEventListener;

namespace {

class GameEventTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }

    // Builds a listener that writes its name to `order` when raised, then runs `extra`. The name
    // goes in first, so it is recorded even when `extra` unregisters listeners.
    GameEventListener* Listen(const std::string& name, std::function<void()> extra = {}) {
        auto* go = engine::GameObject::Create(name);
        auto* l = go->AddComponent<GameEventListener>();
        l->Event = event;
        l->Response.push_back([this, name] { order.push_back(name); });
        if (extra) l->Response.push_back(std::move(extra));
        l->OnEnable();  // registers; the engine's own enable hook ran before Event was set
        return l;
    }

    std::shared_ptr<GameEvent> event = std::make_shared<GameEvent>("RelationsChanged");
    std::vector<std::string> order;
};

TEST_F(GameEventTest, LastRegisteredRunsFirstAndRegisteringTwiceKeepsOne) {
    GameEventListener* a = Listen("A");
    Listen("B");
    Listen("C");
    // A is already registered, so this neither adds an entry nor moves it: A still runs last.
    event->RegisterListener(a);
    EXPECT_EQ(event->ListenerCount(), 3u);
    event->Raise();
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(GameEventTest, DisabledOrDestroyedListenerDoesNotRun) {
    Listen("A");
    GameEventListener* b = Listen("B");
    GameEventListener* c = Listen("C");
    b->SetEnabled(false);
    World::Get().DestroyImmediate(&c->gameObject());
    event->Raise();
    EXPECT_EQ(order, (std::vector<std::string>{"A"}));
    // Enabling registers B again as the newest listener, so it now runs before A.
    b->SetEnabled(true);
    order.clear();
    event->Raise();
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
}

TEST_F(GameEventTest, UnregisteringDuringARaiseDisturbsNoOther) {
    // Declared ahead because the callbacks capture them by reference. `c` is still null while its
    // own Listen call runs, but is set by the time Raise calls back.
    GameEventListener* a = nullptr;
    GameEventListener* c = nullptr;
    a = Listen("A");
    Listen("B", [&] { event->UnregisterListener(a); });      // removes one not yet run
    c = Listen("C", [&] { event->UnregisterListener(c); });  // removes itself
    Listen("D");
    event->Raise();
    // The order is D, C, B. C removes itself on its turn without making B miss its own, and B
    // removes A just before A would run. The second raise therefore reaches only D and B.
    EXPECT_EQ(order, (std::vector<std::string>{"D", "C", "B"}));
    order.clear();
    event->Raise();
    EXPECT_EQ(order, (std::vector<std::string>{"D", "B"}));
}

}  // namespace
