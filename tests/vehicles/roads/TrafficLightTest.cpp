// Traffic lights: the phase from the level clock, the walk through the colours, and the objects
// each colour shows.
#include "vehicles/TrafficLight.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Game::Traffic;
using C = TrafficLight::TrafficLightColor;

namespace {

// Checks the colour a traffic light shows at a given time and the lamps that go with it. The tests
// build lights with Make, set their phase with Resync and, where the sequence matters, move them
// on with Tick, passing the time in themselves instead of running world frames. Two lights that
// differ only in RedFirst should run half a loop apart, so they are opposite except when both are
// yellow.
class Lights : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }

    // Fills in RedFirst and the entries before EndBuild, and CycleTime is expected to be ready
    // straight after. Every call overwrites lamps with those of the newest light.
    TrafficLight* Make(bool redFirst, float red = 10.f, float yellow = 2.f, float green = 10.f) {
        engine::World::Get().BeginBuild();
        auto* go = engine::GameObject::Create("Light");
        auto* l = go->AddComponent<TrafficLight>();
        l->RedFirst = redFirst;
        for (int i = 0; i < 3; ++i) lamps[i] = engine::GameObject::Create("Lamp", &go->transform());
        l->LightAndObjects = {{C::Red, red, {lamps[0]}}, {C::Yellow, yellow, {lamps[1]}}, {C::Green, green, {lamps[2]}}};
        engine::World::Get().EndBuild();
        return l;
    }
    engine::GameObject* lamps[3] = {};
};

}  // namespace

TEST_F(Lights, PhaseFromTheLevelClock) {
    // The loop is red 10, yellow 2, green 10, yellow 2, so 24 s, and a RedFirst light starts 5 s
    // into it. At 24.5 it is at 29.5 - 24 = 5.5, in red with 4.5 s left. The other light is 12 s
    // further on.
    const struct {
        bool redFirst;
        double now;
        C color;
        float left;
    } cases[] = {
        {true, 0.0, C::Red, 5.f},     {false, 0.0, C::Green, 5.f}, {true, 13.0, C::Green, 4.f},
        {false, 13.0, C::Red, 4.f},   {true, 6.0, C::Yellow, 1.f}, {false, 6.0, C::Yellow, 1.f},
        {true, 24.5, C::Red, 4.5f},
    };
    for (const auto& c : cases) {
        TrafficLight* l = Make(c.redFirst);
        // Half of the 24 s loop, not the 22 s sum of the three entries.
        EXPECT_EQ(l->CycleTime(), 12.f);
        l->Resync(c.now);
        EXPECT_EQ(l->CurrentColor(), c.color) << c.redFirst << " at " << c.now;
        EXPECT_NEAR(l->RemainingTime(c.now), c.left, 1e-4f) << c.redFirst << " at " << c.now;
        // Exactly the current colour's lamp shows.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(lamps[i]->ActiveSelf(), i == static_cast<int>(c.color));
    }
}

TEST_F(Lights, WalksThroughYellowAndHoldsTheEndColours) {
    TrafficLight* a = Make(true);
    // Copied now because the next Make replaces the fixture's lamps with those of b.
    engine::GameObject* aLamps[3] = {lamps[0], lamps[1], lamps[2]};
    TrafficLight* b = Make(false);
    a->Resync(0.0);
    b->Resync(0.0);
    std::string seqA, seqB;
    auto letter = [](C c) { return c == C::Red ? 'R' : c == C::Yellow ? 'Y' : 'G'; };
    // None differs from any real colour, so the first colour shown is recorded too.
    C lastA = C::None, lastB = C::None;
    for (int step = 0; step <= 3000; ++step) {  // 60 s of 0.02 s steps
        // Multiplying rather than summing keeps rounding errors from building up, so the 1e-9
        // comparisons below find their step.
        const double now = step * 0.02;
        a->Tick(now);
        b->Tick(now);
        if (a->CurrentColor() != lastA) seqA += letter(lastA = a->CurrentColor());
        if (b->CurrentColor() != lastB) seqB += letter(lastB = b->CurrentColor());
        // Both yellow at the same moments, otherwise opposite.
        EXPECT_EQ(a->CurrentColor() == C::Yellow, b->CurrentColor() == C::Yellow) << now;
        if (a->CurrentColor() != C::Yellow) {
            EXPECT_NE(a->CurrentColor(), b->CurrentColor()) << now;
        }
        // Red lasts 5 s, then the 2 s yellow; green begins at 7 s and runs 10 s.
        if (std::abs(now - 4.9) < 1e-9) {
            EXPECT_EQ(a->CurrentColor(), C::Red);
        }
        if (std::abs(now - 5.1) < 1e-9) {
            EXPECT_EQ(a->CurrentColor(), C::Yellow);
        }
        if (std::abs(now - 16.9) < 1e-9) {
            EXPECT_EQ(a->CurrentColor(), C::Green);
        }
        if (std::abs(now - 18.9) < 1e-9) {
            EXPECT_EQ(a->CurrentColor(), C::Yellow);
        }
        if (std::abs(now - 28.9) < 1e-9) {
            EXPECT_EQ(a->CurrentColor(), C::Red);
        }
    }
    // Changes fall at 5, 7, 17, 19, 29, 31, 41, 43, 53 and 55 s: ten changes in 60 s, so eleven
    // letters.
    EXPECT_EQ(seqA, "RYGYRYGYRYG");
    EXPECT_EQ(seqB, "GYRYGYRYGYR");
    EXPECT_TRUE(aLamps[1]->ActiveSelf() || aLamps[0]->ActiveSelf() || aLamps[2]->ActiveSelf());
}

TEST_F(Lights, SingleEntryIsQuarteredAndHeld) {
    engine::World::Get().BeginBuild();
    auto* l = engine::GameObject::Create("Light")->AddComponent<TrafficLight>();
    l->RedFirst = true;
    l->LightAndObjects = {{C::Red, 8.f, {}}};
    engine::World::Get().EndBuild();
    // 8 / 4 = 2.
    EXPECT_EQ(l->CycleTime(), 2.f);
    l->Resync(0.0);
    EXPECT_EQ(l->CurrentColor(), C::Red);
    // Runs for 10 s, five times the cycle time, with no second entry to change to.
    for (int step = 0; step <= 500; ++step) {
        l->Tick(step * 0.02);
        EXPECT_EQ(l->CurrentColor(), C::Red);
    }
}
