// The single-clip player: play once, loop, stop, events.
#include "AnimTestRig.h"

#include "engine/anim/Animation.h"
#include "engine/scene/Operations.h"

using namespace engine;
using namespace animtest;

namespace {

// Plays single clips on a small door and checks pose, playing state and events after a known
// number of frames. A clip names its event as text; the operation registry maps that name to a
// method of Door, and the component on the root counts the calls. The clip turns the child found
// by the name Hinge, whose local rotation the tests read.
class Door : public Behaviour {
public:
    void Opened() { ++opened; }
    int opened = 0;
};

class ClipPlayer : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        // SetUp runs for each test, but the static flag lets the registration happen once per
        // process.
        static bool registered = false;
        if (!registered) Operations::Register<Door>("Opened", &Door::Opened);
        registered = true;
        root = GameObject::Create("Door");
        hinge = &GameObject::Create("Hinge", &root->transform())->transform();
        door = root->AddComponent<Door>();
    }
    GameObject* root = nullptr;
    Transform* hinge = nullptr;
    Door* door = nullptr;
};

TEST_F(ClipPlayer, PlaysOnceToItsEndThenStops) {
    auto open = ClipBuilder("Open")
                    .Length(1)
                    .Key(0, "Hinge", kIdentity)
                    .Key(1, "Hinge", math::Euler(0, 90, 0))
                    .Event(1.0, "Opened")
                    .Build();
    auto* anim = root->AddComponent<Animation>();
    // Switched off before the clip is set, so that playback waits for the explicit Play.
    anim->playAutomatically = false;
    anim->SetClip(open);
    EXPECT_FALSE(anim->IsPlaying());
    ASSERT_TRUE(anim->Play("Open"));
    // 25 frames of 0.02 s reach 0.5 s, halfway between the keys at 0 and 90 degrees.
    for (int i = 0; i < 25; ++i) World::Get().Frame(0.02);
    EXPECT_TRUE(anim->IsPlaying("Open"));
    EXPECT_NEAR(math::EulerAngles(hinge->LocalRotation()).y, 45.f, 0.5f);
    // Now 1.3 s in, past the end: the last pose is held, and the event placed exactly at the end
    // has fired once.
    for (int i = 0; i < 40; ++i) World::Get().Frame(0.02);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(math::EulerAngles(hinge->LocalRotation()).y, 90.f, 1e-2);
    EXPECT_EQ(door->opened, 1);
    // Playing again starts over.
    anim->Play();
    // No frame has run since Play, so the starting pose must be applied by the call itself.
    EXPECT_NEAR(math::EulerAngles(hinge->LocalRotation()).y, 0.f, 1e-2);
    EXPECT_FALSE(anim->Play("Missing"));
}

TEST_F(ClipPlayer, LoopsUntilStopped) {
    auto spin = ClipBuilder("Spin")
                    .Length(0.5)
                    .Loop()
                    .Key(0, "Hinge", kIdentity)
                    .Key(0.25, "Hinge", math::Euler(0, 90, 0))
                    .Build();
    auto* anim = root->AddComponent<Animation>(spin);  // plays by itself
    // 2 s is four whole turns of the 0.5 s loop, which brings the clip time back to 0.
    for (int i = 0; i < 100; ++i) World::Get().Frame(0.02);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_NEAR(anim->time(), 0.0f, 1e-3);
    anim->Stop();
    World::Get().Frame(0.02);
    EXPECT_FALSE(anim->IsPlaying());
}

}  // namespace
