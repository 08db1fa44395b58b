// The game scene: the camera manager drives the scene's one rendering camera, following the object
// tagged "Player" when there is one, else with the free mode.
#include "camera/CameraManager.h"
#include "camera/collision/CameraCollision.h"
#include "camera/effects/EffectManager.h"
#include "camera/effects/Fall.h"
#include "camera/modes/FreeCameraMode.h"
#include "camera/configs/Config.h"
#include "camera/modes/ThirdPersonCameraMode.h"
#include "content/Registration.h"
#include "content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

using Game::Character::CameraManager;

// Covers the whole chain in one run: who owns the camera, flight by input, and an effect played on
// top.
TEST(CameraInGameScene, ManagerDrivesTheOneCameraWithTheFreeMode) {
    engine::World::Reset();
    content::RegisterAll();
    // The game scene without its hero flies freely.
    engine::SceneManager::Register("GameWithoutHero", [](engine::Scene& scene) {
        content::BuildGameScene(scene);
        // The hero is removed while the scene is still being built, so the manager finds no tagged
        // object when it starts.
        for (engine::GameObject* hero : engine::GameObject::FindGameObjectsWithTag("Player"))
            engine::World::Get().DestroyImmediate(hero);
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("GameWithoutHero"));
    // One frame lets the manager start and activate its mode before anything is read from it.
    engine::World::Get().Frame(0.02);
    CameraManager* manager = CameraManager::Instance();
    ASSERT_NE(manager, nullptr);
    engine::Camera* camera = manager->ViewCamera.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, engine::Camera::main());
    int rendering = 0;
    // Cameras that draw into a texture are not counted; exactly one may draw to the screen.
    for (engine::Camera* c : engine::Camera::allCameras())
        if (!c->targetTexture) ++rendering;
    EXPECT_EQ(rendering, 1);
    if (auto* free = camera->GetComponent<engine::FreeCamera>()) {
        EXPECT_FALSE(free->Enabled()) << "only the manager moves it";
    }
    // The cast gives null both for no mode and for a mode of another type, so one check covers
    // both.
    EXPECT_NE(dynamic_cast<Game::Character::Modes::FreeCameraMode*>(manager->GetCurrentCameraMode()), nullptr);
    EXPECT_NE(Game::Character::CameraCollision::Instance(), nullptr);
    ASSERT_NE(Game::Character::Effects::EffectManager::Instance(), nullptr);

    // Flying forward moves the camera along its view.
    const engine::Vec3 start = camera->transform().Position();
    // Taken before the flight, so the movement is measured along the view the camera started with.
    // More than one unit in half a second is required.
    const engine::Vec3 forward = camera->transform().Forward();
    engine::Input::SetAxis("Vertical", 1);
    for (int i = 0; i < 30; ++i) engine::World::Get().Frame(1.0 / 60);
    // Without this the camera would keep flying and the dip below could not end where it began.
    engine::Input::SetAxis("Vertical", 0);
    const engine::Vec3 moved = camera->transform().Position() - start;
    EXPECT_GT(engine::math::Dot(moved, forward), 1.f);

    // A tuned landing dip plays and ends where it began.
    auto* fall = Game::Character::Effects::EffectManager::Instance()->Create<Game::Character::Effects::Fall>();
    fall->ImpactVelocity = 12;
    const engine::Vec3 before = camera->transform().Position();
    fall->Play();
    float lowest = before.y;
    // The height is sampled after every frame for one second, because the dip is over by the end
    // and its lowest point would be missed. It must exceed 0.05 and leave less than 0.0001 behind.
    for (int i = 0; i < 60; ++i) {
        engine::World::Get().Frame(1.0 / 60);
        lowest = std::min(lowest, camera->transform().Position().y);
    }
    EXPECT_LT(lowest, before.y - 0.05f);
    EXPECT_LT(engine::math::Distance(camera->transform().Position(), before), 1e-4f);
    // There is no fixture to clean up. If an assertion returns early this is skipped, but the next
    // test resets the world at its own start.
    engine::World::Reset();
}

TEST(CameraInGameScene, FollowsTheObjectTaggedPlayerFromTheStart) {
    engine::World::Reset();
    content::RegisterAll();
    engine::GameObject* runner = nullptr;
    // Captures runner by reference, so the scene must be loaded while this test is still running.
    engine::SceneManager::Register("GameWithRunner", [&](engine::Scene& scene) {
        content::BuildGameScene(scene);
        // A plain stand-in for the hero, high above the roofs so nothing comes between.
        runner = engine::GameObject::Create("Runner");
        runner->SetTag("Player");
        runner->transform().SetPosition({0, 300, 0});
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("GameWithRunner"));
    engine::World::Get().Frame(0.02);
    CameraManager* manager = CameraManager::Instance();
    ASSERT_NE(manager, nullptr);
    auto* follow = dynamic_cast<Game::Character::Modes::ThirdPersonCameraMode*>(manager->GetCurrentCameraMode());
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(manager->CameraTarget.Get(), runner);
    engine::Camera* camera = manager->ViewCamera.Get();

    // Running ahead at 5 units a second for 3 s: the camera stays behind at the table's distance.
    for (int i = 0; i < 180; ++i) {
        // The runner moves before the frame, so the camera follows its newest position. Over 180
        // frames of 5/60 it covers 15 units.
        runner->transform().SetPosition(runner->transform().Position() + engine::Vec3{0, 0, 5.f / 60});
        engine::World::Get().Frame(1.0 / 60);
    }
    const engine::Vec3 cam = camera->transform().Position();
    const engine::Vec3 hero = runner->transform().Position();
    EXPECT_LT(cam.z, hero.z - 1.f);
    // Read from the configuration in use, so retuning the table does not break the test. The
    // distance is measured to the mode's own target point, not to the runner's origin.
    const float distance = follow->Configuration()->GetFloat("Distance");
    EXPECT_NEAR(engine::math::Distance(cam, follow->CameraTargetPoint()), distance, 0.05f);
    // A dot product above 0.9 means the view is less than about 26 degrees away from the runner.
    EXPECT_GT(engine::math::Dot(camera->transform().Forward(), engine::math::Normalized(hero - cam)), 0.9f);
    engine::World::Reset();
}

}  // namespace
