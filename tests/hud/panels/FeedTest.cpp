// The feed's pace: one line per interval, fewer than MaxMessageCount on screen, nothing moving while
// paused, lines waiting while the HUD is covered and a bounded waiting list.
#include "core/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/InGameLogManager.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::World;
using Game::GlobalComponent::InGameLogManager;
using Game::GlobalComponent::MessageType;

namespace {

class FeedTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        engine::Templates::Register("FeedTestLine", [](GameObject& root) {
            engine::RectTransform::Of(root);
            root.AddComponent<engine::Text>();
        });
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        panel = engine::RectTransform::Create("Panel");
        start = engine::RectTransform::Create("Start", panel);
        start->SetAnchoredPosition({-20, 40});
        feed = GameObject::Create("Feed")->AddComponent<InGameLogManager>();
        feed->TextSample = engine::Templates::Get("FeedTestLine");
        feed->InGameLogPanel = &panel->gameObject();
        feed->StartTextPosition = start;
        feed->StartedShowTime = 0.4f;
        feed->MessageLifeTime = 3.f;
        Step(0.5);  // the first interval runs from the start of the game
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0);
        World::Reset();
        PrefsFixture::TearDown();
    }
    // Frames of 0.05 s over `seconds`.
    void Step(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.05 + 0.5); ++i) World::Get().Frame(0.05);
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& line : feed->ShowedMessage()) out.push_back(line.text);
        return out;
    }
    engine::RectTransform* panel = nullptr;
    engine::RectTransform* start = nullptr;
    InGameLogManager* feed = nullptr;
};

TEST_F(FeedTest, FiveLinesComeUpOnePerIntervalAndTheOldestMakesRoom) {
    for (int i = 1; i <= 5; ++i) feed->RegisterNewMessage(MessageType::Money, std::to_string(i));
    EXPECT_TRUE(feed->ShowedMessage().empty());  // nothing comes up in the call itself
    Step(0.05);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"1$"}));
    GameObject* first = feed->ShowedMessage()[0].object.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(&first->transform().Parent()->gameObject(), &panel->gameObject());
    EXPECT_EQ(engine::RectTransform::Of(*first).AnchoredPosition(), engine::Vec2(-20, 40));
    EXPECT_EQ(first->GetComponent<engine::Text>()->text, "1$");
    Step(0.45);
    Step(0.45);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1$", "2$", "3$"}));
    Step(0.45);  // the fourth comes up and the first goes in the same frame
    EXPECT_EQ(Shown(), (std::vector<std::string>{"2$", "3$", "4$"}));
    EXPECT_EQ(feed->MessageStack().size(), 1u);
}

TEST_F(FeedTest, NothingComesUpOrGoesWhilePaused) {
    feed->RegisterNewMessage(MessageType::Experience, "50");
    Step(0.05);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"+50 EXP"}));
    feed->RegisterNewMessage(MessageType::Gems, "5");
    engine::Time::SetTimeScale(0.0);
    Step(5.0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+50 EXP"}));
    EXPECT_EQ(feed->MessageStack().size(), 1u);
    engine::Time::SetTimeScale(1.0);
    Step(3.2);  // the first line's life ran out, the second came up after its interval
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+5 Gems"}));
}

TEST_F(FeedTest, LinesWaitWhileTheStartIsHiddenAndTheWaitingListIsBounded) {
    feed->RegisterNewMessage(MessageType::Money, "1");
    Step(0.05);
    start->gameObject().SetActive(false);
    feed->MaxWaitingMessages = 8;
    for (int i = 0; i < 20; ++i) feed->RegisterNewMessage(MessageType::Collect, std::to_string(i));
    Step(4.0);
    EXPECT_TRUE(feed->ShowedMessage().empty());  // the shown line still expired
    ASSERT_EQ(feed->MessageStack().size(), 8u);  // the oldest waiting lines gave way
    EXPECT_EQ(feed->MessageStack().front().text, "+12");
    start->gameObject().SetActive(true);
    Step(0.05);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+12"}));
}

}  // namespace
