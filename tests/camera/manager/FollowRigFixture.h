#pragma once
// A headless scene for the chase and follow cameras: a camera, a plain target object, the input
// hub with the game preset, and a camera rig whose modes each test adds.
#include "camera/CameraManager.h"
#include "camera/configs/Config.h"
#include "camera/input/InputManager.h"
#include "camera/input/ThirdPersonInput.h"
#include "camera/utils/Math.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <functional>

namespace camera_test {

class FollowRigTest : public ::testing::Test {
protected:
    engine::Camera* camera = nullptr;
    engine::GameObject* target = nullptr;
    Game::Character::CameraManager* manager = nullptr;
    float targetYawDeg = 0;
    // Adds the modes under the rig and returns the one to start with.
    std::function<Game::Character::Modes::CameraMode*(engine::Transform& rig)> addModes;

    void SetUp() override { engine::World::Reset(); }
    void TearDown() override {
        for (const char* axis : {"Horizontal_R", "Vertical_R"}) engine::Input::SetAxis(axis, 0);
        engine::World::Reset();
    }

    template <typename Mode, typename Table>
    Mode* AddMode(engine::Transform& rig, const char* name, Table** table) {
        auto* go = engine::GameObject::Create(name, &rig);
        *table = go->AddComponent<Table>();
        startTable_ = *table;
        return go->AddComponent<Mode>();
    }

    void Load() {
        engine::SceneManager::Register("FollowRigTest", [this](engine::Scene&) {
            auto* camObject = engine::GameObject::Create("Main Camera");
            camObject->SetTag("MainCamera");
            camObject->transform().SetPosition({0, 2, -5});
            camera = camObject->AddComponent<engine::Camera>();
            target = engine::GameObject::Create("Target");
            target->transform().SetRotation(engine::math::Euler(0, targetYawDeg, 0));
            engine::GameObject* rig = engine::GameObject::Create("GameCamera");
            auto* input = engine::GameObject::Create("CameraInput", &rig->transform());
            input->AddComponent<Game::Character::InputManager>();
            input->AddComponent<Game::Character::ThirdPersonInput>();
            manager = engine::GameObject::Create("CameraManager", &rig->transform())
                          ->AddComponent<Game::Character::CameraManager>();
            manager->ViewCamera = camera;
            manager->CameraTarget = target;
            manager->ActivateModeOnStart = addModes(rig->transform());
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene("FollowRigTest"));
    }

    // With the start mode's table at its code defaults rather than the game's tuned text (the
    // table loads when the manager first activates its mode).
    void LoadDefaults(double dt = 0.02) {
        Load();
        Frames(1, dt);
        startTable_->LoadCodeDefaults();
    }

    static void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(dt);
    }
    // Moves the target by velocity * dt before each frame.
    void Drive(const engine::Vec3& velocity, int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) {
            target->transform().SetPosition(target->transform().Position() + velocity * static_cast<float>(dt));
            engine::World::Get().Frame(dt);
        }
    }
    void CameraAngles(float& yaw, float& pitch) const {
        Game::Character::Utils::Math::ToSpherical(camera->transform().Forward(), yaw, pitch);
    }

private:
    Game::Character::Configs::Config* startTable_ = nullptr;
};

}  // namespace camera_test
