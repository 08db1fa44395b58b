// Glide and super flight on real physics: a glide only with room below, the flight speeds from
// the stats, flight without falling, and the reset ending the flight with its own steps.
#include "content/PlayerPlacement.h"
#include "content/hero/HeroPlacement.h"
#include "core/BaseProfile.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

using namespace Game::Character;
using CharacterController::AnimationController;
using engine::Vec3;

namespace {

class Flight : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        content::PlacePlayerManagers(engine::World::Get().ActiveScene(), true);
    }
    void TearDown() override {
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
    static void Box(Vec3 centre, Vec3 size) {
        auto* go = engine::GameObject::Create("Box");
        go->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        go->transform().SetPosition(centre);
        go->AddComponent<engine::BoxCollider>(size);
    }
    void Spawn(Vec3 at) {
        hero = content::hero::BuildHero(at, 0)->GetComponent<Player>();
        c = hero->GetComponent<AnimationController>();
        c->UseSuperFly = true;
        Frames(5);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
    void Hold(bool forward, bool fly = false) {
        Player::Inputs in;
        in.moveInput = {0.f, forward ? 1.f : 0.f};
        in.fly = fly;
        hero->SetInputs(in);
    }
    // Walks off a roof of the given height; true when a glide began on the way down.
    bool GlidesOffARoof(float height) {
        Box({0, height * 0.5f, 0}, {4, height, 4});
        Box({0, -0.5f, 0}, {200, 1, 200});
        Spawn({0, height + 0.05f, 1.2f});
        bool glided = false;
        for (int i = 0; i < 60 * 6; ++i) {
            Hold(true);
            Frames(1);
            glided = glided || c->IsGliding();
            glideClip = glideClip || BaseState("Glide");
        }
        return glided;
    }
    bool BaseState(const char* name) const {
        return c->MainAnimator->GetCurrentAnimatorStateInfo(AnimationController::BaseLayer).IsName(name);
    }
    bool glideClip = false;
    Player* hero = nullptr;
    AnimationController* c = nullptr;
};

TEST_F(Flight, GlideFromAHighRoofOnly) {
    EXPECT_TRUE(GlidesOffARoof(20.f));
    EXPECT_TRUE(glideClip) << "the glide plays its own clip";
}

TEST_F(Flight, NoGlideFromALowRoof) { EXPECT_FALSE(GlidesOffARoof(4.f)); }

TEST_F(Flight, SpeedsFollowTheFlightStatAndTheFlightHoldsTheBodyUp) {
    core::BaseProfile::StoreValue<int32_t>(5, "SuperFlySpeedMult");  // the top level: x1.5
    Box({0, -0.5f, 0}, {400, 1, 400});
    Spawn({0, 0.05f, 0});
    EXPECT_FLOAT_EQ(c->FlySpeed(), 15.f);
    EXPECT_FLOAT_EQ(c->FlyBackwardsSpeed(), 7.5f);
    EXPECT_FLOAT_EQ(c->FlyStrafeSpeed(), 7.5f);
    EXPECT_FLOAT_EQ(c->FlySprintSpeed(), 45.f);

    Hold(false, true);
    Frames(2);
    Hold(false);
    Frames(2);
    ASSERT_TRUE(c->IsSuperFlying());
    // Lifted clear of the ground and left alone: it drifts, it does not fall.
    c->Body()->SetPosition({0, 10, 0});
    hero->transform().SetPosition({0, 10, 0});
    Frames(60);
    EXPECT_GT(hero->transform().Position().y, 9.5f);
    EXPECT_TRUE(BaseState("Fly"));

    // A reset ends the flight with its stop steps.
    int stops = 0;
    c->StopSuperFlyEvent.Add([&] { ++stops; });
    c->Reset();
    EXPECT_EQ(stops, 1);
    hero->ResetMoveState();  // the driver leaves its flight state too
    Frames(2);
    EXPECT_FALSE(c->IsSuperFlying());
}

TEST_F(Flight, APlacementOverABuildingIsNotTakenForTunnelling) {
    Box({0, -0.5f, 0}, {200, 1, 200});
    Box({0, 20, 10}, {6, 40, 4});  // between the street and the place high above
    Spawn({0, 0.05f, 0});
    hero->PlaceAt({0, 52, 20}, engine::kIdentity);
    Frames(3);
    EXPECT_GT(hero->transform().Position().y, 50.f) << "put back in front of the building";
    EXPECT_NEAR(hero->transform().Position().z, 20.f, 0.1f);
}

}  // namespace
