// The traffic density setting: moving the slider stores both caps, cut to whole numbers, and a cap
// changed elsewhere (a quality change) shows on the slider.
#include "app/QualityManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "tests/engine/prefs/PrefsFixture.h"
#include "vehicles/TrafficSlider.h"

#include <gtest/gtest.h>

namespace {

using Game::GlobalComponent::Quality::QualityManager;

class TrafficSliderTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        auto* go = engine::GameObject::Create("TrafficDensity");
        slider = go->AddComponent<engine::Slider>();
        go->AddComponent<Game::Traffic::TrafficSlider>();
        engine::World::Get().Frame(0.02);
    }
    void TearDown() override {
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
    engine::Slider* slider = nullptr;
};

TEST_F(TrafficSliderTest, MovingItSetsBothCapsAndACapChangedElsewhereMovesIt) {
    EXPECT_EQ(slider->MinValue(), static_cast<float>(QualityManager::MinCountPedestrians));
    EXPECT_EQ(slider->MaxValue(), static_cast<float>(QualityManager::MaxCountPedestrians));
    slider->SetValue(7.f);
    EXPECT_EQ(QualityManager::CountPedestrians(), 7);
    EXPECT_EQ(QualityManager::CountVehicles(), 7);
    // The stored cap is clamped; the slider follows it without storing anything itself.
    QualityManager::SetCountPedestrians(12);
    EXPECT_EQ(slider->Value(), 10.f);
    EXPECT_EQ(QualityManager::CountVehicles(), 7);
    QualityManager::SetCountPedestrians(4);
    EXPECT_EQ(slider->Value(), 4.f);
}

}  // namespace
