// The counting achievements: when each completes (at its target, or with the event after it), that
// only the player's kills count, and the HUD popup naming the completed one.
#include "missions/CountingAchievements.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "hud/UIGame.h"
#include "missions/GameEventManager.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <functional>

using engine::GameObject;
using engine::World;

namespace {

// Feeds events straight to achievement components and counts how many each kind needs before it is
// done. EventsToComplete initialises the achievement, raises one event per step and reads isDone
// after each, so its result tells a kind that completes on its target event from one that needs
// one more. The HUD test instead drives a single achievement to completion and reads the popup
// objects that this changes.
class CountingAchievementsTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }
    // Events one by one until done; the number it took, 0 when never.
    static int EventsToComplete(Achievement& a, const std::function<void(int)>& event, int limit) {
        // Runs before every count, so an achievement can be measured twice: the second run on the
        // kills expects 0, which holds only if isDone is false again after the first run completed
        // it.
        a.Init();
        for (int i = 1; i <= limit; ++i) {
            event(i);
            if (a.achiveParams.isDone) return i;
        }
        return 0;
    }
};

TEST_F(CountingAchievementsTest, EachKindCompletesAtItsTargetOrWithTheEventAfterIt) {
    GameObject* hub = GameObject::Create("Hub");
    // The two kill runs differ only in the last event argument, the killer: first this Player,
    // then a plain HitEntity.
    auto* killer = GameObject::Create("PlayerBody")->AddComponent<Game::Character::Player>();
    auto* bystander = GameObject::Create("Other")->AddComponent<Game::Character::HitEntity>();
    auto* kills = GameObject::Create("Kills", &hub->transform())->AddComponent<KillAchievement>();
    auto* deaths = GameObject::Create("Deaths", &hub->transform())->AddComponent<DieAchievment>();
    auto* levels = GameObject::Create("Levels", &hub->transform())->AddComponent<GetLevellAchievement>();
    auto* shop = GameObject::Create("Shop", &hub->transform())->AddComponent<GetStoreAchievement>();
    const engine::Vec3 at(0.f);
    const auto faction = Game::Factions::Faction::NoneFaction;

    EXPECT_EQ(EventsToComplete(*kills, [&](int) { kills->NpcKilledEvent(at, faction, bystander, killer); }, 200), 100);
    EXPECT_EQ(EventsToComplete(*kills, [&](int) { kills->NpcKilledEvent(at, faction, bystander, bystander); }, 200), 0)
        << "only the player's kills count";
    EXPECT_EQ(EventsToComplete(*deaths, [&](int) { deaths->PlayerDeadEvent(SuicideAchievmentDethType::Falling); }, 50),
              11);
    // The event carries i + 1, so event 1 reports level 2, event 19 level 20 and event 20 level
    // 21. Completion comes with that last one, while the counter stays at 20.
    EXPECT_EQ(EventsToComplete(*levels, [&](int i) { levels->GetLevelEvent(i + 1); }, 50), 20)
        << "the level-up to 21 after reaching 20";
    EXPECT_EQ(levels->achiveParams.achiveCounter, 20);
    EXPECT_EQ(EventsToComplete(*shop, [&](int) { shop->GetShopEvent(); }, 50), 10);
}

TEST_F(CountingAchievementsTest, ACompletedAchievementShowsItsNameInTheHudPopup) {
    auto* hud = GameObject::Create("UI")->AddComponent<Game::UI::UIGame>();
    GameObject* popup = GameObject::Create("Popup");
    GameObject* picture = GameObject::Create("Picture", &popup->transform());
    auto* name = GameObject::Create("AchevmentNameText", &popup->transform())->AddComponent<engine::Text>();
    // Hidden beforehand, so that finding it active later proves the completion showed it.
    popup->SetActive(false);
    hud->achievmentUI = popup;
    auto* shop = GameObject::Create("Shop")->AddComponent<GetStoreAchievement>();
    shop->achievementName = "Big spender";
    shop->Init();
    // The shop kind completes on its target event, so exactly kTarget events are enough.
    for (int i = 0; i < GetStoreAchievement::kTarget; ++i) shop->GetShopEvent();
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_EQ(name->text, "Big spender");
    // The test never hides the picture itself, so showing the popup has switched it off.
    EXPECT_FALSE(picture->ActiveSelf());  // no picture to show
}

}  // namespace
