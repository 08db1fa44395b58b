// The stored quality settings and the fog switch of the underwater effect.
#include "app/QualityManager.h"

#include "core/BaseProfile.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

using Game::GlobalComponent::Quality::QualityLvls;
using Game::GlobalComponent::Quality::QualityManager;

namespace {

class QualityTest : public engine::test::PrefsFixture {
protected:
    // The fog test changes the global render settings, so they are put back before the stored
    // values are cleaned up.
    void TearDown() override {
        engine::RenderSettings::Reset();
        PrefsFixture::TearDown();
    }
};

TEST_F(QualityTest, DefaultsAreStoredOnFirstRead) {
    // These reads must come before the key checks below: reading a missing value is what writes
    // its default.
    EXPECT_EQ(QualityManager::QualityLevel(), 6);
    EXPECT_EQ(QualityManager::FarClipPlane(), 300);
    EXPECT_EQ(QualityManager::CountVehicles(), 5);
    EXPECT_EQ(QualityManager::CountPedestrians(), 5);
    for (const char* key : {"QualityLevel", "FarClipPlane", "MaxCountVehicles", "MaxCountPedestrians"})
        EXPECT_TRUE(core::BaseProfile::HasKey(key)) << key;
}

TEST_F(QualityTest, StoredLevelMapsToItsQualityStep) {
    // Levels 6 to 9 map to the four steps in order. Anything outside that range falls back to Low,
    // as 3 and 10 show on either side.
    const std::pair<int, QualityLvls> table[] = {{6, QualityLvls::Low},  {7, QualityLvls::Mid},
                                                 {8, QualityLvls::High}, {9, QualityLvls::Ultra},
                                                 {3, QualityLvls::Low},  {10, QualityLvls::Low}};
    for (auto [stored, lvl] : table) {
        QualityManager::SetQualityLevel(stored);
        EXPECT_EQ(QualityManager::QualityLvl(), lvl) << stored;
    }
}

TEST_F(QualityTest, FogGoesOffWhenAskedOrAtTheLowestLevelAndNeverComesOn) {
    // Fog stays on only if it was on before, was not asked off and the level is above 6. Of the
    // six rows only level 7 with disable false and fog on keeps it.
    const struct {
        int level;
        bool disable;
        bool fogBefore;
        bool fogAfter;
    } cases[] = {
        {6, false, true, false}, {7, false, true, true},   {7, true, true, false},
        {8, true, true, false},  {7, false, false, false}, {6, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " disable " << c.disable);
        QualityManager::SetQualityLevel(c.level);
        // Set after the level, so ChangeFog starts from exactly the state the row names.
        engine::RenderSettings::Get().fog = c.fogBefore;
        QualityManager::ChangeFog(c.disable);
        EXPECT_EQ(engine::RenderSettings::Get().fog, c.fogAfter);
    }
}

}  // namespace
