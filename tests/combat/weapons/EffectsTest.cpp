// Timed effects, buffs with stacks and the red screen splash.
#include "combat/BaseFX.h"
#include "combat/BloodScreenSplash.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace {

using Game::Effects::BaseBuff;
using Game::Effects::BaseFX;

// Checks how long timed effects last, how a buff counts its stacks and how the red splash fades.
// Every check reads the state at a chosen game time: RunTo steps the world to an absolute mark,
// not by an amount, so marks have to rise within a test.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
    // Runs until `seconds` of game time have passed since the start.
    static void RunTo(double seconds) {
        while (engine::Time::Now() < seconds - 1e-6) engine::World::Get().Frame(0.02);
    }
};

TEST_F(EffectsTest, AStackableEffectStartedAgainLastsFromItsEndAPlainOneRestarts) {
    for (const bool stackable : {true, false}) {
        // The reset takes game time back to its start, so the marks below hold in both rounds.
        engine::World::Reset();
        auto* fx = engine::GameObject::Create("Fx")->AddComponent<BaseFX>();
        fx->EffectDuration = 5.f;
        fx->StackableDuration = stackable;
        fx->StartEffect();
        RunTo(3.0);
        // Started again at 3 s, the stackable effect ends at 5 + 5 = 10 s and the plain one at 3 +
        // 5 = 8 s; the marks lie 0.1 s to either side.
        fx->StartEffect();
        RunTo(7.9);
        EXPECT_TRUE(fx->IsActive()) << stackable;
        RunTo(8.1);
        EXPECT_EQ(fx->IsActive(), stackable) << stackable;
        RunTo(10.1);
        EXPECT_FALSE(fx->IsActive()) << stackable;
    }
}

TEST_F(EffectsTest, ABuffHoldsAtMostItsStacksAndStoppingClearsThem) {
    struct CountingBuff : BaseBuff {
        int added = 0, cleared = 0;
        void AddStackEffect() override { ++added; }
        void ClearStacksEffects() override { ++cleared; }
    };
    auto* buff = engine::GameObject::Create("Buff")->AddComponent<CountingBuff>();
    buff->MaxStacks = 3;
    auto* vfx = engine::GameObject::Create("Vfx")->AddComponent<BaseFX>();
    buff->VFX = vfx;
    // Two starts more than there are stacks: these must neither raise the count nor call
    // AddStackEffect.
    for (int i = 0; i < 5; ++i) buff->StartEffect();
    EXPECT_EQ(buff->currStacks, 3);
    EXPECT_EQ(buff->added, 3);
    EXPECT_TRUE(vfx->IsActive());
    buff->StopEffect();
    EXPECT_EQ(buff->currStacks, 0);
    // One call clears all three stacks together.
    EXPECT_EQ(buff->cleared, 1);
    EXPECT_FALSE(vfx->IsActive());
}

TEST_F(EffectsTest, TheScreenSplashRestartsFromFullAtEveryHit) {
    auto* go = engine::GameObject::Create("Splash");
    auto* image = go->AddComponent<engine::Image>();
    auto* splash = go->AddComponent<Game::Character::Extras::BloodScreenSplash>();
    splash->Hit();
    RunTo(0.5);
    // From about 0.5 at the hit, half a second takes the opacity down to half of that.
    EXPECT_NEAR(image->color.w, 0.25f, 0.03f);
    splash->Hit();
    engine::World::Get().Frame(0.02);
    // Back to 0.5, not 0.25 + 0.5: hits don't add up.
    EXPECT_NEAR(image->color.w, 0.5f, 0.02f);
    RunTo(2.0);
    EXPECT_FLOAT_EQ(image->color.w, 0.f);
}

}  // namespace
