// The input hub: slots, groups, presets, the game preset and the refresh across physics steps.
#include "camera/CameraInstance.h"
#include "camera/extras/CursorLocking.h"
#include "camera/input/InputManager.h"
#include "camera/input/ThirdPersonInput.h"
#include "engine/core/Log.h"
#include "engine/input/DesktopBindings.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Game::Character;

// Refreshes the hub each frame, as the camera manager does before the camera mode updates.
class Refresher : public engine::Behaviour {
public:
    // Has to be set before the first frame, since Update uses it without a check.
    InputManager* hub = nullptr;
    void Update() override { hub->GameUpdate(); }
};

// Reads the fire slot in every physics step, as the player does.
class StepReader : public engine::Behaviour {
public:
    InputManager* hub = nullptr;
    // Gets one entry per physics step, so its length counts the steps as well as recording what
    // they saw.
    std::vector<bool> fire;
    void FixedUpdate() override { fire.push_back(hub->GetInput<bool>(InputType::Fire, false)); }
};

// Puts the hub and the game preset on one object, where a refresh can fill the slots from the
// preset. Tests refresh by hand, except where a Refresher does it inside world frames. World,
// input and the pointer lock are static, so they are reset at both ends of a test.
class InputHub : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Input::Reset();
        CursorLocking::IsLocked = false;
        engine::GameObject* go = engine::GameObject::Create("CameraInput");
        hub = go->AddComponent<InputManager>();
        preset = go->AddComponent<ThirdPersonInput>();
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Input::Reset();
        CursorLocking::IsLocked = false;
    }
    void Refresh() { hub->GameUpdate(); }
    bool Fire() const { return hub->GetInput<bool>(InputType::Fire, false); }

    InputManager* hub = nullptr;
    ThirdPersonInput* preset = nullptr;
};

TEST_F(InputHub, SlotsCarryTheirTypeAndReadTheirDefaultsUntilWritten) {
    for (int i = 0; i < kInputTypeCount; ++i) {
        const Input& slot = hub->GetInput(static_cast<InputType>(i));
        EXPECT_EQ(static_cast<int>(slot.Type), i);
        EXPECT_FALSE(slot.Valid);
        EXPECT_TRUE(slot.Enabled);
    }
    // No refresh has run yet, so the slots are not valid and a read returns whatever default the
    // caller passes.
    EXPECT_EQ(hub->GetInput<engine::Vec2>(InputType::Move, {7, 7}), engine::Vec2(7, 7));
    EXPECT_TRUE(hub->GetInput<bool>(InputType::Jump, true));
    Refresh();
    EXPECT_EQ(hub->GetInputPresetCurrent(), preset);
    EXPECT_TRUE(hub->GetInput(InputType::Jump).Valid);
    // The slot is valid now, so its stored false wins over the default true.
    EXPECT_FALSE(hub->GetInput<bool>(InputType::Jump, true));
    // Never written by the game preset.
    for (InputType t :
         {InputType::Pan, InputType::Zoom, InputType::Die, InputType::WaypointPos, InputType::InputLast})
        EXPECT_FALSE(hub->GetInput(t).Valid);
}

// Frames of 0, 1 and 3 physics steps: every step sees the last refresh, which runs after them.
TEST_F(InputHub, ButtonsAreLevelsHeldFromOneRefreshToTheNext) {
    auto* holder = engine::GameObject::Create("Driver");
    holder->AddComponent<Refresher>()->hub = hub;
    auto* reader = holder->AddComponent<StepReader>();
    reader->hub = hub;
    // Without this frame the first measured one could contain a step of its own, and the step
    // counts below would be off.
    engine::World::Get().Frame(0.02);  // settle the step clock
    reader->fire.clear();

    engine::Input::SetButton("Fire", true);
    engine::World::Get().Frame(0.01);  // no step; the refresh sees the button
    EXPECT_TRUE(reader->fire.empty());
    EXPECT_TRUE(Fire());
    // The 0.01 s left over from the last frame and these 0.06 s make 0.07 s: three steps of 0.02 s
    // with 0.01 s remaining.
    engine::World::Get().Frame(0.06);  // three steps, all after that refresh
    EXPECT_EQ(reader->fire, (std::vector<bool>{true, true, true}));

    engine::Input::SetButton("Fire", false);
    reader->fire.clear();
    engine::World::Get().Frame(0.02);  // one step still sees the held refresh; then released
    EXPECT_EQ(reader->fire, (std::vector<bool>{true}));
    // A released button is a written false, not an unwritten slot, so a caller's default does not
    // come back into play.
    EXPECT_TRUE(hub->GetInput(InputType::Fire).Valid);
    EXPECT_FALSE(Fire());

    // A press that begins and ends between two refreshes is never seen.
    engine::Input::SetButton("Fire", true);
    engine::Input::SetButton("Fire", false);
    reader->fire.clear();
    engine::World::Get().Frame(0.06);
    engine::World::Get().Frame(0.06);
    for (bool f : reader->fire) EXPECT_FALSE(f);
    EXPECT_FALSE(Fire());
}

TEST_F(InputHub, GroupsSwitchTheEnabledFlags) {
    engine::Input::SetAxis("Horizontal_R", 0.5f);
    engine::Input::SetAxis("Horizontal", 1);
    engine::Input::SetButton("Fire", true);
    engine::Input::SetButton("Bubblethrow", true);
    engine::Input::SetButton("Aim", true);

    hub->EnableInputGroup(InputGroup::CameraMove, false);
    Refresh();
    // The group was switched off before the first refresh, so the refresh leaves this slot
    // unwritten, and the reads that follow return the zero or false passed to them.
    EXPECT_FALSE(hub->GetInput(InputType::Rotate).Valid);
    EXPECT_EQ(hub->GetInput<engine::Vec2>(InputType::Rotate, {0, 0}), engine::Vec2(0, 0));
    EXPECT_EQ(hub->GetInput<engine::Vec2>(InputType::Move, {0, 0}), engine::Vec2(0, 0));
    EXPECT_FALSE(hub->GetInput<bool>(InputType::Aim, false));
    EXPECT_TRUE(Fire());

    // Switches the groups on again first, so that what is missing afterwards is due to Character
    // alone: Fire goes, while Bubblethrow, Aim and Move stay.
    hub->EnableInputGroup(InputGroup::All, true);
    hub->EnableInputGroup(InputGroup::Character, false);
    Refresh();
    EXPECT_FALSE(Fire());
    EXPECT_TRUE(hub->GetInput<bool>(InputType::Bubblethrow, false));
    EXPECT_TRUE(hub->GetInput<bool>(InputType::Aim, false));
    // Only the sign is checked, because Move is smoothed and has not reached the full 1 after so
    // few refreshes.
    EXPECT_GT(hub->GetInput<engine::Vec2>(InputType::Move, {0, 0}).x, 0);

    // Fire is still off from the Character group, and enabling None must not bring it back.
    hub->EnableInputGroup(InputGroup::None, true);
    EXPECT_FALSE(hub->GetInput(InputType::Fire).Enabled);
}

TEST_F(InputHub, RotateFallsBackToTheMouseOnlyWithoutStickAndWithALockedPointer) {
    // The mouse counts only with a stick at exactly rest and a locked pointer. Even a deflection
    // of 0.1 replaces the mouse value, and the two are not added together.
    struct Case {
        engine::Vec2 stick;
        bool locked;
        engine::Vec2 expected;
    } cases[] = {
        {{0, 0}, true, {0.3f, -0.2f}},
        {{0, 0}, false, {0, 0}},
        {{0.1f, 0}, true, {0.1f, 0}},
        {{0, -1}, false, {0, -1}},
    };
    engine::Input::SetAxis("Mouse X", 0.3f);
    engine::Input::SetAxis("Mouse Y", -0.2f);
    for (const Case& c : cases) {
        engine::Input::SetAxis("Horizontal_R", c.stick.x);
        engine::Input::SetAxis("Vertical_R", c.stick.y);
        CursorLocking::IsLocked = c.locked;
        Refresh();
        // The default {9, 9} matches no case, so a slot that was never written would be noticed.
        EXPECT_EQ(hub->GetInput<engine::Vec2>(InputType::Rotate, {9, 9}), c.expected)
            << c.stick.x << "," << c.stick.y << " locked " << c.locked;
    }
}

TEST_F(InputHub, MoveGoesThroughThePadFilter) {
    engine::Input::SetAxis("Vertical", 1);
    Refresh();
    EXPECT_NEAR(hub->GetInput<engine::Vec2>(InputType::Move, {}).y, 0.40407f, 1e-4f);
    // Eight more refreshes make nine equal samples, as many as carry weight, so the mean reaches
    // the full deflection.
    for (int i = 0; i < 8; ++i) Refresh();
    EXPECT_NEAR(hub->GetInput<engine::Vec2>(InputType::Move, {}).y, 1, 1e-5f);
}

// The desktop bindings publish the game's names; the preset fills its slots from them.
TEST_F(InputHub, GamePresetFillsItsSlotsFromTheDesktopBindings) {
    using engine::KeyCode;
    for (KeyCode k :
         {KeyCode::W, KeyCode::D, KeyCode::Space, KeyCode::LeftShift, KeyCode::Alpha1, KeyCode::Alpha2,
          KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Q, KeyCode::E, KeyCode::R, KeyCode::F,
          KeyCode::T, KeyCode::C, KeyCode::LeftAlt, KeyCode::Backspace})
        engine::Input::FeedKey(k, true);
    engine::Input::FeedMouseButton(0, true);
    engine::Input::FeedMouseButton(1, true);
    // The order matters: fed keys become named axes and buttons here, and only the refresh after
    // it carries those into the slots.
    engine::DesktopBindings::Publish();
    Refresh();
    engine::Vec2 move = hub->GetInput<engine::Vec2>(InputType::Move, {});
    // Each axis is at full deflection and is filtered by itself. The first refresh gives 0.40407
    // on both, so the diagonal is not scaled down.
    EXPECT_NEAR(move.x, 0.40407f, 1e-4f);
    EXPECT_NEAR(move.y, 0.40407f, 1e-4f);
    for (InputType t :
         {InputType::Aim, InputType::Fire, InputType::Jump, InputType::Sprint, InputType::Crouch,
          InputType::Walk, InputType::Reset, InputType::MeleeArm, InputType::MeleeFoot, InputType::ShootRope,
          InputType::Fly, InputType::Action, InputType::Laser, InputType::Flame, InputType::Webthrow,
          InputType::Ballonthrow, InputType::Bubblethrow})
        EXPECT_TRUE(hub->GetInput<bool>(t, false)) << static_cast<int>(t);

    engine::Input::ReleaseAll();
    engine::DesktopBindings::Publish();
    Refresh();
    EXPECT_FALSE(Fire());
    // Passing true as the default shows that the refresh really wrote a false.
    EXPECT_FALSE(hub->GetInput<bool>(InputType::Jump, true));
}

TEST_F(InputHub, SwitchingToAPresetThatIsNotThereKeepsTheOldOne) {
    Refresh();
    // The object holds no RTS preset. The hub has to go on with the one it has, and the Jump
    // pressed after the change must still arrive through it.
    hub->InputPreset = InputPreset::RTS;
    engine::Input::SetButton("Jump", true);
    Refresh();
    Refresh();
    EXPECT_EQ(hub->GetInputPresetCurrent(), preset);
    EXPECT_TRUE(hub->GetInput<bool>(InputType::Jump, false));
}

TEST(InputHubOnDemand, ASceneWithoutAPlacedHubGetsOneUnderTheCameraRootThatReadsAsNoInput) {
    engine::World::Reset();
    engine::Input::Reset();
    // The scene is empty, so the hub is created by this call. A later call has to return the same
    // one instead of creating another.
    InputManager* hub = InputManager::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject().Name(), "CameraInput");
    ASSERT_NE(hub->transform().Parent(), nullptr);
    EXPECT_EQ(hub->transform().Parent()->gameObject().Name(), CameraInstance::kRootName);
    EXPECT_EQ(InputManager::Instance(), hub);
    EXPECT_FALSE(hub->IsValid());

    // A pressed button makes the later false meaningful: without a preset nothing carries it into
    // the slot.
    engine::Input::SetButton("Fire", true);
    engine::LogCapture log;
    hub->GameUpdate();
    hub->GameUpdate();
    // Two refreshes give one warning, so a scene without a preset does not fill the log frame by
    // frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_FALSE(hub->GetInput(InputType::Fire).Valid);
    EXPECT_FALSE(hub->GetInput<bool>(InputType::Fire, false));
    engine::World::Reset();
    engine::Input::Reset();
}

// A ray through the screen centre of a camera at the origin looking along +Z.
class Waypoints : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Screen::SetSize(800, 600);
        camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    }
    void TearDown() override { engine::World::Reset(); }
    // The box is 1 deep around z, so a ray from the origin meets it at z - 0.5. At 4 by 4 it
    // covers the middle of the view.
    engine::GameObject* Box(float z, bool trigger) {
        engine::GameObject* go = engine::GameObject::Create("Box");
        go->transform().SetPosition({0, 0, z});
        go->AddComponent<engine::BoxCollider>(engine::Vec3{4, 4, 1})->SetIsTrigger(trigger);
        return go;
    }
    engine::Camera* camera = nullptr;
    // Half of the 800 by 600 set in SetUp; the two must change together.
    const engine::Vec2 centre{400, 300};
};

TEST_F(Waypoints, NearestSolidHitOnlyAndNoFalseSuccessAtTheOrigin) {
    // Starts with a value other than zero, so the test can see that a failed search overwrites it.
    // Zero is also a real place, so callers must go by the return value and not by the position.
    engine::Vec3 pos{9, 9, 9};
    EXPECT_FALSE(GameInput::FindWaypointPosition(centre, pos, camera));
    EXPECT_EQ(pos, engine::Vec3(0.f));

    // Only a trigger under the pointer: no position, rather than the world origin.
    Box(5, true);
    pos = {9, 9, 9};
    EXPECT_FALSE(GameInput::FindWaypointPosition(centre, pos, camera));
    EXPECT_EQ(pos, engine::Vec3(0.f));

    // The farther box is added first, so taking the first collider created would give 19.5. The
    // nearer one gives 12 - 0.5 = 11.5, and the trigger at 5 is passed over although it is nearest
    // of all.
    Box(20, false);
    Box(12, false);
    ASSERT_TRUE(GameInput::FindWaypointPosition(centre, pos, camera));
    EXPECT_NEAR(pos.z, 11.5f, 1e-3f);
}

}  // namespace
