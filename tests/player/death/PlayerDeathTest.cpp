// Death and respawn of the hero on real physics: where it stands up again and what it pays, the
// kind of death the mission hub hears, one sequence per death, the message timing, and a death
// while knocked down.
#include "combat/Faction.h"
#include "content/hero/HeroPlacement.h"
#include "content/hero/HeroRagdoll.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/anim/Animator.h"
#include "hud/InGameLogManager.h"
#include "hud/MenuPanelManager.h"
#include "missions/GameEventManager.h"
#include "missions/IEvent.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "player/PlayerDieManager.h"
#include "player/PlayerInfoManager.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Game::Character;
using Game::GlobalComponent::Qwest::GameEventManager;
using engine::Vec3;
using Kind = SuicideAchievmentDethType;

namespace {

// Hears the deaths the hub is told of.
struct DeathRecorder : Game::GlobalComponent::Qwest::IEvent {
    // Kept in order of arrival. Tests compare the whole list, so a death reported twice or out of
    // order fails as well.
    std::vector<Kind> deaths;
    void PlayerDeadEvent(Kind k) override { deaths.push_back(k); }
    void NpcKilledEvent(const Vec3&, Game::Factions::Faction, HitEntity*, HitEntity*) override {}
    void PickedQwestItemEvent(const Vec3&, Game::GlobalComponent::Qwest::QwestPickupType,
                              Game::GlobalComponent::Qwest::BaseTask*) override {}
    void PointReachedEvent(const Vec3&, Game::GlobalComponent::Qwest::BaseTask*) override {}
    void PointReachedByVehicleEvent(const Vec3&, Game::GlobalComponent::Qwest::BaseTask*,
                                    Game::Vehicle::DrivableVehicle*) override {}
    void GetIntoVehicleEvent(Game::Vehicle::DrivableVehicle*) override {}
    void GetOutVehicleEvent(Game::Vehicle::DrivableVehicle*) override {}
    void PickUpCollectionEvent(const std::string&) override {}
    void GetLevelEvent(int) override {}
    void GetShopEvent() override {}
    void VehicleDrawingEvent(Game::Vehicle::DrivableVehicle*) override {}
    void BuyItemEvent(Game::Items::GameItem*) override {}
};

// Builds a small world for each test: a ground, a hub that reports to the recorder, a feed, a die
// manager with its screen, message and respawn points, and the hero. A test calls Kill to deal the
// fatal hit and RunSequence to step frames until the hub hears of the death. Respawn and report
// are separate moments, and several tests act in the gap between them.
class PlayerDeath : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        content::hero::RegisterHeroRagdoll();
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>(Vec3{800, 1, 800});

        auto* hub = engine::GameObject::Create("Hub")->AddComponent<GameEventManager>();
        auto rec = std::make_unique<DeathRecorder>();
        // The raw pointer is taken before the hub becomes the owner. It stays good only as long as
        // the hub keeps this event.
        recorder = rec.get();
        hub->Event = std::move(rec);
        feed = engine::GameObject::Create("Feed")->AddComponent<Game::GlobalComponent::InGameLogManager>();

        auto* go = engine::GameObject::Create("PlayerDieManager");
        dm = go->AddComponent<PlayerDieManager>();
        dm->BlackScreenLevel = 1.f;
        screen = engine::GameObject::Create("Black")->AddComponent<engine::Image>();
        text = engine::GameObject::Create("Message")->AddComponent<engine::Text>();
        dm->Links.BlackScreen = screen;
        dm->Links.DeadMessageText = text;
        // Six letters; the timing test counts on that length.
        dm->DeadMessage = "Rested";
        // Hospital, police station and ports lie in different directions or at different distances
        // from the hero, so the final position tells which one was chosen.
        dm->HospitalRessurectPoint = Point("Hospital", {0, 0.05f, 50});
        dm->PoliceRessurectPoint = Point("Police", {50, 0.05f, 0});
        for (Vec3 p : {Vec3{300, 0.05f, 0}, Vec3{0, 0.05f, 120}, Vec3{-120, 0.05f, 0}})
            dm->Ports.emplace_back(Point("Port", p));

        // Built last, so the hub, the die manager and its points already exist when the hero's
        // first frames run.
        player = content::hero::BuildHero({0, 0.05f, 0}, 0)->GetComponent<Player>();
        Frames(5);
    }
    void TearDown() override {
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
    static engine::GameObject* Point(const char* name, Vec3 at) {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetPosition(at);
        return go;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
    // Measured on the engine's real-time clock, so the limit still works with the time scale at 0.
    // Running out of time is silent: callers have to check the result themselves. If done is
    // already true, no frame runs.
    void RunUntil(const std::function<bool()>& done, double maxSeconds = 30) {
        const double end = engine::Time::RealtimeSinceStartup() + maxSeconds;
        while (!done() && engine::Time::RealtimeSinceStartup() < end) Frames(1);
    }
    // The hit goes through OnHit instead of setting Dead, because the damage type and the owner
    // decide where the hero respawns, what it pays and which kind is reported.
    void Kill(DamageType type, HitEntity* owner = nullptr) {
        player->OnHit(type, owner, 1000.f, player->transform().Position(), Vec3{0, 0, 1}, 0.f);
    }
    // Until the whole sequence has run and the death was reported.
    void RunSequence() {
        // Only a report that arrives after this point ends the wait. One that came in earlier does
        // not count, and the call then runs to the 30 second limit.
        const size_t before = recorder->deaths.size();
        RunUntil([&] { return recorder->deaths.size() > before; });
    }

    DeathRecorder* recorder = nullptr;
    Game::GlobalComponent::InGameLogManager* feed = nullptr;
    PlayerDieManager* dm = nullptr;
    engine::Image* screen = nullptr;
    engine::Text* text = nullptr;
    Player* player = nullptr;
};

TEST_F(PlayerDeath, DrownedHeroStandsUpAtTheNearestPortAndPays) {
    PlayerInfoManager::SetMoney(2000);
    Kill(DamageType::Water);
    // The hit kills at once, before another frame runs.
    EXPECT_TRUE(player->Dead);
    RunSequence();
    EXPECT_FALSE(player->Dead);
    EXPECT_TRUE(player->gameObject().ActiveSelf());
    EXPECT_EQ(player->Health.Current, player->Health.Max);
    // Ports at 300, 120 and 120: the first of the two nearest.
    EXPECT_NEAR(player->transform().Position().z, 120.f, 0.5f);
    // This tells the two ports at distance 120 apart: the other one would give x -120 and z 0.
    EXPECT_NEAR(player->transform().Position().x, 0.f, 0.5f);
    EXPECT_EQ(PlayerInfoManager::Money(), 1500);
    // The new balance must be stored too, not just held in memory. The default of -1 cannot be
    // mistaken for a real balance.
    EXPECT_EQ(engine::Prefs::GetInt("Money", -1), 1500);
    ASSERT_FALSE(feed->MessageStack().empty());
    EXPECT_NE(feed->MessageStack().back().text.find("-500"), std::string::npos);
    EXPECT_EQ(recorder->deaths, (std::vector<Kind>{Kind::Drowing}));
    EXPECT_EQ(dm->Deaths(), 1);
    EXPECT_EQ(dm->Respawns(), 1);
    // The black screen is fully clear again by the time the death is reported.
    EXPECT_FLOAT_EQ(screen->color.w, 0.f);
}

TEST_F(PlayerDeath, ShotByThePolicePaysOnlyWhatItCanAndWithoutPortsTheDrownedGoToHospital) {
    // A bare HitEntity is enough, since its faction is all that marks the killer as police.
    auto* cop = engine::GameObject::Create("Cop")->AddComponent<HitEntity>();
    cop->Faction = Game::Factions::Faction::Police;
    PlayerInfoManager::SetMoney(700);
    Kill(DamageType::Bullet, cop);
    RunSequence();
    EXPECT_NEAR(player->transform().Position().x, 50.f, 0.5f);  // the police station
    EXPECT_EQ(PlayerInfoManager::Money(), 700);                   // 700 < 1000: free
    EXPECT_EQ(recorder->deaths.back(), Kind::Shooting);

    // Now the 1000 can be paid, which leaves 500.
    PlayerInfoManager::SetMoney(1500);
    Kill(DamageType::Bullet, cop);
    RunSequence();
    EXPECT_EQ(PlayerInfoManager::Money(), 500);
    EXPECT_EQ(engine::Prefs::GetInt("Money", -1), 500);

    // With no port to choose from, a drowning falls back to the hospital.
    dm->Ports.clear();
    Kill(DamageType::Water);
    RunSequence();
    EXPECT_NEAR(player->transform().Position().z, 50.f, 0.5f);  // the hospital
}

TEST_F(PlayerDeath, DeathKinds) {
    struct Case {
        // Being in a car outweighs the damage type: the same Bullet gives CarAccident with it and
        // Shooting without.
        bool inCar;
        DamageType last;
        Kind expected;
    };
    for (const Case& c : {Case{true, DamageType::Bullet, Kind::CarAccident}, Case{false, DamageType::Water, Kind::Drowing},
                          Case{false, DamageType::Explosion, Kind::Explosion},
                          Case{false, DamageType::Collision, Kind::Falling},
                          Case{false, DamageType::Bullet, Kind::Shooting}, Case{false, DamageType::Instant, Kind::None},
                          Case{false, DamageType::MeleeHit, Kind::None}})
        EXPECT_EQ(PlayerDieManager::DeathKind(c.inCar, c.last), c.expected) << int(c.last);
}

TEST_F(PlayerDeath, OneSequencePerDeathAndTheMessageRunsOnRealTime) {
    Kill(DamageType::Collision);
    dm->OnPlayerDie();  // a second call while it runs
    EXPECT_EQ(dm->Deaths(), 1);
    // Typed at 0.2 s a character, erased at 0.1 s, even with the game clock stopped.
    RunUntil([&] { return !text->text.empty(); });
    // The clock stops once the first letter shows, so five of the six remain: 5 x 0.2 s is the 1.0
    // s expected.
    engine::Time::SetTimeScale(0.0);
    const double typingFrom = engine::Time::RealtimeSinceStartup();
    RunUntil([&] { return text->text == "Rested"; });
    // Five more letters; each wait ends on the first frame past it.
    EXPECT_NEAR(engine::Time::RealtimeSinceStartup() - typingFrom, 1.0, 0.1);
    // Timing starts when the first letter is gone, leaving five to erase at 0.1 s each, or 0.5 s.
    RunUntil([&] { return text->text.size() < 6; });
    const double erasingFrom = engine::Time::RealtimeSinceStartup();
    RunUntil([&] { return text->text.empty(); });
    EXPECT_NEAR(engine::Time::RealtimeSinceStartup() - erasingFrom, 0.5, 0.1);
    // Only typing and erasing are checked with the clock stopped; the rest of the sequence runs at
    // normal speed.
    engine::Time::SetTimeScale(1.0);
    RunSequence();
    // A single entry, although OnPlayerDie was called a second time.
    EXPECT_EQ(recorder->deaths, (std::vector<Kind>{Kind::Falling}));
    EXPECT_EQ(dm->Respawns(), 1);
}

TEST_F(PlayerDeath, DeathWhileKnockedDownEndsTheGetUpAsADeath) {
    player->ReplaceOnRagdoll(true, false);
    if (!player->CurrentRagdoll()) GTEST_SKIP() << "this body has no ragdoll template to fall as";
    Kill(DamageType::Explosion);
    // Past the get-up delay the body still lies: the knock-down ended as the death.
    RunUntil([&] { return dm->Respawns() > 0; }, player->WakeUpDelay + 1.0);
    // The wait above ends one second after the get-up delay, so a later respawn fails here.
    EXPECT_EQ(dm->Respawns(), 1);
    RunSequence();
    EXPECT_EQ(recorder->deaths, (std::vector<Kind>{Kind::Explosion}));
    EXPECT_EQ(player->CurrentRagdoll(), nullptr);
    EXPECT_FALSE(player->Dead);
}

TEST_F(PlayerDeath, ASecondDeathWhileTheScreenClearsStillGivesTheGamePanelBack) {
    auto* panels = engine::GameObject::Create("Panels")->AddComponent<MenuPanelManager>();
    auto* game = engine::GameObject::Create("GamePanel")->AddComponent<engine::Animator>();
    auto* dead = engine::GameObject::Create("DeadPanel")->AddComponent<engine::Animator>();
    // Opened before the death, so this is the panel that has to come back at the end.
    panels->OpenPanel(game);
    dm->Links.MenuManager = panels;
    dm->Links.DeadPanel = dead;

    Kill(DamageType::Collision);
    // The sequence flag drops before the report arrives, and the second hit has to land in that
    // gap.
    RunUntil([&] { return !dm->SequenceRunning(); });  // the message is done, the screen clears
    EXPECT_EQ(panels->GetCurrentPanel(), dead);
    Kill(DamageType::Bullet);  // dies again before the fade-out ended
    RunSequence();
    // Two deaths mean two reports, so there is one wait for each.
    RunSequence();
    // The dead panel was showing when the second death came. Had it been remembered as the panel
    // to return to, the game panel would never come back.
    EXPECT_EQ(panels->GetCurrentPanel(), game);
    EXPECT_EQ(recorder->deaths, (std::vector<Kind>{Kind::Falling, Kind::Shooting}));
    EXPECT_FLOAT_EQ(screen->color.w, 0.f);
    EXPECT_FALSE(player->Dead);
}

TEST_F(PlayerDeath, ADeathAfterTheRespawnWhileTheMessageRunsIsHandledAsTheNextOne) {
    Kill(DamageType::Collision);
    RunUntil([&] { return dm->Respawns() == 1 && !text->text.empty(); });
    // The wait can also end by running out of time, so the state the test needs is checked before
    // the second hit.
    ASSERT_EQ(dm->Respawns(), 1);
    ASSERT_FALSE(player->Dead);
    // Up again and killed before the message is done.
    Kill(DamageType::Bullet);
    // The second death is counted within the hit itself, while the first message is still on
    // screen.
    EXPECT_EQ(dm->Deaths(), 2);
    RunUntil([&] { return dm->Respawns() == 2; });
    EXPECT_EQ(dm->Respawns(), 2);
    EXPECT_FALSE(player->Dead);
    RunSequence();
    // The first death is still reported, and before the second, even though it was overtaken
    // during its message.
    EXPECT_EQ(recorder->deaths, (std::vector<Kind>{Kind::Falling, Kind::Shooting}));
    EXPECT_FALSE(dm->SequenceRunning());
}

}  // namespace
