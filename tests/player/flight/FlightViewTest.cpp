// The flight view as the game runs it: the city, the hero taking off high over a street and the
// camera following it in the air.
#include "content/Registration.h"
#include "content/abilities/FlightView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

namespace {

using Game::Character::Player;

class FlightView : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        content::RegisterAll();
    }
    void TearDown() override {
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
};

TEST_F(FlightView, TheHeroFliesHighOverAStreetWithTheCameraBehind) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(content::abilities::kFlightViewScene));
    for (int i = 0; i < 60; ++i) engine::World::Get().Frame(1.0 / 60.0);
    Player* p = Player::Current();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->Controller(), nullptr);
    EXPECT_TRUE(p->Controller()->IsSuperFlying());
    EXPECT_GT(p->Controller()->MetresFlown(), 3.0) << "it flies on, not only hovers";
    const engine::Vec3 at = p->transform().Position();
    // What lies straight below is the street, far down.
    namespace L = engine::PhysicsLayer;
    const uint32_t solid = engine::Layers::Bit(L::Default) | engine::Layers::Bit(L::Terrain) |
                           engine::Layers::Bit(L::SimpleStaticObject) | engine::Layers::Bit(L::ComplexStaticObject);
    engine::RaycastHit below;
    ASSERT_TRUE(engine::Physics::Raycast(at, {0.f, -1.f, 0.f}, &below, 200.f, solid));
    EXPECT_GT(below.distance, 40.f) << below.collider->gameObject().Name();
    EXPECT_LT(below.point.y, 1.f) << "a roof, not the street";
    // The view follows from close by and looks down toward the street.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_LT(glm::length(cam->transform().Position() - at), 15.f);
    EXPECT_LT(cam->transform().Forward().y, -0.1f);
}

}  // namespace
