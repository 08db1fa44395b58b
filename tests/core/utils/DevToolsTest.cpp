// The frame counter and the damage dummy of the developer tools.
#include "core/DPSMeter.h"
#include "core/FPSCounter.h"
#include "core/TestUI.h"
#include "core/TestsHelper.h"
#include "hud/InGameLogManager.h"

#include <cmath>
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::World;

namespace {
// Exercises the developer tools on live objects: each test builds them in a freshly reset world,
// steps frames of fixed length by hand and reads back the text, log lines, damage totals or
// rotation they leave. Time passes only through those Frame calls, so every expected number
// follows from frame count times frame length. Where a component is configured between BeginBuild
// and EndBuild, its fields are set before the build closes.
class DevTools : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};
}  // namespace

TEST_F(DevTools, FrameCounterWritesTheTruncatedRateInItsFormat) {
    GameObject* g = GameObject::Create("Fps");
    auto* text = g->AddComponent<engine::Text>();
    auto* fps = g->AddComponent<FPSCounter>();
    // 60 frames of 1/45 s make about 1.33 s, enough for more than one half-second count to
    // complete.
    for (int i = 0; i < 60; ++i) World::Get().Frame(1.0 / 45.0);  // 45 frames a second of real time
    EXPECT_EQ(text->text, "44 FPS");  // frames counted in the last half second, truncated
    EXPECT_EQ(fps->CurrentFps(), 44);

    fps->display = "{0} fps {1}";  // a broken format falls back to the number
    engine::LogCapture log;
    // 30 more frames last about 0.67 s, so the rate is written at least once with the broken
    // format.
    for (int i = 0; i < 30; ++i) World::Get().Frame(1.0 / 45.0);
    EXPECT_TRUE(log.Contains("Bad frame-rate format"));
}

TEST_F(DevTools, DamageDummyLogsTheRateOfEachWindow) {
    World::Get().BeginBuild();
    auto* dummy = GameObject::Create("Dummy")->AddComponent<DPSMeter>();
    dummy->time = 1.f;
    World::Get().EndBuild();
    engine::LogCapture log;
    // Four hits of 25 give 100 damage, and over a window of 1 s that is also a rate of 100.
    for (int i = 0; i < 4; ++i) dummy->OnHit(Game::Character::DamageType::Bullet, nullptr, 25.f, {}, {}, 0.f);
    EXPECT_TRUE(dummy->Measuring());
    // 51 frames of 0.02 s reach 1.02 s, just past the window's end, where the total is logged and
    // starts again from 0.
    for (int i = 0; i < 51; ++i) World::Get().Frame(0.02);
    EXPECT_TRUE(log.Contains("Total damage: 100 DPS: 100"));
    EXPECT_FLOAT_EQ(dummy->TotalDamage(), 0.f);
}

TEST_F(DevTools, TestsHelperHitsItsTargetOrSaysWhyNot) {
    Game::Tools::TestsHelper* helper = GameObject::Create("Helper")->AddComponent<Game::Tools::TestsHelper>();
    try {
        helper->SetDamage();
        // Reached only if SetDamage returns normally, so a call without a target has to throw.
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Don't have hit entity for set damage");
    }
    World::Get().BeginBuild();
    auto* target = GameObject::Create("Target")->AddComponent<DPSMeter>();
    World::Get().EndBuild();
    helper->CurrentHitEntity = target;
    helper->dmg = 30.f;
    helper->SetDamage();
    EXPECT_FLOAT_EQ(target->TotalDamage(), 30.f);
    try {
        helper->ChangeOnRagdoll();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Can't change on ragdoll");
    }
}

TEST_F(DevTools, TestUiFeedsGemsOnceASecondAndSpinsItsBoxes) {
    World::Get().BeginBuild();
    auto* feed = GameObject::Create("Feed")->AddComponent<Game::GlobalComponent::InGameLogManager>();
    feed->MaxMessageCount = 100;
    GameObject* box = GameObject::Create("Box");
    auto* ui = GameObject::Create("TestUI")->AddComponent<TestUI>();
    ui->UIObject = box;
    World::Get().EndBuild();
    ui->Work();
    ui->Rotate();
    // Messages are due at about 0, 1 and 2 s, hence three. The box turns 15 degrees a frame: 105 *
    // 15 = 1575, which leaves 135 after whole turns.
    for (int i = 0; i < 105; ++i) World::Get().Frame(0.02);  // 2.1 s
    ASSERT_EQ(feed->MessageStack().size(), 3u);
    EXPECT_EQ(feed->MessageStack()[0].text,
              Game::GlobalComponent::InGameLogManager::Format(Game::GlobalComponent::MessageType::Gems, "geeeeems"));
    EXPECT_NEAR(box->transform().LocalEulerAngles().z, std::fmod(105 * 15.f, 360.f), 1e-2f);
}
