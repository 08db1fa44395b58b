/*
 * Checks the named buttons and axes that widgets and other code set by hand. Changes go in through
 * SetButtonDown, SetAxis and the like, optionally tagged with a source, and Input combines the
 * sources into one value per name. The first test reads through a component updated by the world,
 * because an edge must last one whole frame whether the change came between frames or in the
 * middle of one; the others read Input directly.
 */
#include "InputFixture.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <functional>
#include <vector>

using engine::Input;

namespace {

// One frame's view of a button. The defaulted comparison lets a whole triple be checked at once.
struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
};

// Reads "Jump" in its Update and may change it afterwards, as a widget in the same frame would.
class Reader : public engine::Behaviour {
public:
    // Gets one entry per Update, so the index equals the frame number within a case.
    std::vector<Seen> seen;
    std::function<void()> afterRead;
    void Update() override {
        seen.push_back({Input::GetButton("Jump"), Input::GetButtonDown("Jump"), Input::GetButtonUp("Jump")});
        if (afterRead) afterRead();
        // One shot: without the clearing, the change would be repeated in the following frames.
        afterRead = nullptr;
    }
};

// Between makes the change before the world's frame runs, so the reader sees it in that frame.
// During makes it after the reader has read, so it shows one frame later.
enum class When { Between, During };
struct Step {
    const char* action;  // "down", "up", "" (nothing)
    When when;
    Seen expected;       // what the reader sees in this frame
};

}  // namespace

TEST_F(InputTest, ButtonEdgesLastOneWholeFrameWhereverTheChangeIsMade) {
    struct Case {
        const char* label;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"set between frames",
         {{"down", When::Between, {true, true, false}},
          {"", When::Between, {true, false, false}},
          {"up", When::Between, {false, false, true}},
          {"", When::Between, {false, false, false}}}},
        // A change during a frame is seen by every reader of the next frame.
        {"set during frames",
         {{"down", When::During, {false, false, false}},
          {"", When::Between, {true, true, false}},
          {"up", When::During, {true, false, false}},
          {"", When::Between, {false, false, true}},
          {"", When::Between, {false, false, false}}}},
        // Held again before release is seen: no second down edge.
        {"repeated down",
         {{"down", When::Between, {true, true, false}},
          {"down", When::Between, {true, false, false}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // SetUp runs once for the whole test, so the reset is repeated here; otherwise a case
        // would inherit the held button and the reader of the one before.
        engine::World::Reset();
        Input::Reset();
        auto* reader = engine::GameObject::Create("reader")->AddComponent<Reader>();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            // Capturing s by reference is fine even when the reader runs this later, since s lives
            // in cases, which outlasts the frame.
            std::function<void()> act = [&s] {
                if (std::string(s.action) == "down") Input::SetButtonDown("Jump");
                if (std::string(s.action) == "up") Input::SetButtonUp("Jump");
            };
            if (s.when == When::Between) act();
            else reader->afterRead = act;
            Frame();
            // Stops the test if Update did not run exactly once, since the next line indexes the
            // entry just added.
            ASSERT_EQ(reader->seen.size(), i + 1);
            EXPECT_EQ(reader->seen[i], s.expected) << "frame " << i;
        }
    }
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameStillShowsBothEdges) {
    Input::SetButtonDown("Fire");
    Input::SetButtonUp("Fire");
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
    // The hold is already over although both edges show: the edges are recorded apart from the
    // held state.
    EXPECT_FALSE(Input::GetButton("Fire"));
}

TEST_F(InputTest, UnpublishedNamesReadZeroAndFalse) {
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::AxisExists("Horizontal"));

    Input::SetAxis("Horizontal", 0.5f);
    EXPECT_TRUE(Input::AxisExists("Horizontal"));
    Input::RemoveAxis("Horizontal");
    EXPECT_FALSE(Input::AxisExists("Horizontal"));
    // A removed axis does not keep its 0.5 but reads as one that was never set.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

TEST_F(InputTest, AxisSourcesCombineByLargestMagnitude) {
    const Input::Source widget = 1, keys = 2;
    Input::SetAxis("Vertical", 0.4f, widget);
    Input::SetAxis("Vertical", -0.9f, keys);
    // 0.9 beats 0.4 by size, and the winner keeps its sign; the values are not added, which would
    // give -0.5.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.9f);
    Input::SetAxis("Vertical", 0.f, keys);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.4f);
    // Registering a taken name shares it and keeps its value.
    Input::RegisterAxis("Vertical", widget);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.4f);
    Input::RemoveAxis("Vertical", widget);
    EXPECT_TRUE(Input::AxisExists("Vertical"));  // the keys still publish it
    // The widget's 0.4 leaves with it, and the keys' last value was 0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(InputTest, ButtonHeldWhileAnySourceHoldsAndRemovalReleases) {
    const Input::Source widget = 1, keys = 2;
    Input::SetButtonDown("Sprint", widget);
    Input::SetButtonDown("Sprint", keys);
    EXPECT_TRUE(Input::GetButtonDown("Sprint"));
    Frame();
    Input::SetButtonUp("Sprint", keys);
    EXPECT_TRUE(Input::GetButton("Sprint"));
    // The widget still holds, so the combined state did not change and there is no up edge.
    EXPECT_FALSE(Input::GetButtonUp("Sprint"));
    Frame();
    // The panel holding the widget closes: its hold goes with it.
    Input::RemoveButton("Sprint", widget);
    EXPECT_FALSE(Input::GetButton("Sprint"));
    // Removing the last holder counts as a release, so readers waiting for the up edge still get
    // it.
    EXPECT_TRUE(Input::GetButtonUp("Sprint"));
    Input::RemoveButton("Sprint", keys);
    // The name lasts until its last source is removed; the widget's removal alone left the keys'
    // entry.
    EXPECT_FALSE(Input::ButtonExists("Sprint"));
}

TEST_F(InputTest, NonFiniteAxisValuesReadZero) {
    Input::SetAxis("Mouse X", std::numeric_limits<float>::quiet_NaN());
    // A NaN let through would spread into whatever is computed from the axis.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
}
