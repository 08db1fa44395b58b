// The hub's achievements: loaded under the hub, hearing the events of a death, completing once,
// stored in their record and no longer active after a reload.
#include "missions/Achievement.h"

#include "core/BaseProfile.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "missions/GameEventManager.h"
#include "player/HitEntity.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::World;
using Game::GlobalComponent::Qwest::GameEventManager;

namespace {

// Drives achievements through a real hub: each test loads a scene whose hub object has the
// achievements as children, kills victims, and checks what was heard, what is still active and
// what the profile stored. A kill goes from HitEntity::Die through the hub to
// KillCounter::NpcKilledEvent, which appends its name to this list and may complete the
// achievement. The list is shared by every counter of every load; SetUp empties it, a later Load
// does not.
std::vector<std::string> g_heard;

// Counts kills and completes at its target.
struct KillCounter : Achievement {
    int target = 2;
    void Init() override {
        Achievement::Init();
        // Copied during Init because the scene builder sets target only after AddComponent has
        // returned.
        achiveParams.achiveTarget = target;
    }
    void NpcKilledEvent(const engine::Vec3&, Game::Factions::Faction, Game::Character::HitEntity*,
                        Game::Character::HitEntity*) override {
        // Logged before the completion check, so the kill that completes an achievement is in the
        // list too.
        g_heard.push_back(achievementName);
        // Counts first, then compares: a target of 1 completes on the first kill, a target of 2 on
        // the second.
        if (++achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
    }
};

class AchievementTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        g_heard.clear();
        engine::SceneManager::Register("Achievements", [](engine::Scene&) {
            GameObject* hubObject = GameObject::Create("GameEventManager");
            for (auto [name, target] : {std::pair{"Killer", 1}, std::pair{"Butcher", 2}}) {
                auto* a = GameObject::Create(name, &hubObject->transform())->AddComponent<KillCounter>();
                a->achievementName = name;
                a->target = target;
            }
            // The hub component comes last, so its children already have their names and targets
            // when it is created.
            hubObject->AddComponent<GameEventManager>();
        });
        Load();
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }
    void Load() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Achievements"));
        World::Get().Frame(0.02);
        // Fetched again after each load, since the former pointer belongs to the previous scene's
        // hub.
        hub = GameEventManager::Instance();
    }
    // The victim dies with no killer named, which is enough here because KillCounter ignores both
    // entity arguments.
    void Kill() {
        auto* victim = GameObject::Create("Victim")->AddComponent<Game::Character::HitEntity>();
        victim->Initialization(true);
        victim->Die();
    }
    std::vector<std::string> Active() const {
        std::vector<std::string> out;
        for (const auto& w : hub->ActiveAchievements()) out.push_back(w->achievementName);
        return out;
    }
    static std::string Stored(const std::string& key) {
        return engine::Prefs::GetString(std::string(core::BaseProfile::kPrefix) + key, "<none>");
    }
    GameEventManager* hub = nullptr;
};

TEST_F(AchievementTest, AKillReachesEveryActiveAchievementAndCompletionIsStoredOnce) {
    EXPECT_EQ(Active(), (std::vector<std::string>{"Killer", "Butcher"}));
    EXPECT_EQ(
        Stored("Killer"),
        R"({"isDone":false,"achiveCounter":0,"achiveTarget":1,"$type":"Achievement+SaveLoadAchievmentStruct"})");

    Kill();  // "Killer" completes during the pass; "Butcher" still hears this kill
    EXPECT_EQ(g_heard, (std::vector<std::string>{"Killer", "Butcher"}));
    EXPECT_EQ(Active(), (std::vector<std::string>{"Butcher"}));
    EXPECT_EQ(
        Stored("Killer"),
        R"({"isDone":true,"achiveCounter":1,"achiveTarget":1,"$type":"Achievement+SaveLoadAchievmentStruct"})");

    Kill();
    // Only "Butcher" is added: "Killer" left the active list at the first kill, and this second
    // one brings "Butcher" to 2 of 2.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"Killer", "Butcher", "Butcher"}));
    EXPECT_TRUE(Active().empty());
}

TEST_F(AchievementTest, ProgressIsStoredOnPauseAndComesBackWithTheNextLoad) {
    // Takes the place of the scene from SetUp under the same name. With a target of 3, one kill
    // leaves "Butcher" unfinished at 1 while "Killer" completes.
    engine::SceneManager::Register("Achievements", [](engine::Scene&) {
        GameObject* hubObject = GameObject::Create("GameEventManager");
        for (auto [name, target] : {std::pair{"Killer", 1}, std::pair{"Butcher", 3}}) {
            auto* a = GameObject::Create(name, &hubObject->transform())->AddComponent<KillCounter>();
            a->achievementName = name;
            a->target = target;
        }
        hubObject->AddComponent<GameEventManager>();
    });
    Load();
    Kill();
    // Comes before the reload, because the new scene has new components and can get the count of 1
    // only from the stored record.
    hub->OnApplicationPause(true);
    Load();
    EXPECT_EQ(Active(), (std::vector<std::string>{"Butcher"}));  // the completed one stays done
    EXPECT_EQ(hub->ActiveAchievements()[0]->achiveParams.achiveCounter, 1);

    core::BaseProfile::StoreValue(std::string("garbage"), "Butcher");  // an unreadable record
    Load();
    // The unreadable record counts as no progress, and a fresh one with counter 0 and target 3 is
    // written over it.
    EXPECT_EQ(hub->ActiveAchievements()[0]->achiveParams.achiveCounter, 0);
    EXPECT_EQ(
        Stored("Butcher"),
        R"({"isDone":false,"achiveCounter":0,"achiveTarget":3,"$type":"Achievement+SaveLoadAchievmentStruct"})");
}

}  // namespace
