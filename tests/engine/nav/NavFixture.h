#pragma once
// A clean world per test and a small walled yard baked on the real mesh.
#include "engine/nav/DetourNavMesh.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace nav_test {

class NavTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }

    static engine::GameObject* Box(engine::GameObject* parent, const engine::Vec3& pos, const engine::Vec3& size,
                                   bool trigger = false) {
        auto* go = engine::GameObject::Create("Box", parent ? &parent->transform() : nullptr);
        go->transform().SetPosition(pos);
        go->AddComponent<engine::BoxCollider>(size)->SetIsTrigger(trigger);
        return go;
    }

    // A 100 x 100 ground slab (top at y = 0) centred on the origin; `wall` adds a 40 x 4 wall
    // across the middle along x, from x = -20 to 20.
    engine::GameObject* Yard(bool wall) {
        yard_ = engine::GameObject::Create("Yard");
        Box(yard_, {0.f, -1.f, 0.f}, {100.f, 2.f, 100.f});
        if (wall) Box(yard_, {0.f, 2.f, 0.f}, {40.f, 4.f, 4.f});
        return yard_;
    }

    // Bakes everything added within `radius` of the origin.
    static void Bake(float radius = 60.f) {
        engine::NavMesh& m = engine::NavMesh::Get();
        m.UpdateAround({0.f, 0.f, 0.f}, radius);
        m.BakeNow();
    }

    static void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(dt);
    }

    engine::GameObject* yard_ = nullptr;
};

}  // namespace nav_test
