// The way into the game: the privacy gate, the menu's first start with a fresh profile (the stored
// quality defaults and the caps level 6 forces), quality changes and the asynchronous loader.
#include "app/AsyncSceneLoader.h"
#include "app/PerformanceDetectingManager.h"
#include "app/PrivacyPolicy.h"
#include "app/QualityManager.h"
#include "content/Registration.h"
#include "content/Scenes.h"
#include "content/shell/ShellScenes.h"
#include "core/BaseProfile.h"
#include "core/ProgressKeys.h"
#include "core/SyncStoredData.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;
using engine::SceneManager;
using engine::World;
using Game::GlobalComponent::Quality::QualityManager;

namespace {

class ShellFlowTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        content::RegisterAll();
    }
    void TearDown() override {
        // A test may have handed over a local object that is already destroyed by now, so the
        // pointer is dropped before the world is reset.
        QualityManager::SetTrafficCaps(nullptr);
        World::Reset();
        PrefsFixture::TearDown();
    }
    // Steps the world at 60 frames a second. Adding 0.5 rounds the count to the nearest whole
    // frame: 0.1 s gives 6 frames and 1.5 s gives 90.
    static void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) World::Get().Frame(1.0 / 60);
    }
    static std::string Active() { return SceneManager::ActiveScene().Name(); }
    // Invokes the button's handler directly, without pointer input. The assertion returns from
    // this helper only, so the calling test goes on after a failure.
    static void Click(const char* name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<engine::Button>()->onClick.Invoke();
    }
};

TEST_F(ShellFlowTest, AFreshProfileStoresTheQualityDefaultsAndTheLowLevelsCapsAtTheFirstStart) {
    ASSERT_TRUE(SceneManager::LoadScene(content::kMenuScene));
    Run(0.1);
    // The raw stored text is compared, so the key prefix, the type tag and the order of the JSON
    // fields all count. Both caps are 3 because level 6 forces them down.
    const std::pair<const char*, const char*> stored[] = {
        {"v1_3_QualityLevel", R"({"$content":6,"$type":"System.Int32"})"},
        {"v1_3_FarClipPlane", R"({"$content":300,"$type":"System.Int32"})"},
        {"v1_3_MaxCountVehicles", R"({"$content":3,"$type":"System.Int32"})"},
        {"v1_3_MaxCountPedestrians", R"({"$content":3,"$type":"System.Int32"})"},
    };
    for (const auto& [key, json] : stored) EXPECT_EQ(engine::Prefs::GetString(key), json) << key;
    EXPECT_EQ(QualityManager::EngineQualityLevel(), 6);
}

// Records the last caps it was given; -1 means that none has arrived yet.
struct FakeTraffic : Game::GlobalComponent::Quality::ITrafficCaps {
    int vehicles = -1, pedestrians = -1;
    void SetMaxCountVehicles(int n) override { vehicles = n; }
    void SetMaxCountPedestrians(int n) override { pedestrians = n; }
};

TEST_F(ShellFlowTest, QualityChangesStoreTheLevelsClipPlaneAndHandTheClampedCapsToTraffic) {
    FakeTraffic traffic;
    QualityManager::SetTrafficCaps(&traffic);
    int told = 0;
    auto handle = QualityManager::updateQuality.Add([&] { ++told; });
    // Asked levels outside 6 to 9 end as level 6: both 5 and 12 store 6 with a clip plane of 200.
    const struct {
        int asked, level, clip;
    } table[] = {{8, 8, 450}, {7, 7, 250}, {9, 9, 650}, {5, 6, 200}, {12, 6, 200}};
    for (const auto& c : table) {
        SCOPED_TRACE(c.asked);
        // Set again for every row, because a level 6 row lowers the cap to 3. Each change then
        // starts from 7, and the higher levels must leave that 7 alone.
        QualityManager::SetCountVehicles(7);
        QualityManager::ChangeQuality(c.asked, false);
        EXPECT_EQ(QualityManager::QualityLevel(), c.level);
        EXPECT_EQ(QualityManager::FarClipPlane(), c.clip);
        EXPECT_EQ(traffic.vehicles, c.level == 6 ? 3 : 7);  // level 6 forces the lowest caps
    }
    // One notice for each of the five quality changes; setting the vehicle cap inside the loop
    // adds none.
    EXPECT_EQ(told, 5);
    // The event is static and the handler refers to a local counter, so it must be removed before
    // the test returns.
    QualityManager::updateQuality.Remove(handle);

    // The live cap is the stored one, not the asked value.
    for (auto [asked, cap] : {std::pair{12, 10}, {0, 3}, {-4, 3}}) {
        // Values out of range are held to the nearest limit: 12 becomes 10, while 0 and -4 become
        // 3.
        QualityManager::SetCountVehicles(asked);
        QualityManager::SetCountPedestrians(asked);
        EXPECT_EQ(QualityManager::CountVehicles(), cap);
        EXPECT_EQ(traffic.vehicles, cap);
        EXPECT_EQ(traffic.pedestrians, cap);
    }
}

TEST_F(ShellFlowTest, ThePrivacyGateHoldsUntilAcceptedAndAnyStoredAnswerButNoCountsAsAccepted) {
    Game::GlobalComponent::PerformanceDetectingManager::SetPerformanceDetected(true);  // the menu stays
    ASSERT_TRUE(SceneManager::LoadScene(content::shell::kGateScene));
    // Twice the 1.5 s that an accepted gate is given below, so still being in this scene shows
    // that the gate waits for the answer and is not merely slow.
    Run(3.0);
    EXPECT_EQ(Active(), content::shell::kGateScene);
    GameObject* panel = GameObject::Find("PrivacyPolicyPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    Click("AcceptButton");
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(engine::Prefs::GetString("PPAccepted"), "Yes");
    Run(1.5);
    EXPECT_EQ(Active(), content::kMenuScene);

    // Neither "Yes" nor "No", to show that the gate does not look for the exact text it writes
    // itself.
    engine::Prefs::SetString("PPAccepted", "maybe");
    EXPECT_TRUE(PrivacyPolicy::Accepted());
    ASSERT_TRUE(SceneManager::LoadScene(content::shell::kGateScene));
    Run(0.1);
    // The panel is expected to be hidden this time, so it is reached through the gate's own handle
    // and not by a search for its name.
    auto* gate = World::Get().FindObjectOfType<PrivacyPolicy>(true);
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->ppPanel->ActiveSelf());
    Run(1.5);
    EXPECT_EQ(Active(), content::kMenuScene);
}

TEST_F(ShellFlowTest, TheAsyncLoaderShowsItsPanelAndProgressUntilTheSceneComes) {
    SceneManager::Register("ShellTestTarget", [](engine::Scene&) { GameObject::Create("Target"); });
    auto* loader = GameObject::Create("Loader")->AddComponent<AsyncSceneLoader>();
    GameObject* panel = GameObject::Create("Panel");
    panel->SetActive(false);
    loader->m_Panel = panel;
    loader->LoadScene("ShellTestTarget");
    EXPECT_TRUE(panel->ActiveSelf());
    // Loading the new scene destroys the loader along with the old one, so this handle turns empty
    // and ends the loop; the limit of 20 frames stops a load that never finishes.
    engine::Weak<AsyncSceneLoader> ref(loader);
    float seen = 0.f;
    for (int frames = 0; ref && frames < 20; ++frames) {
        // Read before the frame, since that frame may destroy the loader. The last value kept is
        // therefore the progress just before the scene came.
        seen = ref->progress;
        World::Get().Frame(1.0 / 60);
    }
    EXPECT_GE(seen, 0.6f);  // the bar moved before the scene came
    EXPECT_EQ(Active(), "ShellTestTarget");
    EXPECT_NE(GameObject::Find("Target"), nullptr);
}

// The old save layout converted in the menu survives the menu's unload, when the running progress
// values write themselves back.
TEST_F(ShellFlowTest, MoneyAndExperienceConvertedInTheMenuSurviveLeavingIt) {
    namespace keys = core::progress_keys;
    // With the flag already set, the menu stays the active scene for the conversion.
    Game::GlobalComponent::PerformanceDetectingManager::SetPerformanceDetected(true);
    core::BaseProfile::StoreValue(int32_t{1200}, keys::kMoney);
    core::BaseProfile::StoreValue(int32_t{450}, keys::kExperience);
    // Wraps the normal menu builder to set up the conversion while the scene is being built,
    // before Run gives it any frames.
    SceneManager::Register(content::kMenuScene, [](engine::Scene& scene) {
        content::BuildMenuScene(scene);
        auto* sync = World::Get().FindObjectOfType<core::SyncStoredData>(true);
        ASSERT_NE(sync, nullptr);
        sync->work = true;
        sync->VersionKey = "v-next";
        // Only money is multiplied by this rate: 1200 becomes 2400, while the experience stays
        // 450.
        sync->MoneyExchangeRate = 2.f;
    });
    ASSERT_TRUE(SceneManager::LoadScene(content::kMenuScene));
    Run(0.1);
    ASSERT_TRUE(SceneManager::LoadScene(content::shell::kGateScene));  // the menu unloads
    // Puts the plain builder back, so a later load of the menu does not switch the conversion on
    // again.
    SceneManager::Register(content::kMenuScene, content::BuildMenuScene);
    // Read from the profile after the unload, so a running value that wrote the old 1200 back
    // would show here. The default of -1 exposes a lost key.
    EXPECT_EQ(core::BaseProfile::ResolveValue<int32_t>(keys::kMoney, -1), 2400);
    EXPECT_EQ(core::BaseProfile::ResolveValue<int32_t>(keys::kExperience, -1), 450);
}

}  // namespace
