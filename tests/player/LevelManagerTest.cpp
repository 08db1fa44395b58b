// Levels: the experience curve, level-ups with carry, the VIP bonus applied once, the level cap,
// and the stored level text.
#include "ProgressFixture.h"

#include "player/LevelManager.h"
#include "missions/GameEventManager.h"

#include "combat/EntityManager.h"
#include "combat/FactionsManager.h"
#include "player/Human.h"

#include "engine/core/Log.h"
#include "missions/GameManager.h"

#include <vector>

using namespace Game::Character;
using namespace Game::Character::Stats;
using player_test::ProgressFixture;
using T = PlayerInfoType;

namespace {

using Game::GlobalComponent::Qwest::GameEventManager;

struct LevelEvents : GameEventManager::GameEvent {
    std::vector<int>* reported = nullptr;
    void GetLevelEvent(int level) override { reported->push_back(level); }
};

class LevelTest : public ProgressFixture {
protected:
    // sceneExtras has to be set before Load, so that the scene comes up with a LevelManager and
    // Instance() below has one to give. VIP level 0 keeps the bonus out unless a test asks for it.
    void SetUp() override {
        ProgressFixture::SetUp();
        sceneExtras = [](engine::Scene&) {
            engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        };
        Load("Game");
        // The level-ups reach the mission hub of the scene.
        auto events = std::make_unique<LevelEvents>();
        events->reported = &reported;
        GameEventManager* hub = GameEventManager::Instance();
        // The scene may already bring a hub. Its Event is replaced either way, and the recorder
        // writes into a vector the fixture owns.
        if (!hub) hub = engine::GameObject::Create("Hub")->AddComponent<GameEventManager>();
        hub->Event = std::move(events);
        levels = LevelManager::Instance();
        levels->OnLevelUpAction.Add([this] { ++levelUps; });
        PlayerInfoManager::SetVipLevel(0);
    }
    LevelManager* levels = nullptr;
    std::vector<int> reported;
    int levelUps = 0;
};

// Each level multiplies the need by 1.1 and drops the fraction before the next step. From 1464 at
// level 4 it goes 1610, 1771, 1948, 2142, 2356 and 2591 at level 10; a single power, 1000 ×
// 1.1^10, would give 2593.
TEST_F(LevelTest, ExperienceCurveInSinglePrecision) {
    const std::pair<int, int> table[] = {{0, 1000},   {1, 1100},   {2, 1210},   {3, 1331},
                                         {4, 1464},   {5, 1610},   {10, 2591},  {20, 6715},
                                         {30, 17409}, {40, 45145}, {50, 117087}};
    for (auto [lvl, need] : table) EXPECT_EQ(levels->CalculateExpForLvl(lvl, 1000), need) << "level " << lvl;
    EXPECT_EQ(levels->ExpForNextLevel, 1100);  // a fresh profile at level 1
}

TEST_F(LevelTest, GainAcrossTwoLevelsCarriesTheRest) {
    // 2500 - 1100 = 1400 at level 2; 1400 - 1210 = 190 at level 3.
    levels->AddExperience(2500, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 3);
    EXPECT_EQ(PlayerInfoManager::Experience(), 190);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 2);
    EXPECT_EQ(levels->ExpForNextLevel, 1331);
    EXPECT_EQ(reported, (std::vector<int>{2, 3}));
    EXPECT_EQ(levelUps, 2);
    EXPECT_EQ(Stored("LvLPlayerInfo"), "{\"$content\":3,\"$type\":\"System.Int32\"}");
    EXPECT_EQ(Stored("UpgradePointsPlayerInfo"), Int32Text(2));
    // The experience reset at a level-up is written with it, so the store never holds the new
    // level with the old experience.
    EXPECT_EQ(Stored("ExperiencePlayerInfo"), Int32Text(0));
    Restart();
    EXPECT_EQ(PlayerInfoManager::Level(), 3);
    // Asked for anew, since levels was taken before the restart. 1331 belongs to level 3; a need
    // left at the starting level would be 1100.
    EXPECT_EQ(LevelManager::Instance()->ExpForNextLevel, 1331);
}

// VIP level 1 turns 2500 into 3000, a fifth more. The rest of 1900 after the first level-up passes
// on without a second bonus and ends at 690, below the 1331 for the next level.
TEST_F(LevelTest, VipBonusAppliesOnceToTheWholeGain) {
    PlayerInfoManager::SetVipLevel(1);
    levels->AddExperience(2500, true);  // 3000: 3000 - 1100 - 1210 = 690
    EXPECT_EQ(PlayerInfoManager::Level(), 3);
    EXPECT_EQ(PlayerInfoManager::Experience(), 690);
}

TEST_F(LevelTest, BelowTheNeedNothingHappens) {
    // One short of the need of 1100. The point added below then meets it exactly, which is enough
    // for the level-up and leaves a rest of 0.
    levels->AddExperience(1099, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 1);
    EXPECT_EQ(PlayerInfoManager::Experience(), 1099);
    EXPECT_TRUE(reported.empty());
    levels->AddExperience(1, false);  // exactly the need
    EXPECT_EQ(PlayerInfoManager::Level(), 2);
    EXPECT_EQ(PlayerInfoManager::Experience(), 0);
}

TEST_F(LevelTest, AtTheCapPointsAndEventsGoOn) {
    PlayerInfoManager::SetLevel(50);
    // The need is set by hand to match the level set directly above: 117087 at level 50. The gain
    // covers it twice with 5 over, so two level-ups run; the level stays, while points and events
    // count both.
    levels->ExpForNextLevel = levels->CalculateExpForLvl(50, levels->ExpForFirstLevel);
    levels->AddExperience(117087 * 2 + 5, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 50);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 2);
    EXPECT_EQ(reported, (std::vector<int>{50, 50}));
    EXPECT_EQ(PlayerInfoManager::Experience(), 5);
}

TEST_F(LevelTest, LevelUpLogLineOnlyWithTheDebugFlag) {
    engine::LogCapture log;
    levels->AddExperience(1100, false);
    EXPECT_FALSE(log.Contains("new lvl: 2"));
    Game::Managers::GameManager::ShowDebugs = true;
    levels->AddExperience(1210, false);
    // The flag is static, so it goes back before the check and later tests run without the debug
    // lines.
    Game::Managers::GameManager::ShowDebugs = false;
    EXPECT_TRUE(log.Contains("new lvl: 3"));
}

}  // namespace

namespace {

using Game::Character::HitEntity;
using Game::Character::Extras::EntityManager;
using Game::Factions::Faction;

TEST_F(LevelTest, KillsByThePlayerPayTheirExperienceUnlessFriendly) {
    engine::GameObject::Create("FactionsManager")->AddComponent<Game::Factions::FactionsManager>();
    auto make = [](const char* name, Faction faction) {
        auto* e = engine::GameObject::Create(name)->AddComponent<HitEntity>();
        e->Faction = faction;
        e->Initialization(true);
        return e;
    };
    // The player is a humanoid body.
    HitEntity* player = engine::GameObject::Create("Player")->AddComponent<Game::Character::Human>();
    player->Faction = Faction::Player;
    player->Initialization(true);
    EntityManager::Instance()->RegisterPlayer(player);
    HitEntity* stranger = make("Stranger", Faction::Gang);
    int kills = 0;
    auto handle = EntityManager::Instance()->PlayerKillEvent.Add([&](HitEntity*) { ++kills; });

    const struct {
        const char* name;
        Faction victimFaction;
        HitEntity* killer;
        int experience;
        int playerKills;
    } cases[] = {
        {"gangster killed by the player: truncated kill experience", Faction::Gang, player, 150, 1},
        {"friendly faction: nothing paid, still a player kill", Faction::Player, player, 0, 1},
        {"killed by someone else", Faction::Gang, stranger, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kills = 0;
        // Experience adds up over the cases, so each is measured against its own start. The 150
        // stays far below the 1100 for a level-up, which would take the need off and upset the
        // difference.
        const int before = PlayerInfoManager::Experience();
        HitEntity* victim = make("Victim", c.victimFaction);
        // The fraction is dropped: 150 is paid, where rounding would give 151.
        victim->ExperienceForAKill = 150.9f;
        victim->OnHit(Game::Character::DamageType::Bullet, c.killer, 500, {}, {}, 0);
        ASSERT_TRUE(victim->Dead);
        EXPECT_EQ(PlayerInfoManager::Experience() - before, c.experience);
        EXPECT_EQ(kills, c.playerKills);
        EXPECT_TRUE(EntityManager::Instance()->EntityWasKilled(victim));
    }
    // The listener holds kills by reference, so it must go before that local does.
    EntityManager::Instance()->PlayerKillEvent.Remove(handle);
}

}  // namespace
