/*
 * Builds a small scene in an empty world and steps it frame by frame, while the modes and the
 * probe write each hook they receive into one shared log that the tests read to check order. SetUp
 * empties the world and the log, Load builds the scene, and Frame advances it. The switches
 * withTarget, startMode and extraModes take effect only if set before Load, and the object
 * pointers are valid only after it. Tests usually clear the log just before the step they examine.
 */
#pragma once
// A headless scene with a camera, a static target and a camera rig: the manager and its modes as
// children of one parent. Test modes place the camera at a fixed pose and log their hooks.
#include "camera/CameraManager.h"
#include "camera/effects/EffectManager.h"
#include "camera/input/InputManager.h"
#include "camera/modes/CameraMode.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace camera_test {

using Game::Character::CameraManager;
using Game::Character::Modes::CameraMode;
namespace Modes = Game::Character::Modes;
using engine::Vec3;

// The static inside an inline function gives one log for the whole test program, shared by the
// modes, the probe and the effects.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

// SetCameraTarget, Init and GameUpdate log and then pass on to CameraMode, so its own work still
// happens. The other hooks replace the base behaviour, which leaves the fixed pose as this mode's
// only effect on the camera.
class PoseMode : public CameraMode {
public:
    Modes::Type kind = Modes::Type::ThirdPerson;
    Vec3 pos{0.f};
    engine::Quat rot{1.f, 0.f, 0.f, 0.f};
    float fov = 60;

    Modes::Type Type() const override { return kind; }
    void SetCameraTarget(engine::GameObject* t) override {
        Log("SetCameraTarget");
        CameraMode::SetCameraTarget(t);
    }
    void Init() override {
        Log("Init");
        CameraMode::Init();
    }
    void OnActivate() override { Log("OnActivate"); }
    void OnDeactivate() override { Log("OnDeactivate"); }
    void Reset() override { Log("Reset"); }
    void GameUpdate() override {
        Log("GameUpdate");
        CameraMode::GameUpdate();
    }
    void FixedStepUpdate() override { Log("FixedStepUpdate"); }
    // The fields are read at each call, so a test can change pos or rot while running and see it
    // in the next placement. Without a view camera only the log entry is made.
    void PostUpdate() override {
        Log("PostUpdate");
        if (engine::Camera* cam = ViewCameraComponent()) {
            cam->transform().SetPositionAndRotation(pos, rot);
            cam->fieldOfView = fov;
        }
    }

private:
    // Entries look like "A.Init". Tests match them exactly, so renaming a rig object or a hook
    // string changes what they find.
    void Log(const std::string& hook) { HookLog().push_back(Name() + "." + hook); }
};

// Logs its frame hooks, running after the manager in each phase.
class HookProbe : public engine::Behaviour {
public:
    void Update() override { HookLog().push_back("probe.Update"); }
    void LateUpdate() override { HookLog().push_back("probe.LateUpdate"); }
};

class CameraRigTest : public ::testing::Test {
protected:
    engine::Camera* camera = nullptr;
    engine::GameObject* target = nullptr;
    CameraManager* manager = nullptr;
    // Adds objects to the rig (parent given) before the scene's creation hooks run.
    std::function<void(engine::Transform& rig)> extraModes;
    bool withTarget = true;
    std::string startMode = "A";

    // The world goes first, so anything its objects log while being destroyed is cleared as well.
    void SetUp() override {
        engine::World::Reset();
        HookLog().clear();
    }
    void TearDown() override {
        // The time scale is global and would otherwise carry a pause over into the next test.
        engine::Time::SetTimeScale(1);
        engine::World::Reset();
    }

    static PoseMode* AddPoseMode(engine::Transform& rig, const std::string& name, Modes::Type kind, Vec3 pos,
                                 engine::Quat rot) {
        auto* mode = engine::GameObject::Create(name, &rig)->AddComponent<PoseMode>();
        mode->kind = kind;
        mode->pos = pos;
        mode->rot = rot;
        return mode;
    }

    void Load() {
        // The callback captures this fixture, so the scene may be loaded only while the fixture is
        // alive.
        engine::SceneManager::Register("CameraRigTest", [this](engine::Scene&) {
            auto* camObject = engine::GameObject::Create("Main Camera");
            camObject->SetTag("MainCamera");
            // Differs from the poses of both A and B, so an unchanged position shows that no mode
            // has placed the camera.
            camObject->transform().SetPosition({0, 5, -10});
            camera = camObject->AddComponent<engine::Camera>();
            if (withTarget) target = engine::GameObject::Create("Target");
            engine::GameObject* rig = engine::GameObject::Create("GameCamera");
            auto* managerObject = engine::GameObject::Create("CameraManager", &rig->transform());
            manager = managerObject->AddComponent<CameraManager>();
            manager->ViewCamera = camera;
            if (withTarget) manager->CameraTarget = target;
            a = AddPoseMode(rig->transform(), "A", Modes::Type::ThirdPerson, {0, 2, -6}, engine::math::Euler(10, 0, 0));
            b = AddPoseMode(rig->transform(), "B", Modes::Type::Orbit, {8, 3, 2}, engine::math::Euler(20, 270, 0));
            if (extraModes) extraModes(rig->transform());
            if (startMode == "A") manager->ActivateModeOnStart = a;
            engine::GameObject::Create("Effects", &rig->transform())
                ->AddComponent<Game::Character::Effects::EffectManager>();
            engine::GameObject::Create("Probe")->AddComponent<HookProbe>();
        });
        // A failed assertion here leaves only Load; the calling test carries on unless it checks
        // for itself.
        ASSERT_TRUE(engine::SceneManager::LoadScene("CameraRigTest"));
    }

    static void Frame(double dt = 1.0 / 60) { engine::World::Get().Frame(dt); }
    Vec3 CamPos() const { return camera->transform().Position(); }

    PoseMode* a = nullptr;
    PoseMode* b = nullptr;
};

}  // namespace camera_test
