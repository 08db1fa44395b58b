// The kill combo chains: window from the pedestrian cap, per-weapon and overall counts, resets,
// vehicles never counted, the in-vehicle rule and the meter.
#include "combat/ComboManager.h"
#include "combat/EntityManager.h"
#include "core/BaseProfile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/HitEntity.h"
#include "tests/engine/prefs/PrefsFixture.h"
#include "vehicles/VehicleStatus.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::World;
using Game::Character::HitEntity;
using Game::Character::Extras::EntityManager;
using W = Game::Shop::WeaponNameList;

namespace {

// Drives a ComboManager by hand and checks the chains it counts. Make builds the manager with its
// weapon and vehicle questions answered from fixture fields, and the two event handlers write the
// latest count of either chain back into other fixture fields. Kill raises the registry's
// player-kill event directly, and RunFor moves the clock so that the window between kills can
// pass. A test therefore sets weapon or inVehicle, kills, and reads the recorded counts.
class ComboTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        player = GameObject::Create("Hero")->AddComponent<HitEntity>();
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }
    ComboManager* Make(bool withMeter = false) {
        auto* go = GameObject::Create("ComboManager");
        // Kept inactive while the component is added and wired, so the manager becomes active with
        // its fields and callbacks already set.
        go->SetActive(false);
        auto* m = go->AddComponent<ComboManager>();
        if (withMeter) {
            m->ComboPanel = GameObject::Create("Panel");
            m->ComboMeterText = GameObject::Create("Text")->AddComponent<engine::Text>();
            m->ComboMeterSlider = GameObject::Create("Bar")->AddComponent<engine::Slider>();
        }
        m->PlayerWeapon = [this] { return weapon; };
        m->PlayerInVehicle = [this] { return inVehicle; };
        go->SetActive(true);
        // The handlers hold this, so the manager must not outlive the fixture; TearDown resets the
        // world while the fixture still exists.
        m->OverallComboEvent.Add([this](const ComboManager::ComboInfo& c) { overall = c.ComboMultiplier; ++overallEvents; });
        m->WeaponComboEvent.Add([this](const ComboManager::ComboInfo& c) {
            perWeapon = c.ComboMultiplier;
            weaponOfChain = c.WeaponNameInList;
            ++weaponEvents;
        });
        World::Get().Frame(0.02);  // starts it
        return m;
    }
    void RunFor(double seconds) {
        // The end is fixed once; the 1e-6 of slack in the loop keeps rounding in the summed 0.02
        // steps from adding an extra frame.
        const double end = engine::Time::Now() + seconds;
        while (engine::Time::Now() < end - 1e-6) World::Get().Frame(0.02);
    }
    // A kill by the player, as the registry announces it.
    void Kill(HitEntity* victim = nullptr) {
        if (!victim) victim = GameObject::Create("Victim")->AddComponent<HitEntity>();
        // Raised directly instead of through OnDeath, so the victim needs neither a registration
        // nor a LastHitOwner.
        EntityManager::Instance()->PlayerKillEvent(victim);
    }

    HitEntity* player = nullptr;
    W weapon = W::Bat;
    bool inVehicle = false;
    int overall = 0, perWeapon = 0, overallEvents = 0, weaponEvents = 0;
    W weaponOfChain = W::None;
};

TEST_F(ComboTest, WindowComesFromThePedestrianCap) {
    EXPECT_FLOAT_EQ(Make()->MaxTime(), 18.f);  // default cap 5
    // The world is emptied and the new cap stored before the second Make, so the second window
    // comes from a manager built after the change.
    World::Reset();
    core::BaseProfile::StoreValue<int32_t>(7, "MaxCountPedestrians");
    EXPECT_FLOAT_EQ(Make()->MaxTime(), 12.f);  // 90 / 7 in whole numbers
}

TEST_F(ComboTest, ChainsPerWeaponAndOverallAndAQuietSpellStartsOver) {
    ComboManager* m = Make();
    Kill();
    // Ten seconds fit in the window of 18. The three kills span 20 seconds and still make a chain
    // of 3, so the window runs from the latest kill, not from the first.
    RunFor(10);
    Kill();
    EXPECT_EQ(overall, 2);
    EXPECT_EQ(perWeapon, 2);
    RunFor(10);
    weapon = W::Glock;
    Kill();
    EXPECT_EQ(overall, 3);
    EXPECT_EQ(perWeapon, 1);
    EXPECT_EQ(weaponOfChain, W::Glock);

    RunFor(20);  // past the window: both chains were reset by the frame check
    Kill();
    EXPECT_EQ(overall, 1);
    EXPECT_EQ(perWeapon, 1);

    // An ability's kill counts under the ability.
    auto* kicked = GameObject::Create("Kicked")->AddComponent<HitEntity>();
    kicked->KilledByAbillity = static_cast<int>(W::SuperKick);
    Kill(kicked);
    EXPECT_EQ(weaponOfChain, W::SuperKick);
    EXPECT_EQ(overall, 2);

    m->OnPlayerDie(0);
    EXPECT_EQ(m->OverallComboInfo().ComboMultiplier, 0);
    EXPECT_EQ(m->WeaponComboInfo().ComboMultiplier, 0);
}

TEST_F(ComboTest, VehiclesNeverCountAndKillsFromAVehicleRaiseOnlyTheOverallChain) {
    Make();
    Kill(GameObject::Create("Car")->AddComponent<Game::Vehicle::VehicleStatus>());
    EXPECT_EQ(overallEvents, 0);
    inVehicle = true;
    Kill();
    EXPECT_EQ(overallEvents, 1);
    EXPECT_EQ(weaponEvents, 0);
}

TEST_F(ComboTest, MeterShowsTheChainAndHidesWhenTheWindowRunsOut) {
    ComboManager* m = Make(true);
    EXPECT_FALSE(m->ComboPanel->ActiveSelf());
    Kill();
    m->UpdateComboMeter(1, "Bat", false);
    EXPECT_TRUE(m->ComboPanel->ActiveSelf());
    EXPECT_EQ(m->ComboMeterText->text, "X1 COMBO with Bat");
    RunFor(9);
    // 9 of the 18 seconds have passed, so half the bar is left; the tolerance absorbs the frame
    // steps.
    EXPECT_NEAR(m->ComboMeterSlider->Value(), 0.5f, 0.01f);
    // 19 seconds since the kill, one more than the window.
    RunFor(10);
    EXPECT_FALSE(m->ComboPanel->ActiveSelf());
    EXPECT_EQ(m->ComboMeterText->text, "");
}

}  // namespace
