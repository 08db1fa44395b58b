// The wind of super flight (pitch and volume from speed and height, stopped on leaving flight)
// and the super landing's blast, on the city's hero with real physics.
#include "content/PlayerPlacement.h"
#include "content/hero/HeroPlacement.h"
#include "core/PoolManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "combat/Explosion.h"
#include "hud/SoundManager.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Game::Character;
using CharacterController::AnimationController;
using engine::Vec3;

namespace {

// Where each blast taken from the pool went off.
std::vector<Vec3>& BlastPoints() {
    static std::vector<Vec3> points;
    return points;
}

class BlastProbe : public engine::Behaviour {
public:
    void OnEnable() override {
        // Copies are enabled once when the pool is filled; only a taken one is a blast.
        if (PoolManager* pool = PoolManager::FindInstance(); pool && pool->IsInUse(&gameObject()))
            BlastPoints().push_back(transform().Position());
    }
};

class FlightSound : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        content::PlacePlayerManagers(engine::World::Get().ActiveScene(), true);
        if (!PoolManager::FindInstance()) engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        auto* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>(Vec3{200, 1, 200});
        hero = content::hero::BuildHero({0, 0.05f, 0}, 0)->GetComponent<Player>();
        c = hero->GetComponent<AnimationController>();
        BlastPoints().clear();
    }
    void TearDown() override {
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
    void Hold(float forward, bool fly = false) {
        Player::Inputs in;
        in.moveInput = {0.f, forward};
        in.fly = fly;
        hero->SetInputs(in);
    }
    void PressFly() {
        Hold(0.f, true);
        Frames(2);
        Hold(0.f);
        Frames(2);
    }
    Player* hero = nullptr;
    AnimationController* c = nullptr;
};

TEST(FlightSoundLevel, PitchAndVolumeFromSpeedAndHeight) {
    const struct {
        float speed, height, maxHigh, gameVolume, pitch, volume;
    } cases[] = {
        {0.f, 0.f, 100.f, 1.f, 0.f, 0.f},          // hovering at the ground: silent
        {1.f, 0.f, 100.f, 1.f, 1.f, 1.f},          // full speed low down: the clip as it is
        {1.f, 50.f, 100.f, 1.f, 1.1875f, 1.25f},   // half way up: h² = 0.25
        {0.5f, 100.f, 100.f, 0.5f, 1.25f, 0.75f},  // at the ceiling, game sound at half
        {1.f, 20.f, 100.f, 0.f, 1.03f, 0.f},       // game sound muted
        {0.4f, 30.f, 60.f, 1.f, 0.5875f, 0.65f},   // another ceiling: h is the share of it
        {1.f, 50.f, 0.f, 1.f, 1.f, 1.f},           // no ceiling: no height term, no division by it
    };
    for (const auto& k : cases) {
        const Player::FlightSoundLevel l = Player::FlightSoundFor(k.speed, k.height, k.maxHigh, k.gameVolume);
        EXPECT_NEAR(l.pitch, k.pitch, 1e-5f) << k.speed << " at " << k.height << " of " << k.maxHigh;
        EXPECT_NEAR(l.volume, k.volume, 1e-5f) << k.speed << " at " << k.height << " of " << k.maxHigh;
    }
}

TEST_F(FlightSound, TheWindFollowsTheFlightAndStopsWithPitchOneOnLeavingIt) {
    Game::Managers::SoundManager::instance()->SetSoundValue(0.5f);
    c->UseSuperFly = true;
    Frames(5);
    PressFly();
    ASSERT_TRUE(hero->IsFlying());
    c->Body()->SetPosition({0, 40, 0});
    hero->transform().SetPosition({0, 40, 0});
    Hold(1.f);
    Frames(90);
    engine::AudioSource* src = hero->AudioSource.Get();
    ASSERT_NE(src, nullptr);
    ASSERT_FALSE(hero->FlySounds.empty());
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(hero->FlyingSound());
    EXPECT_EQ(src->clip(), hero->FlySounds.front());
    const float speed = std::max(std::fabs(c->GetForwardAmount()), std::fabs(c->GetStrafeAmount()));
    ASSERT_GT(speed, 0.5f) << "flying forward";
    const auto want = Player::FlightSoundFor(speed, hero->transform().Position().y, c->MaxHigh, 0.5f);
    EXPECT_NEAR(src->pitch, want.pitch, 0.05f);
    EXPECT_NEAR(src->volume, want.volume, 0.05f);
    EXPECT_GT(src->pitch, speed) << "the height raises the pitch";
    EXPECT_GT(hero->FlightSoundSeconds(), 1.0);

    Frames(30);  // the toggle's 0.3 s
    PressFly();
    ASSERT_FALSE(hero->IsFlying());
    EXPECT_FALSE(hero->FlyingSound());
    EXPECT_FALSE(src->isPlaying() && src->clip() == hero->FlySounds.front()) << "the wind goes on after the flight";
    EXPECT_FLOAT_EQ(src->pitch, 1.f);
    EXPECT_FLOAT_EQ(src->volume, 0.5f) << "the game sound volume back";
}

TEST_F(FlightSound, ASuperLandingSetsOffOneBlastAtTheOffsetPointOnlyWithTheItem) {
    engine::Templates::Register("TestLandingBlast", [](engine::GameObject& root) {
        root.AddComponent<BlastProbe>();
        root.AddComponent<Game::Effects::Explosion>()->ExplosionRange = 3.f;
    });
    for (const bool item : {true, false}) {
        SCOPED_TRACE(item ? "with the item" : "without it");
        BlastPoints().clear();
        hero->LandingExplosionPrefab = engine::Templates::Get("TestLandingBlast");
        hero->LandingExplosionOffset = {0.5f, 0.03f, -0.25f};
        hero->UseSuperLandingExplosion = item;
        c->useSuperheroLandings = true;
        hero->UpdateOnFallImpact();
        Frames(130);  // super landings count once the level has run 2 s
        hero->PlaceAt({0, 12, 0}, engine::Quat(1, 0, 0, 0));
        const float health = hero->Health.Current;
        const int before = hero->SuperLandings();
        Frames(150);
        // About 15 m/s down: a super landing, where an ordinary one deals some 27 damage.
        EXPECT_EQ(hero->SuperLandings(), before + 1);
        EXPECT_FLOAT_EQ(hero->Health.Current, health) << "a super landing never hurts";
        if (!item) {
            EXPECT_TRUE(BlastPoints().empty());
            continue;
        }
        ASSERT_EQ(BlastPoints().size(), 1u);
        const Vec3 p = hero->transform().Position();
        EXPECT_NEAR(BlastPoints()[0].x, p.x + 0.5f, 0.3f);
        EXPECT_NEAR(BlastPoints()[0].y, 0.03f, 0.02f) << "on the ground under the feet";
        EXPECT_NEAR(BlastPoints()[0].z, p.z - 0.25f, 0.3f);
    }
    // The ordinary handler again: the same drop hurts and sets nothing off.
    c->useSuperheroLandings = false;
    hero->UseSuperLandingExplosion = true;
    hero->UpdateOnFallImpact();
    BlastPoints().clear();
    hero->PlaceAt({0, 12, 0}, engine::Quat(1, 0, 0, 0));
    const float health = hero->Health.Current;
    Frames(150);
    EXPECT_LT(hero->Health.Current, health - 15.f);
    EXPECT_TRUE(BlastPoints().empty());
}

}  // namespace
