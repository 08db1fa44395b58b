// The hero's abilities against vehicles: no getting in while a kick is under way or off the
// ground.
#include "content/hero/HeroRagdoll.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/PoolManager.h"
#include "core/PseudoDynamicObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Templates.h"
#include "player/PlayerInteractionsManager.h"
#include "player/SuperKick.h"
#include "tests/player/climb/ClimbFixture.h"
#include "vehicles/DrivableCar.h"

namespace climbtest {
namespace {

using Game::Character::PlayerInteractionsManager;
using Game::Vehicle::DrivableCar;

class KickVehicle : public ClimbFixture {
protected:
    void SetUp() override {
        ClimbFixture::SetUp();
        engine::NavMesh::InstallStub();
        static const bool registered = [] {
            content::hero::RegisterHeroRagdoll();
            content::vehicles::RegisterVehicleTemplates();
            return true;
        }();
        (void)registered;
        engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        access = engine::GameObject::Create("Access")->AddComponent<PlayerInteractionsManager>();
        Spawn();
        kick = hero->GetComponentInChildren<SuperKick>();
        ASSERT_NE(kick, nullptr);
    }
    DrivableCar* CarBeside() {
        auto* car = PoolManager::Instance()->GetFromPool<DrivableCar>(
            engine::Templates::Get(content::vehicles::CarTemplateName("Pregunta")), Vec3(-4.f, 0.f, 0.f));
        Frames(30);
        return car;
    }
    PlayerInteractionsManager* access = nullptr;
    SuperKick* kick = nullptr;
};

TEST_F(KickVehicle, NoGettingInDuringAKickOrOffTheGround) {
    DrivableCar* car = CarBeside();
    ASSERT_TRUE(access->GetInOffered());
    ASSERT_EQ(access->LastDrivableVehicle.Get(), car);

    // The kick at a street prop in front: refused until the blow has landed.
    auto* prop = engine::GameObject::Create("Bin");
    prop->SetLayer(engine::PhysicsLayer::SmallDynamic);
    prop->transform().SetPosition({0, 0.6f, 1.5f});
    prop->AddComponent<engine::BoxCollider>(Vec3{0.8f, 1.2f, 0.8f});
    prop->AddComponent<PseudoDynamicObject>();
    Frames(10);
    ASSERT_TRUE(kick->TryKick());
    Frames(2);
    access->GetIntoVehicle();
    EXPECT_FALSE(access->MovePlayerToVehicle) << "during the kick";
    Frames(40);
    ASSERT_FALSE(SuperKick::isInKickState);

    // A jump: refused in the air.
    Frames(60);  // the kick's clip ends
    for (int i = 0; i < 30 && c->OnGround(); ++i) {
        Hold(0.f, true);
        Frames(1);
    }
    Hold(0.f);
    ASSERT_FALSE(c->OnGround());
    access->GetIntoVehicle();
    EXPECT_FALSE(access->MovePlayerToVehicle) << "in the air";

    // Back on the ground, the walk to the door starts.
    for (int i = 0; i < 200 && !c->OnGround(); ++i) Frames(1);
    Frames(10);
    ASSERT_TRUE(access->GetInOffered());
    access->GetIntoVehicle();
    EXPECT_TRUE(access->MovePlayerToVehicle);
}

}  // namespace
}  // namespace climbtest
