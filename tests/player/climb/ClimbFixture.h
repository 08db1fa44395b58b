/*
 * Sets up a world with the player managers and a floor, ready for boxes and a hero to move against
 * them. SetUp makes no hero: Spawn has to be called first, since Hold and Position use the
 * pointers it fills in. After that a test sets inputs with Hold, lets time pass with Frames at 60
 * per second, and reads the outcome from Position.
 */
#pragma once
// A hero on a floor with the abilities of the city's hero, and boxes to vault and climb.
#include "content/PlayerPlacement.h"
#include "content/abilities/AbilitiesPlacement.h"
#include "content/hero/HeroPlacement.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

namespace climbtest {

using namespace Game::Character;
using CharacterController::AnimationController;
using CharacterController::AnimState;
using engine::Vec3;

class ClimbFixture : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        content::PlacePlayerManagers(engine::World::Get().ActiveScene(), true);
        // The box is 1 high around y = -0.5, so the floor's top is at y = 0.
        Box({0, -0.5f, 0}, {200, 1, 200});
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
    // The hero at the origin facing +z, settled on the floor.
    void Spawn(bool abilities = true) {
        auto* go = content::hero::BuildHero({0, 0.05f, 0}, 0);
        if (abilities) content::abilities::PlaceAbilities(go);
        hero = go->GetComponent<Player>();
        c = go->GetComponent<AnimationController>();
        c->UseSuperFly = false;
        // One second for the hero to drop the 0.05 he starts above the floor and come to rest.
        Frames(60);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
    void Hold(float forward, bool jump = false) {
        Player::Inputs in;
        in.moveInput = {0.f, forward};
        in.jump = jump;
        hero->SetInputs(in);
    }
    // Read from the physics body, not the transform; the controller is null before Spawn.
    Vec3 Position() const { return c->Body()->Position(); }
    Player* hero = nullptr;
    AnimationController* c = nullptr;
};

}  // namespace climbtest
