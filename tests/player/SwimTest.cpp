// The hero in and by the water on real physics: swimming to the city's river bank and walking
// out up its slipway, heavy breathing and the help offer when stamina runs out, and the
// proximity trigger that follows the body.
#include "app/HelpfullAdsManager.h"
#include "content/PlayerPlacement.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "content/hero/HeroPlacement.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "hud/UniversalYesNoPanel.h"
#include "hud/Metro.h"
#include "hud/MetroManager.h"
#include "player/AnimationController.h"
#include "player/CharacterSensor.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "player/SurfaceSensor.h"
#include "tests/engine/prefs/PrefsFixture.h"
#include "vehicles/DrivableVehicle.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Game::Character;
using engine::GameObject;
using engine::Vec3;
namespace L = engine::PhysicsLayer;
namespace city = content::city;
namespace help = Game::GlobalComponent::HelpfulAds;

namespace {

class HeroByWater : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        // The player's stats (stamina among them) come from the upgrade table placed here.
        content::PlacePlayerManagers(engine::World::Get().ActiveScene(), true);
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Time::SetTimeScale(1.0);
        PrefsFixture::TearDown();
    }
    static GameObject* Solid(const Vec3& centre, const Vec3& size) {
        auto* go = GameObject::Create("Solid");
        go->SetLayer(L::SimpleStaticObject);
        go->transform().SetPosition(centre);
        go->AddComponent<engine::BoxCollider>(size);
        return go;
    }
    // Water 80 by 80 around z = `centreZ` with its surface at `surface`, as the city's triggers
    // are (the object at the surface, the volume below it).
    static void Water(float surface, float bottom, float centreZ = -40) {
        auto* go = GameObject::Create("Water");
        go->SetLayer(L::Water);
        go->transform().SetPosition({0, surface, centreZ});
        const float depth = surface - bottom;
        go->AddComponent<engine::BoxCollider>(Vec3{80, depth, 80}, Vec3{0, -depth * 0.5f, 0})->SetIsTrigger(true);
    }
    void Spawn(const Vec3& at) {
        hero = content::hero::BuildHero(at, 0);
        player = hero->GetComponent<Player>();
        controller = hero->GetComponent<CharacterController::AnimationController>();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
    void Hold(float forward) {
        Player::Inputs in;
        in.moveInput = {0.f, forward};
        player->SetInputs(in);
    }

    GameObject* hero = nullptr;
    Player* player = nullptr;
    CharacterController::AnimationController* controller = nullptr;
};

// The city's river: its surface, bed and bank, with one of its slipways moved to the origin (the
// bank's edge at z = 0, the river toward -z).
TEST_F(HeroByWater, ASwimmerWalksOutOfTheRiverUpTheSlipwayOntoTheBank) {
    const city::CityLayout layout = city::GenerateCity(city::kDefaultCitySeed);
    ASSERT_FALSE(layout.water.empty());
    const auto ramp = std::find_if(layout.ramps.begin(), layout.ramps.end(),
                                   [](const city::Ramp& r) { return r.area.b.y > r.area.a.y; });
    ASSERT_NE(ramp, layout.ramps.end()) << "the north bank has slipways";
    const city::WaterBody& river = layout.water.front();
    const float bankTop = ramp->high;
    EXPECT_GE(bankTop - river.surface, 1.5f) << "the bank stands well above the water";

    Solid({0, (bankTop + river.bottom) * 0.5f - 0.5f, 40}, {80, bankTop - river.bottom + 1.f, 80});
    Solid({0, river.bottom - 0.5f, -40}, {80, 1, 80});
    Water(river.surface, river.bottom);
    city::Ramp slipway = *ramp;
    slipway.area.a = {0.f, ramp->area.a.y - ramp->area.b.y};
    slipway.area.b = {0.f, 0.f};
    city::PlaceRampCollider(slipway, nullptr);

    // In the water beyond the slipway's foot, facing the bank.
    Spawn({0, river.surface - 2.f, slipway.area.a.y - 6.f});
    Hold(0);
    Frames(60);
    ASSERT_TRUE(player->IsSwiming);
    EXPECT_NEAR(hero->transform().Position().y, river.surface + player->SwimOffset, 0.3f);

    Hold(1);
    for (int i = 0; i < 60 * 20 && hero->transform().Position().z < 3.f; ++i) Frames(1);
    Hold(0);
    Frames(30);
    const Vec3 p = hero->transform().Position();
    EXPECT_GT(p.z, 2.f) << "the hero is on the bank";
    EXPECT_NEAR(p.y, bankTop, 0.1f);
    EXPECT_FALSE(player->IsSwiming);
    EXPECT_FALSE(player->IsInWater);
    EXPECT_TRUE(controller->OnGround());
    EXPECT_EQ(player->TimesAshore(), 1);
}

// Out of stamina: the breathing loop plays below 15 % and stops above; the stamina help is
// offered in the yes/no dialog once per dip below a jump's cost, not again on every step after it
// was answered.
TEST_F(HeroByWater, OutOfBreathTheHeroBreathesHeavilyAndIsOfferedHelpOncePerDip) {
    struct StaminaOffer : help::HelpfulAds {
        help::HelpfullAdsType HelpType() const override { return help::HelpfullAdsType::Stamina; }
    };
    GameObject* helpGo = GameObject::Create("HelpfullAdsManager");
    helpGo->SetActive(false);
    auto* manager = helpGo->AddComponent<help::HelpfullAdsManager>();
    GameObject::Create("SecondBreath", &helpGo->transform())->AddComponent<StaminaOffer>();
    manager->IsReady = true;
    helpGo->SetActive(true);
    auto* dialog = GameObject::Create("YesNo")->AddComponent<Game::UI::UniversalYesNoPanel>();
    GameObject* content = GameObject::Create("Content");
    dialog->Content = content;
    dialog->MessageText = content->AddComponent<engine::Text>();
    content->SetActive(false);

    Solid({0, -0.5f, 0}, {40, 1, 40});
    Spawn({0, 0.05f, 0});
    Hold(0);
    Frames(30);
    engine::AudioSource* breath = player->StaminaAduioSource.Get();
    ASSERT_NE(breath, nullptr);
    CharacterStat& stamina = player->stats.stamina;
    ASSERT_GT(stamina.Max * 0.15f, 2.f);
    ASSERT_GT(player->StaminaPerJump, 2.f);
    EXPECT_FALSE(breath->isPlaying());
    EXPECT_FALSE(dialog->IsShown());

    stamina.SetAmount(2.f - stamina.Current);  // low, and short of a jump's cost
    Frames(2);
    EXPECT_TRUE(breath->isPlaying());
    EXPECT_TRUE(dialog->IsShown()) << "help is offered when stamina falls below a jump's cost";
    EXPECT_EQ(player->StaminaOffers(), 1);
    dialog->NoClick();
    Frames(30);
    EXPECT_FALSE(dialog->IsShown()) << "a declined offer is not asked again at once";
    EXPECT_EQ(player->StaminaOffers(), 1);

    stamina.Setup();  // rested
    Frames(2);
    EXPECT_FALSE(breath->isPlaying());
    stamina.SetAmount(-stamina.Max);  // spent again: a new dip
    Frames(2);
    EXPECT_EQ(player->StaminaOffers(), 2);
    EXPECT_TRUE(dialog->IsShown());
    dialog->NoClick();
}

// The proximity trigger follows the body, offers a vehicle it overlaps (not while walking to a
// door, nor from inside one), and leaves the body's own water count alone.
TEST_F(HeroByWater, TheProximityTriggerFollowsTheBodyAndOffersVehiclesNearIt) {
    auto* pim = GameObject::Create("PlayerInteractionsManager")->AddComponent<PlayerInteractionsManager>();
    pim->SetEnabled(false);  // its own search for vehicles would hide what the trigger reports
    Solid({0, -0.5f, 0}, {80, 1, 80});
    Water(0.8f, -1.f, 10);  // the hero stands knee-deep in it all along
    Spawn({0, 0.05f, 10});
    Hold(0);
    Frames(10);
    CharacterSensor* sensor = engine::World::Get().FindObjectOfType<CharacterSensor>(true);
    ASSERT_NE(sensor, nullptr);
    EXPECT_LT(engine::math::Distance(sensor->transform().Position(), hero->transform().Position()), 1.5f);

    auto* car = GameObject::Create("Car");
    car->SetLayer(L::BigDynamic);
    car->transform().SetPosition({1.8f, 0.8f, 10});
    car->AddComponent<engine::BoxCollider>(Vec3{1.8f, 1.5f, 4.f});
    car->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* vehicle = car->AddComponent<Game::Vehicle::DrivableVehicle>();

    struct Case {
        const char* what;
        bool walkingToCar, seated, offered;
    };
    for (const Case& c : {Case{"standing by it", false, false, true}, Case{"walking to a door", true, false, false},
                          Case{"seated in a vehicle", false, true, false}}) {
        SCOPED_TRACE(c.what);
        player->MoveToCar = c.walkingToCar;
        player->SetInVehicle(c.seated);
        pim->ClearNearestVehicle();
        Frames(5);
        const auto& near = pim->NearestVehicles();
        const bool offered = std::any_of(near.begin(), near.end(), [&](const auto& v) { return v.Get() == vehicle; });
        EXPECT_EQ(offered, c.offered);
    }
    player->MoveToCar = false;
    player->SetInVehicle(false);

    // Walked away: the trigger came along.
    car->SetActive(false);
    Hold(1);
    Frames(90);
    Hold(0);
    Frames(5);
    EXPECT_LT(engine::math::Distance(sensor->transform().Position(), hero->transform().Position()), 1.5f);
    EXPECT_GT(hero->transform().Position().z, 12.f);
    const SurfaceSensor* water = controller->SurfaceSensor.Get();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->WaterTriggersCount(), 1) << "the proximity trigger is not counted as the body in the water";
}

// At a metro entrance the proximity trigger makes it the current station and shows the get-in
// button; the metro takes the button away once the hero is over 7 m from it.
TEST_F(HeroByWater, AMetroEntranceShowsItsButtonUntilTheHeroIsAway) {
    using Game::GlobalComponent::Metro;
    using Game::GlobalComponent::MetroManager;
    auto* metros = GameObject::Create("MetroManager")->AddComponent<MetroManager>();
    auto* pim = GameObject::Create("PlayerInteractionsManager")->AddComponent<PlayerInteractionsManager>();
    auto* button = GameObject::Create("GetInMetroButton");
    button->SetActive(false);
    pim->GetInMetroButton = button;
    Solid({0, -0.5f, 0}, {80, 1, 80});
    auto* entrance = GameObject::Create("MetroEntrance");
    entrance->transform().SetPosition({0, 0, 2});
    auto* station = entrance->AddComponent<Metro>();
    auto* trigger = GameObject::Create("MetroTrigger", &entrance->transform());
    trigger->transform().SetPosition({0, 1.5f, 3});
    trigger->AddComponent<engine::BoxCollider>(Vec3{4, 3, 4})->SetIsTrigger(true);

    Spawn({0, 0.05f, 0});
    Hold(0);
    Frames(20);
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_EQ(metros->CurrentMetro.Get(), station);
    ASSERT_EQ(metros->Metros().size(), 1u) << "the station registered itself";

    // The station moves off rather than the hero walking away.
    trigger->SetActive(false);
    entrance->transform().SetPosition({0, 0, 10});
    Frames(60 * 3);
    EXPECT_FALSE(button->ActiveSelf()) << "hidden within the metro's 2 s check once 10 m away";
}

}  // namespace

