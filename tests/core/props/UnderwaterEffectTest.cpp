// The underwater look switches at the surface and gives the scene its own look back.
#include "app/QualityManager.h"
#include "core/UnderwaterEffect.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using engine::GameObject;
using engine::World;

namespace {
// Puts a camera at height 10 in a scene with known fog, reports a water height through SetDepth
// and checks the look after one frame. The effect compares the reported surface with the camera's
// height, so a test can move either of the two. Render settings and Prefs are shared by the whole
// process, which is why they are reset or closed around each test.
class Underwater : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        engine::RenderSettings::Reset();
        // The process id keeps test processes running side by side out of each other's prefs.
        dir_ = std::filesystem::temp_directory_path() / ("hc-underwater-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ASSERT_TRUE(engine::Prefs::Open((dir_ / "prefs.db").string()));
        Game::GlobalComponent::Quality::QualityManager::SetQualityLevel(8);  // a level that keeps the fog
        auto& rs = engine::RenderSettings::Get();
        rs.fog = true;
        rs.fogStartDistance = 50;
        rs.fogEndDistance = 400;
        camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->transform().SetPosition({0, 10, 0});
        effect = GameObject::Create("Underwater")->AddComponent<UnderwaterEffect>();
        effect->SetCamera(camera);
    }
    void TearDown() override {
        World::Reset();
        engine::RenderSettings::Reset();
        // Prefs are closed before the folder holding their database is removed.
        engine::Prefs::Close();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    engine::Camera* camera = nullptr;
    UnderwaterEffect* effect = nullptr;
};
}  // namespace

TEST_F(Underwater, SwitchesAtTheSurfaceThresholds) {
    struct Case {
        float surfaceAboveCamera;
        bool on;
    };
    // The camera must be at least about 0.1 below the surface: 10.05 leaves the effect off, 10.1
    // turns it on. The last case follows two that are on, so it also covers switching off.
    for (Case c : {Case{0.05f, false}, Case{0.1f, true}, Case{2.f, true}, Case{-1.f, false}}) {
        effect->SetDepth(10.f + c.surfaceAboveCamera);
        World::Get().Frame(0.02);
        EXPECT_EQ(effect->EffectEnabled(), c.on) << c.surfaceAboveCamera;
        EXPECT_EQ(camera->clearFlags == engine::CameraClearFlags::SolidColor, c.on);
    }
}

TEST_F(Underwater, LeavingTheWaterRestoresTheWholeLook) {
    // A copy, because the effect overwrites the shared settings that Get refers to.
    const engine::RenderSettingsState before = engine::RenderSettings::Get();
    effect->SetDepth(12.f);
    World::Get().Frame(0.02);
    ASSERT_TRUE(effect->EffectEnabled());
    auto& rs = engine::RenderSettings::Get();
    // Under water the fog ends where FogStartDistance says and begins at a quarter of that.
    EXPECT_FLOAT_EQ(rs.fogEndDistance, effect->FogStartDistance);
    EXPECT_FLOAT_EQ(rs.fogStartDistance, effect->FogStartDistance / 4.f);
    // Without a new report the stale height keeps it on only while the camera stays below it.
    World::Get().Frame(0.02);
    EXPECT_TRUE(effect->EffectEnabled());
    // At height 20 the camera is above the stale surface at 12.
    camera->transform().SetPosition({0, 20, 0});
    World::Get().Frame(0.02);
    EXPECT_FALSE(effect->EffectEnabled());
    // The height is forgotten on leaving, so going back down to 10, below the old 12, does not
    // switch the effect on without a new report.
    EXPECT_FLOAT_EQ(effect->Depth(), -1000.f);
    EXPECT_EQ(rs.fog, before.fog);
    EXPECT_FLOAT_EQ(rs.fogStartDistance, before.fogStartDistance);
    EXPECT_FLOAT_EQ(rs.fogEndDistance, before.fogEndDistance);
    EXPECT_EQ(rs.fogColor.r, before.fogColor.r);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Skybox);
    camera->transform().SetPosition({0, 10, 0});
    World::Get().Frame(0.02);
    EXPECT_FALSE(effect->EffectEnabled());
}

TEST_F(Underwater, InstanceFindsTheSceneEffect) { EXPECT_EQ(UnderwaterEffect::Instance(), effect); }
