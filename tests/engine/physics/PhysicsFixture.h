/*
 * Resets the world before and after a test, so objects made by Box and Ball do not carry over into
 * the next one. Both builders set the position before they add the collider, then return a handle
 * to the object or its body. Steps then moves the simulation on by hand.
 */
#pragma once
// A clean world per test and small builders for physical objects.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace physics_test {

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }

    static engine::GameObject* Box(const engine::Vec3& pos, const engine::Vec3& size, bool trigger = false) {
        auto* go = engine::GameObject::Create("Box");
        go->transform().SetPosition(pos);
        go->AddComponent<engine::BoxCollider>(size)->SetIsTrigger(trigger);
        return go;
    }
    static engine::Rigidbody* Ball(const engine::Vec3& pos, float radius = 0.5f, float mass = 1.f) {
        auto* go = engine::GameObject::Create("Ball");
        go->transform().SetPosition(pos);
        go->AddComponent<engine::SphereCollider>(radius);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    // Drives the physics world directly in steps of 0.02 s, so 50 steps make one simulated second.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::PhysicsWorld::Get().OnFixedStep(0.02);
    }
};

}  // namespace physics_test
