// The helicopter on the game's own template: no lift before the blades are up to speed, the
// climb rule, the ceiling under full climb, the guns only in the air, and the exit on the ground.
#include "content/combat/CombatTemplates.h"
#include "content/vehicles/VehicleTemplates.h"
#include "combat/CombatStats.h"
#include "vehicles/HelicopterGunController.h"
#include "core/PoolManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/HelicopterController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

using namespace Game::Vehicle;
using engine::GameObject;
using engine::Vec3;

namespace {

// Puts one helicopter from the pool on flat ground and has it driven without a driver, so the
// blades' run-up is already under way when a test body begins. All timings in the tests count from
// that moment. The controller is fetched by a cast that may give null, which is why the tests that
// use it assert it first.
class HelicopterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        // Input state is global. It is cleared here and again in TearDown, so that an axis or
        // button held in one test doesn't reach the next.
        engine::Input::Reset();
        content::combat::RegisterCombatTemplates();
        content::vehicles::RegisterVehicleTemplates();
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        auto* ground = GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        ground->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<engine::BoxCollider>(Vec3(400.f, 1.f, 400.f));
        heli = PoolManager::Instance()->GetFromPool<DrivableHelicopter>(engine::Templates::Get(content::vehicles::kHelicopter),
                                                                        Vec3(0.f));
        // The helicopter settles on the ground for 25 frames before it is driven.
        Run(0.5);
        heli->Drive(nullptr);
        controller = dynamic_cast<HelicopterController*>(heli->controller());
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::World::Reset();
    }
    static void Run(double seconds) {
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine::World::Get().Frame(0.02);
    }
    float Height() const { return heli->transform().Position().y; }

    DrivableHelicopter* heli = nullptr;
    HelicopterController* controller = nullptr;
};

TEST_F(HelicopterTest, LiftsOffOnlyFifteenSecondsAfterEntryAndStaysUnderTheCeiling) {
    ASSERT_NE(controller, nullptr);
    // The counter is shared by the whole run and may already hold distance from earlier tests, so
    // only its change is compared.
    const double driven = DrivableVehicle::RunStats().metresDriven;
    engine::Input::SetAxis("Vertical_Heli", 1.f);
    // The two runs bracket the threshold: at 14.5 seconds flight is still refused although full
    // climb is held, and at 15.5 seconds it is allowed.
    Run(14.5);
    EXPECT_FALSE(controller->AvaibleToFly());
    EXPECT_LT(Height(), 0.3f);
    EXPECT_TRUE(heli->IsGrounded());
    Run(1.0);
    EXPECT_TRUE(controller->AvaibleToFly());
    float top = 0.f;
    // 2000 single frames make 40 seconds. The height is sampled after each one because the highest
    // point may be passed before the end.
    for (int i = 0; i < 40 * 50; ++i) {
        Run(0.02);
        top = std::max(top, Height());
    }
    EXPECT_GT(top, 250.f);
    // Ten metres are allowed for overshoot above the ceiling.
    EXPECT_LT(top, HelicopterController::MaximumHelicopterY + 10.f);
    EXPECT_FALSE(heli->IsGrounded());
    EXPECT_FLOAT_EQ(heli->CurrentBladesRotateSpeed(), controller->MaxBladesRotateSpeed);
    EXPECT_EQ(DrivableVehicle::RunStats().metresDriven, driven);  // flown, not driven
}

TEST_F(HelicopterTest, ClimbInputBuildsUpEasesAgainstAndClampsAtTwenty) {
    ASSERT_NE(controller, nullptr);
    struct Step {
        float input;
        int times;
        float expected;
    };
    // Same sign adds 0.2 a step; against it eases at 6 x dt, without input at dt; at most 20.
    const Step steps[] = {{1.f, 10, 2.f}, {1.f, 200, 20.f}, {-1.f, 1, 20.f * (1.f - 6.f * 0.02f)}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.times; ++i) controller->VerticalControl(s.input);
        EXPECT_NEAR(controller->VerticalForce(), s.expected, 1e-3f) << s.input;
    }
    const float before = controller->VerticalForce();
    controller->VerticalControl(0.f);
    // Without input the force eases more slowly: 17.6 x 0.98 = 17.248.
    EXPECT_NEAR(controller->VerticalForce(), before * (1.f - 0.02f), 1e-3f);
}

TEST_F(HelicopterTest, LeavingOnTheGroundSpinsTheBladesDown) {
    // 16 seconds is past the run-up, so the helicopter could fly. It stays down because no climb
    // input is given.
    Run(16.0);
    ASSERT_TRUE(heli->IsGrounded());
    heli->GetOut();
    EXPECT_LE(heli->CurrentBladesRotateSpeed(), 10.f);
    Run(4.0);  // the cabin's exit time passes and the controller goes back
    EXPECT_EQ(heli->controller(), nullptr);
    const float blades = heli->CurrentBladesRotateSpeed();
    Run(2.0);
    // The blades lose 1 a second once the controller is gone, so two seconds take off 2, and the
    // speed stops at zero.
    EXPECT_NEAR(heli->CurrentBladesRotateSpeed(), std::max(0.f, blades - 2.f), 0.05f);
    EXPECT_TRUE(heli->IsGrounded());
}

TEST_F(HelicopterTest, GunsFireOnlyInTheAirFromRocketMountsInTurnAndNeverBackwards) {
    ASSERT_NE(controller, nullptr);
    auto* guns = heli->GetComponentInChildren<HelicopterGunController>();
    ASSERT_NE(guns, nullptr);
    ASSERT_NE(guns->minigun(), nullptr);
    ASSERT_NE(guns->launcher(), nullptr);
    ASSERT_EQ(heli->RocketsPoints.size(), 3u);
    const int shots = Game::Weapons::CombatStats::Shots;
    engine::Input::SetButton("Fire", true);
    engine::Input::SetButton("Fire2", true);
    Run(3.0);
    EXPECT_FALSE(guns->CanFire());
    EXPECT_EQ(Game::Weapons::CombatStats::Shots, shots);  // silent on the ground
    // The fire buttons are released for the climb, so that no rocket leaves on the way up and the
    // first mount is still next in turn.
    engine::Input::Reset();

    engine::Input::SetAxis("Vertical_Heli", 1.f);
    Run(18.0);
    ASSERT_FALSE(heli->IsGrounded());
    EXPECT_TRUE(guns->CanFire());
    // Both buttons held: the minigun rattles, the rockets leave from the mounts in turn.
    const int before = Game::Weapons::CombatStats::Shots;
    // The list opens with the mount that is next and grows when the index changes. Four entries
    // therefore cover three changes, including the wrap from the last mount to the first. The
    // search gives up after 500 frames, or ten seconds.
    std::vector<int> mounts{guns->CurrentLauncherPointIndex()};
    engine::Input::SetButton("Fire", true);
    engine::Input::SetButton("Fire2", true);
    for (int i = 0; i < 500 && mounts.size() < 4; ++i) {
        Run(0.02);
        if (guns->CurrentLauncherPointIndex() != mounts.back()) mounts.push_back(guns->CurrentLauncherPointIndex());
    }
    EXPECT_EQ(mounts, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_GT(Game::Weapons::CombatStats::Shots, before + 10);
    engine::Input::SetButton("Fire", false);
    engine::Input::SetButton("Fire2", false);

    // A shot aimed behind is turned to the front, whatever the heading.
    const Vec3 f = heli->transform().Forward(), r = heli->transform().Right();
    // The aims are straight back, back to the right, and ahead to the left. For -f + r the
    // backward part has to go while the sideways part of 1 stays as it was.
    for (const Vec3& aim : {-f, -f + r, f * 0.5f - r}) {
        const Vec3 d = guns->FrontDirection(aim);
        EXPECT_GE(glm::dot(d, f), -1e-4f);
        EXPECT_NEAR(glm::dot(d, r), glm::dot(aim, r), 1e-4f);
    }
}

}  // namespace
