// The robot car's timeline: folding into a car 3.84 s after the press with the collider growing on
// the way, the car carrying the robot's health, and unfolding 3.54 s after the second press.
#include "vehicles/Transformer.h"

#include "TrafficFixture.h"
#include "engine/scene/Time.h"
#include "player/HitEntity.h"
#include "vehicles/VehicleStatus.h"

using namespace traffic_test;

namespace {

// The robot starts at the origin with 240 of 300 health. That is below the maximum, so health
// carried over to the car can be told apart from health reset to full.
class RobotCar : public TrafficBlock {
protected:
    void SetUp() override {
        TrafficBlock::SetUp();
        robot = GameObject::Create("Robot");
        robot->transform().SetPosition(Vec3(0.f, 0.f, 0.f));
        robot->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* status = robot->AddComponent<Game::Character::HitEntity>();
        status->Health.Max = 300.f;
        status->Health.Current = 240.f;
        GameObject* model = GameObject::Create("RobotModel", &robot->transform());
        GameObject* box = GameObject::Create("TransformationCollider", &robot->transform());
        collider = box->AddComponent<engine::BoxCollider>(Vec3(2.f, 1.5f, 4.f), Vec3(0.f, 0.75f, 0.f));
        transformer = robot->AddComponent<Transformer>();
        transformer->robotModel = model;
        transformer->transformationCollider = collider;
        transformer->carPrefab = Templates::Get(content::vehicles::CarTemplateName("Pregunta"));
        transformer->carOffset = Vec3(0.f, 0.f, 0.5f);
        transformer->Init(TransformerForm::Robot);
    }
    // Whole frames run until the clock reaches t, so the stop can come up to one frame (about
    // 0.017 s) late.
    static void RunUntil(double t) {
        while (engine::Time::Now() < t) engine::World::Get().Frame(1.0 / 60.0);
    }
    GameObject* robot = nullptr;
    engine::BoxCollider* collider = nullptr;
    Transformer* transformer = nullptr;
};

}  // namespace

TEST_F(RobotCar, FoldsIntoACarAndBackOnTheTimeline) {
    const double t0 = engine::Time::Now();
    transformer->Transform();
    transformer->Transform();  // a second press within the second starts nothing more
    // The fold waits 0.3 s and then grows the collider for 3.54 s. This stops halfway, at 2.07 s,
    // when the box should be half of its 4 units long.
    RunUntil(t0 + 0.3 + 3.54 * 0.5);
    EXPECT_TRUE(transformer->Transformating());
    EXPECT_NEAR(collider->Size().z, 2.f, 0.1f);  // half grown
    // The car is due at 0.3 + 3.54 = 3.84 s, so the stops at 3.8 and 3.9 s bracket the change with
    // more than a frame to spare on either side.
    RunUntil(t0 + 3.8);
    EXPECT_EQ(transformer->Car(), nullptr);
    EXPECT_EQ(transformer->currentForm, TransformerForm::Robot);
    RunUntil(t0 + 3.9);
    GameObject* car = transformer->Car();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(transformer->currentForm, TransformerForm::Car);
    EXPECT_FALSE(transformer->Transformating());
    EXPECT_EQ(robot->transform().Parent(), &car->transform());
    // The robot stood at the origin, so the car's z is carOffset alone.
    EXPECT_NEAR(car->transform().Position().z, 0.5f, 1e-3f);
    auto* status = car->GetComponentInChildren<Game::Vehicle::VehicleStatus>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->Health.Current, 240.f);

    status->Health.Current = 200.f;  // damage taken in car form stays with the robot
    const double t1 = engine::Time::Now();
    transformer->Transform();
    EXPECT_EQ(robot->transform().Parent(), nullptr);
    EXPECT_EQ(transformer->Car(), nullptr);
    // The pointer dates from before the second press and now serves just to ask the pool whether
    // the car was handed back.
    EXPECT_FALSE(pool->IsInUse(car));
    // Unfolding has no 0.3 s wait. The robot leaves the car at the press, but currentForm changes
    // when the 3.54 s are over.
    RunUntil(t1 + 3.5);
    EXPECT_EQ(transformer->currentForm, TransformerForm::Car);
    RunUntil(t1 + 3.6);
    EXPECT_EQ(transformer->currentForm, TransformerForm::Robot);
    EXPECT_EQ(robot->GetComponent<Game::Character::HitEntity>()->Health.Current, 200.f);
}
