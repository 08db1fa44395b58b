/*
 * Checks the device side of Input: key edges, the mouse acting as a finger, touch phases and the
 * release of what is held. Events are fed and read straight back, then a frame boundary is crossed
 * to tell what lasts, such as a held key, from what belongs to one frame, such as edges and
 * deltas.
 */
#include "InputFixture.h"

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;

TEST_F(InputTest, KeyEdgesFollowFramesAndRepeatsAreIgnored) {
    Input::FeedKey(KeyCode::Escape, true);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frame();
    Input::FeedKey(KeyCode::Escape, true);  // auto-repeat
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Frame();
    Input::FeedKey(KeyCode::Escape, false);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));  // out of range reads released
}

TEST_F(InputTest, MouseActsAsOneFingerUntilATouchScreenIsSeen) {
    Input::FeedMouseMove({100, 50});
    Input::FeedMouseButton(0, true);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 50));

    Frame();
    Input::FeedMouseMove({110, 40});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position minus the old: (110 - 100, 40 - 50).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, -10));
    EXPECT_EQ(Input::MouseDelta(), Vec2(10, -10));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::MouseDelta(), Vec2(0, 0));

    Input::FeedMouseButton(0, false);
    // The ended touch still counts in the frame of its release, so readers can see the phase; it
    // is gone after the next boundary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);

    Input::SetTouchSupported(true);
    // With touch support on, the same press that made a touch above makes none.
    Input::FeedMouseButton(0, true);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ATapWithinOneFrameShowsItsBeginThenItsEnd) {
    Input::SetTouchSupported(true);
    Input::FeedTouch(3, TouchPhase::Began, {10, 10});
    // The end arrives before a frame boundary, so it is held back one frame; otherwise a reader
    // polling once per frame would miss the beginning.
    Input::FeedTouch(3, TouchPhase::Ended, {12, 10});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // Motion of a finger never seen to begin is ignored; an index out of range reads a blank touch.
    Input::FeedTouch(9, TouchPhase::Moved, {1, 1});
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingWithUpEdges) {
    Input::FeedKey(KeyCode::W, true);
    Input::FeedMouseButton(1, true);
    Frame();
    // The frame before this clears the down edges, leaving plain holds to be released.
    Input::ReleaseAll();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::AnyKey());
}
