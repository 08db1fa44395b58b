// Transform utilities and the timing components.
#include "core/DeadTime.h"
#include "core/DisableWithTime.h"
#include "core/ObjectGetFalseWithTime.h"
#include "core/TurnOffIn10sec.h"
#include "core/Utils.h"
#include "engine/math/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec3;
using engine::World;

namespace {
// Checks the transform helpers directly and the timed components by running the world for a number
// of simulated seconds. Run turns seconds into frames of 0.02 s, and the tests look just before
// and just after a delay should end, which brackets it without depending on one exact frame. The
// world is reset around every test, so objects do not carry over from one to the next.
class SmallUtils : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
    void Run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame count, so a quotient that lands
        // slightly below a whole number, as 4.9 / 0.02 may, still gives 245 frames and not 244.
        for (int i = 0, n = static_cast<int>(seconds / 0.02 + 0.5); i < n; ++i) World::Get().Frame(0.02);
    }
};
}  // namespace

// The reference holds Door, Hood, Wheel and the subject Wheel, Hood, Spoiler. Index 0 pairs Wheel
// with Door, so the name decides; index 1 agrees at once; Spoiler has no namesake and keeps its
// zero position. The roots are copied too, whatever their names.
TEST_F(SmallUtils, CopyTransformsMatchesByIndexThenByNameAndSkipsTheRest) {
    GameObject* ref = GameObject::Create("Car");
    ref->transform().SetLocalPosition({1, 2, 3});
    for (const char* n : {"Door", "Hood", "Wheel"}) {
        GameObject* c = GameObject::Create(n, &ref->transform());
        c->transform().SetLocalPosition({5, 5, 5});
        c->transform().SetLocalRotation(engine::math::Euler(0, 90, 0));
    }
    GameObject* subject = GameObject::Create("Wreck");
    GameObject* wheel = GameObject::Create("Wheel", &subject->transform());  // index 0, matched by name
    GameObject* hood = GameObject::Create("Hood", &subject->transform());    // index 1, matched by index
    GameObject* extra = GameObject::Create("Spoiler", &subject->transform());
    Utils::CopyTransforms(ref->transform(), subject->transform());
    EXPECT_EQ(subject->transform().LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(wheel->transform().LocalPosition(), (Vec3{5, 5, 5}));
    EXPECT_EQ(hood->transform().LocalPosition(), (Vec3{5, 5, 5}));
    EXPECT_EQ(extra->transform().LocalPosition(), (Vec3{0, 0, 0}));
}

TEST_F(SmallUtils, DestroyChildrensEmptiesAtOnce) {
    GameObject* panel = GameObject::Create("Panel");
    for (int i = 0; i < 3; ++i) GameObject::Create("Row", &panel->transform());
    World::Get().BeginBuild();  // inside a frame-like context destruction is deferred
    ExtensionMethods::DestroyChildrens(panel->transform());
    // Read before EndBuild, so the rows must already have left the panel while their destruction
    // is still pending.
    EXPECT_EQ(panel->transform().ChildCount(), 0);
    World::Get().EndBuild();
}

TEST_F(SmallUtils, TurnOffDeactivatesAfterItsDelayAndAgainAfterEachEnable) {
    GameObject* g = GameObject::Create("Hint");
    g->AddComponent<TurnOffIn10sec>();
    Run(4.9);
    EXPECT_TRUE(g->ActiveSelf());
    // 4.9 s plus 0.2 s puts the check at 5.1 s, so the delay has to end between the two looks. The
    // second round repeats this from the moment of enabling.
    Run(0.2);
    EXPECT_FALSE(g->ActiveSelf());
    g->SetActive(true);
    Run(4.9);
    EXPECT_TRUE(g->ActiveSelf());
    Run(0.2);
    EXPECT_FALSE(g->ActiveSelf());
}

TEST_F(SmallUtils, RealTimeOffFiresWhilePausedGameTimeOffDoesNot) {
    World::Get().BeginBuild();
    GameObject* real = GameObject::Create("Real");
    real->AddComponent<ObjectGetFalseWithTime>()->disabledTime = 1.f;
    GameObject* game = GameObject::Create("Game");
    game->AddComponent<DisableWithTime>()->time = 1.f;
    World::Get().EndBuild();
    engine::Time::SetTimeScale(0);
    // With the time scale at 0 these 1.5 s count as real time only, so just the real-time delay of
    // 1 s runs out.
    Run(1.5);
    EXPECT_FALSE(real->ActiveSelf());
    EXPECT_TRUE(game->ActiveSelf());
    engine::Time::SetTimeScale(1);
    // The game-time delay starts counting here: had the paused 1.5 s counted, the object would
    // already be off.
    Run(1.1);
    EXPECT_FALSE(game->ActiveSelf());
}

TEST_F(SmallUtils, DeadTimeCanTakeTheWholeHierarchy) {
    World::Get().BeginBuild();
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Shell", &root->transform());
    child->AddComponent<DeadTime>()->destroyRoot = true;
    World::Get().EndBuild();
    // The weak handle does not keep the root alive and turns false once it is destroyed. The
    // component sits on the child, so this shows that destruction reaches up to the root.
    engine::Weak<GameObject> w = root;
    Run(1.4);
    EXPECT_TRUE(w);
    Run(0.2);
    EXPECT_FALSE(w);
}
