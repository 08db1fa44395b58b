// Switching config modes and the eased blend between them.
#include "ConfigFixture.h"

#include "camera/configs/CollisionConfig.h"
#include "camera/configs/DeadConfig.h"
#include "camera/configs/FlyConfig.h"
#include "camera/configs/RPGConfig.h"
#include "camera/configs/ThirdPersonConfig.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace camera_test {
namespace {

using namespace Game::Character::Configs;

// Checks how a config table moves from one mode's values to another's: a mode switch starts a
// blend, and each frame's blend step brings the current values closer to the new mode's targets.
// The fixture here gives the tests a third-person table plus a driver object that runs one blend
// step per frame, so Frame(dt) is what moves time on. Reads without a mode name give the current,
// possibly half blended value, while reads with a mode name give that mode's stored target. The
// last tests use the plain fixture to show which tables blend without a driver.
class ConfigBlend : public ConfigFixture {
protected:
    void SetUp() override {
        // Must run first: the base stores the data path that TearDown restores, and after
        // UseTempDataPath it would store the temporary folder instead.
        ConfigFixture::SetUp();
        UseTempDataPath();  // code defaults only
        table = Make<ThirdPersonConfig>();
        // Without the driver, Frame would leave this table's blend where it is.
        Drive(table);
        table->TransitCallback = [this](const std::string&, float t) { seen.push_back(t); };
    }
    ThirdPersonConfig* table = nullptr;
    // Factors passed to TransitCallback, in call order; a blend that ends within its first step
    // adds none.
    std::vector<float> seen;
};

TEST_F(ConfigBlend, HalfWayThroughTheBlendTimeTheValueIsAtTheEasedFactor) {
    ASSERT_TRUE(table->SetCameraMode("Aim"));
    Frame(0.125);
    // 60 toward 40 at s(0.5) = 0.5 + 0.25 - 0.125 = 0.625; the bounds stay, FollowCoef eases too.
    EXPECT_NEAR(table->GetFloat("FOV"), 60 - 20 * 0.625f, 1e-4);
    // FollowCoef goes from 1 to 0, so at the eased factor 0.625 it reads 0.375.
    EXPECT_NEAR(table->GetFloat("FollowCoef"), 1 - 0.625f, 1e-5);
    Frame(0.125);
    EXPECT_FLOAT_EQ(table->GetFloat("FOV"), 40);
    // One more frame after the end must neither overshoot the target nor call back again.
    Frame(0.125);
    EXPECT_FLOAT_EQ(table->GetFloat("FOV"), 40);
    EXPECT_FLOAT_EQ(table->GetFloat("FollowCoef"), 0);
    // Two steps ran during the blend but one factor arrived: the step that completes it makes no
    // callback. The factor is the linear 0.125 / 0.25 = 0.5, not the eased 0.625.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 0.5f);
}

TEST_F(ConfigBlend, SwitchingBackHalfWayStartsFromTheHalfWayValues) {
    table->SetCameraMode("Aim");
    Frame(0.125);
    const float halfWay = table->GetFloat("FOV");
    ASSERT_TRUE(table->SetCameraMode("Default"));
    // No step has run since the switch, so the value must not jump. It is 60 - 12.5 = 47.5 here,
    // and half a blend later 47.5 + 12.5 * 0.625 = 55.3125.
    EXPECT_FLOAT_EQ(table->GetFloat("FOV"), halfWay);
    Frame(0.125);
    EXPECT_NEAR(table->GetFloat("FOV"), halfWay + (60 - halfWay) * 0.625f, 1e-4);
}

TEST_F(ConfigBlend, UnknownOrCurrentModeChangesNothing) {
    int starts = 0;
    table->TransitionStartCallback = [&](const std::string&, const std::string&) { ++starts; };
    ASSERT_TRUE(table->SetCameraMode("Aim"));
    Frame(0.125);
    // Naming the current mode is refused even in mid-blend, and mode names are matched whole and
    // case-sensitively.
    EXPECT_FALSE(table->SetCameraMode("Aim"));
    EXPECT_FALSE(table->SetCameraMode("Defaul"));
    EXPECT_FALSE(table->SetCameraMode("aim"));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(table->GetCurrentMode(), "Aim");
    Frame(0.125);  // the blend was not restarted: it ends now
    EXPECT_FLOAT_EQ(table->GetFloat("FOV"), 40);
}

TEST_F(ConfigBlend, ZeroBlendTimeSwitchesAtOnceEvenWhilePaused) {
    table->Transitions["Aim"] = 0;
    table->SetCameraMode("Aim");
    // A frame of zero seconds still runs the blend step, and with a blend time of 0 that one step
    // completes the switch.
    Frame(0);
    EXPECT_FLOAT_EQ(table->GetFloat("FOV"), 40);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ConfigBlend, TargetsAreReadAtOnceWhileBlendedValuesFollow) {
    table->SetBool("Aim", "Orthographic", true);
    table->SetFloat("Aim", "FOV", 30);
    table->SetCameraMode("Aim");
    // Bools switch with the mode, before any step. The float keeps its old 60 until the driver
    // runs.
    EXPECT_TRUE(table->GetBool("Orthographic"));
    EXPECT_FLOAT_EQ(table->GetFloatMin("FOV"), 20);
    EXPECT_FLOAT_EQ(table->GetFloat("FOV"), 60);
    // 0.3 s is longer than the 0.25 s blend, so a single step must land exactly on 30.
    Frame(0.3);
    EXPECT_FLOAT_EQ(table->GetFloat("FOV"), 30);
    // A changed target of the current mode shows in the next step after the blend ended.
    table->SetFloat("Aim", "FOV", 25);
    Frame(0.02);
    EXPECT_FLOAT_EQ(table->GetFloat("FOV"), 25);
}

TEST_F(ConfigBlend, MissingModesAndKeysReadAsTheirFallbacks) {
    // With a mode name, a missing mode or key gives -1 for floats. The one-argument GetFloat
    // further down throws for a missing key instead, although GetFloatMin without a mode still
    // returns -1.
    EXPECT_FLOAT_EQ(table->GetFloat("Nope", "FOV"), -1);
    EXPECT_FLOAT_EQ(table->GetFloat("Default", "Nope"), -1);
    EXPECT_FLOAT_EQ(table->GetFloatMin("Nope"), -1);
    EXPECT_FLOAT_EQ(table->GetFloatMax("Nope", "FOV"), -1);
    EXPECT_EQ(table->GetVector3("Nope", "TargetOffset"), engine::Vec3(0.f));
    EXPECT_EQ(table->GetVector2("Default", "Nope"), engine::Vec2(0.f));
    EXPECT_FALSE(table->GetBool("Nope"));
    EXPECT_FALSE(table->GetString("Nope"));
    EXPECT_FALSE(table->GetSelection("Default", "Nope"));
    EXPECT_FALSE(table->IsFloat("Nope"));
    EXPECT_TRUE(table->IsBool("Orthographic"));
    EXPECT_THROW(table->GetFloat("Nope"), std::out_of_range);
    table->SetFloat("Nope", "FOV", 1);  // nothing
    EXPECT_FLOAT_EQ(table->GetFloat("Default", "FOV"), 60);
}

TEST_F(ConfigBlend, BlendedCopiesNeverShareWithTheTargets) {
    table->SetCameraMode("Aim");
    Frame(0.3);
    // No frame follows, so the current value must still be the 40 copied earlier. Default's own 60
    // shows that blending did not write into the mode it started from.
    table->SetFloat("Aim", "FOV", 10);  // the target only
    EXPECT_FLOAT_EQ(table->GetFloat("FOV"), 40);
    EXPECT_FLOAT_EQ(table->GetFloat("Default", "FOV"), 60);
}

TEST_F(ConfigBlend, AModeHoldingItsKeysInAnotherOrderBlendsTheSame) {
    // Erasing and adding the key again moves it to the end of Aim's order. Values paired by
    // position would mix FOV with a different parameter; paired by key, FOV is 60 - 18.75 = 41.25
    // half way.
    table->Params["Aim"].erase("FOV");
    table->Params["Aim"]["FOV"] = std::make_unique<RangeParam>(30.f, 20.f, 90.f);  // now last
    table->SetCameraMode("Aim");
    Frame(0.125);
    EXPECT_NEAR(table->GetFloat("FOV"), 60 - 30 * 0.625f, 1e-4);
    EXPECT_NEAR(table->GetFloat("FollowCoef"), 1 - 0.625f, 1e-5);
    Frame(0.125);
    EXPECT_FLOAT_EQ(table->GetFloat("FOV"), 30);
    EXPECT_FLOAT_EQ(table->GetFloatMax("FOV"), 90);
}

TEST_F(ConfigBlend, ParametersOfAnotherKindAreRefused) {
    table->Params["Aim"]["FOV"] = std::make_unique<BoolParam>(true);
    table->SetCameraMode("Aim");
    // The step is called directly, not through a frame, so the exception is raised inside the
    // assertion. Blending a range toward a bool cannot be done.
    EXPECT_THROW(table->UpdateBlend(), std::bad_cast);
    EXPECT_THROW(table->GetVector3("FOV"), std::bad_cast);
    EXPECT_THROW(RangeParam{}.Set(Vector3Param{}), std::bad_cast);
}

TEST_F(ConfigFixture, IdenticalModesStillSwitchAndCallBack) {
    UseTempDataPath();
    auto* rpg = Make<RPGConfig>();
    std::string from, to;
    rpg->TransitionStartCallback = [&](const std::string& a, const std::string& b) { from = a, to = b; };
    EXPECT_TRUE(rpg->SetCameraMode("Interior"));
    // No frame has run: the start callback is made inside SetCameraMode itself.
    EXPECT_EQ(from, "Default");
    EXPECT_EQ(to, "Interior");
}

// The collision table runs its own blend, once per frame.
TEST_F(ConfigFixture, CollisionTableBlendsOncePerFrameByItself) {
    UseTempDataPath();
    auto* c = Make<CollisionConfig>();
    c->SetFloat("Transformer", "MinDistance", 1.5f);
    c->SetCameraMode("Transformer");
    Frame(0.125);
    // No driver is attached. One step gives 0.5 + 0.625 = 1.125; two steps in the frame would
    // already have reached 1.5.
    EXPECT_NEAR(c->GetFloat("MinDistance"), 0.5f + 1.0f * 0.625f, 1e-5);
}

// A camera mode's table advances only from its mode's step: once per frame, so its blends take
// the stated time.
TEST_F(ConfigFixture, ModeTablesDoNotAdvanceTheirBlendByThemselves) {
    UseTempDataPath();
    auto* fly = Make<FlyConfig>();
    fly->SetFloat("Glide", "FOV", 100);
    fly->SetCameraMode("Glide");
    Frame(0.1);
    // If this undriven 0.1 s counted, the next frame would bring the blend to 0.225 of 0.25 s and
    // the FOV check for 85 would fail.
    EXPECT_FLOAT_EQ(fly->TransitionElapsed(), 0);
    Drive(fly);
    Frame(0.125);
    EXPECT_NEAR(fly->GetFloat("FOV"), 60 + 40 * 0.625f, 1e-4);
    EXPECT_NE(Make<DeadConfig>(), nullptr);
}

}  // namespace
}  // namespace camera_test
