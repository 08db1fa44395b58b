/*
 * Feeds key, mouse and gamepad events into Input, publishes them under control names, and checks
 * the values that gameplay code would read. FrameWith ends the running frame, opens the next,
 * applies the events and then publishes, so the checks after it see that new frame. Input and
 * World are shared static state, so keys held in one test would leak into the next without the
 * fixture's reset.
 */
#include "InputFixture.h"

#include "engine/input/DesktopBindings.h"

#include <set>
#include <string>

using engine::DesktopBindings;
using engine::GamepadAxis;
using engine::Input;
using engine::KeyCode;

namespace {
// A platform frame: the world's frame, then the next frame's events and bindings; checks after it
// see what that next frame's readers will see.
template <typename Events>
void FrameWith(Events events) {
    engine::World::Get().Frame(1.0 / 60.0);
    Input::BeginFrame();
    events();
    // Publishing comes last because it turns the device state just fed into named values; before
    // events() it would miss this frame's input.
    DesktopBindings::Publish();
}
}  // namespace

TEST_F(InputTest, BindingsPublishMovementJumpAndFireFromKeysAndMouse) {
    FrameWith([] {
        Input::FeedKey(KeyCode::D, true);
        Input::FeedKey(KeyCode::S, true);
        Input::FeedKey(KeyCode::Space, true);
        Input::FeedMouseButton(0, true);
    });
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Fire"));

    FrameWith([] {
        // D was not released, so its +1 and A's -1 sum to 0.
        Input::FeedKey(KeyCode::A, true);  // both directions cancel
        Input::FeedKey(KeyCode::Space, false);
    });
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetButton("Fire"));
    // The mouse button is still down from the frame before: the hold lasts, the down edge does
    // not.
    EXPECT_FALSE(Input::GetButtonDown("Fire"));
}

TEST_F(InputTest, MouseMotionDrivesTheMouseAxesForOneFrame) {
    FrameWith([] { Input::FeedMouseMotion({20, -10}); });
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 20 * DesktopBindings::kMouseSensitivity);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -10 * DesktopBindings::kMouseSensitivity);
    // No motion event arrives here, so the axis must fall back to 0 by itself.
    FrameWith([] {});
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
}

TEST_F(InputTest, GamepadSticksUseADeadZoneAndTriggersHoldButtons) {
    FrameWith([] {
        Input::FeedGamepadConnected(true);
        Input::FeedGamepadAxis(GamepadAxis::LeftX, 0.1f);   // inside the dead zone
        Input::FeedGamepadAxis(GamepadAxis::LeftY, -0.8f);  // stick pushed away: up
        Input::FeedGamepadAxis(GamepadAxis::TriggerRight, 0.9f);
    });
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    // The fed -0.8 reads +0.8: the sign is flipped, and the dead zone does not rescale a value
    // outside it.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.8f);
    EXPECT_TRUE(Input::GetButton("Fire"));
    // No stick or trigger release is fed; the disconnect itself has to clear both.
    FrameWith([] { Input::FeedGamepadConnected(false); });
    EXPECT_FALSE(Input::GetButton("Fire"));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(InputTest, AWidgetAndTheBindingsShareAName) {
    Input::SetButtonDown("Jump", /*on-screen widget*/ 7);
    FrameWith([] {});
    EXPECT_TRUE(Input::GetButton("Jump"));  // the idle keyboard does not release the widget's hold
    // Withdrawing the bindings leaves source 7's hold in place.
    DesktopBindings::Unpublish();
    EXPECT_TRUE(Input::GetButton("Jump"));
}

TEST_F(InputTest, TheTableCoversEveryNamedControlOnce) {
    const std::set<std::string> expected = {
        "Horizontal", "Vertical", "Horizontal_R", "Vertical_R", "Mouse X", "Mouse Y", "Fire", "Aim",
        "Jump", "Sprint", "Crouch", "Jab", "Cross", "ShootRope", "Fly", "Action", "Laser", "Flame",
        "Webthrow", "Ballonthrow", "Bubblethrow", "SuperKick", "PropAction", "Reset", "Walk", "Fire2",
        "TurnLeft", "TurnRight"};
    std::set<std::string> names;
    // insert() reports a name already present, which the set comparison below could not show.
    for (const auto& b : DesktopBindings::Table()) EXPECT_TRUE(names.insert(b.name).second) << b.name;
    EXPECT_EQ(names, expected);
}
