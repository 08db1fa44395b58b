/*
 * Gives each render test an empty world and a fixed screen, and builds tagged cameras at a chosen
 * pose.
 */
#pragma once
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        /* The 16:9 shape matters: expected horizontal extents in the frustum tests are worked out
           from it. */
        engine::Screen::SetSize(1280, 720);
    }
    void TearDown() override { engine::World::Reset(); }

    static engine::Camera* MakeCamera(const engine::Vec3& pos, const engine::Quat& rot, bool ortho = false) {
        auto* go = engine::GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->transform().SetPositionAndRotation(pos, rot);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographic = ortho;
        return cam;
    }
};
