// The scripted route: legs in order, skipped when unavailable, cut off at their time, controls
// released between legs, and round again after the last.
#include "content/autoplay/AutoplayRoute.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ap = content::autoplay;
using engine::World;

namespace {

// The legs live in a list outside the fixture, and their begin callbacks capture it. Clearing the
// list at both ends keeps a leg from calling into a fixture that is gone.
class AutoplayRouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        ap::ClearLegs();
    }
    void TearDown() override {
        ap::ClearLegs();
        World::Reset();
    }
    // One route frame, then one world frame of 0.1 s.
    void Step() {
        ap::Frame();
        World::Get().Frame(0.1);
    }
    std::vector<std::string> begun;
    // Makes a leg that logs its name when it begins, holds a button of the same name while it runs
    // and reports itself done once its time reaches doneAfter.
    ap::Leg Leg(std::string name, int order, double doneAfter, double maxSeconds = 100) {
        ap::Leg leg;
        leg.name = name;
        leg.order = order;
        leg.maxSeconds = maxSeconds;
        leg.begin = [this, name] { begun.push_back(name); };
        leg.step = [doneAfter, name](double t) {
            ap::Button(name, true);
            return t >= doneAfter;
        };
        return leg;
    }
};

TEST_F(AutoplayRouteTest, LegsRunInOrderSkipTheUnavailableAndStartAgainAfterTheLast) {
    bool thirdAvailable = false;
    // Added out of order on purpose: the order numbers 10, 20 and 30 decide, not the sequence of
    // the calls.
    ap::AddLeg(Leg("second", 20, 0.25));
    ap::AddLeg(Leg("first", 10, 0.25));
    ap::Leg third = Leg("third", 30, 0.25);
    third.available = [&] { return thirdAvailable; };
    ap::AddLeg(third);

    // With steps of 0.1 s a leg of 0.25 s ends at 0.3 s. Eight steps are enough to complete two
    // legs and begin the first again, with the unavailable third passed over.
    for (int i = 0; i < 8; ++i) Step();
    EXPECT_EQ(begun, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(ap::CompletedLegs(), 2);

    // Availability is asked anew as the route goes round, so the leg joins in without being added
    // again.
    thirdAvailable = true;
    while (ap::CurrentLeg() != "third") Step();
    EXPECT_EQ(begun.back(), "third");
}

TEST_F(AutoplayRouteTest, ALegThatNeverFinishesIsCutOffAndItsControlsAreReleased) {
    ap::AddLeg(Leg("stuck", 10, 1e9, 0.5));
    ap::AddLeg(Leg("next", 20, 1e9));
    Step();
    Step();
    EXPECT_TRUE(engine::Input::GetButton("stuck"));
    // Together with the two steps above this allows 0.8 s at most, past the leg's limit of 0.5 s.
    for (int i = 0; i < 6 && ap::CurrentLeg() == "stuck"; ++i) Step();
    EXPECT_EQ(ap::CurrentLeg(), "next");
    EXPECT_EQ(ap::CompletedLegs(), 0);  // a cut-off is not a completion
    // One more step lets the new leg press its button and the release of the old one reach the
    // input.
    Step();
    EXPECT_FALSE(engine::Input::GetButton("stuck"));
    EXPECT_TRUE(engine::Input::GetButton("next"));
}

}  // namespace
