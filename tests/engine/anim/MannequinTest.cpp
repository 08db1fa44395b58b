// The mannequin content: its skeleton, the walk clip's documented speed, and the demonstration
// scene running headless through its script with the climb's events.
#include "content/AnimationClips.h"
#include "content/Mannequin.h"
#include "content/MannequinController.h"
#include "content/MannequinDemo.h"
#include "content/MannequinDemoDriver.h"
#include "content/Registration.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Operations.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

using namespace engine;

namespace {

// Checks the mannequin as the game uses it: instances come from the registered templates or the
// demonstration scene, and whole world frames drive them. SetUp registers the content before the
// world is reset and used, and TearDown empties the world again. The tests go from the still
// skeleton, through the distance walked by one instance, to a full run of the scripted scene,
// where flags gathered frame by frame record which states were passed.
class Mannequin : public ::testing::Test {
protected:
    void SetUp() override {
        content::RegisterAll();
        World::Reset();
    }
    void TearDown() override { World::Reset(); }
};

TEST_F(Mannequin, HasTheNamedSkeletonInEveryColourScheme) {
    for (const char* name : {content::kMannequinHero, content::kMannequinCivilian, content::kMannequinWorker,
                             content::kMannequinOfficer}) {
        GameObject* m = Templates::Instantiate(name);
        // Asserts stop the test here, since the lines below use the pointer.
        ASSERT_NE(m, nullptr) << name;
        EXPECT_NE(m->transform().Find("metarig/mixamorig:Hips"), nullptr);
        auto* a = m->GetComponent<Animator>();
        ASSERT_NE(a, nullptr);
        // Relies on the bone values running from 0 without gaps up to LastBone, which is itself
        // not a bone to look up.
        for (int b = 0; b < static_cast<int>(HumanBodyBones::LastBone); ++b)
            EXPECT_NE(a->GetBoneTransform(static_cast<HumanBodyBones>(b)), nullptr) << name << " bone " << b;
        // Standing: the head is about 1.7 up and the feet at the ground.
        EXPECT_NEAR(a->GetBoneTransform(HumanBodyBones::Head)->Position().y, 1.61f, 0.05f);
        EXPECT_NEAR(a->GetBoneTransform(HumanBodyBones::LeftFoot)->Position().y, 0.06f, 0.05f);
        // Every body part hangs on a bone, so it moves with the skeleton.
        auto parts = m->GetComponentsInChildren<MeshRenderer>();
        // Without this, a mannequin with no parts would pass the loop below unchecked.
        EXPECT_FALSE(parts.empty());
        // rfind with start 0 can match only at the beginning of the name, so a result of 0 means
        // the parent's name starts with the bone prefix.
        for (MeshRenderer* r : parts)
            EXPECT_EQ(r->transform().Parent()->gameObject().Name().rfind("mixamorig:", 0), 0u) << r->Name();
    }
    // Hero and bystanders differ in their shirts.
    EXPECT_NE(content::HeroColors().shirt, content::CivilianColors().shirt);
}

TEST_F(Mannequin, WalkMovesTheBodyAtItsDocumentedSpeed) {
    // Turned 90 degrees about Y, the body walks along +X instead of +Z. Speed then shows in x, and
    // any drift in z or y is an error.
    GameObject* m = Templates::Instantiate(content::kMannequinHero, Vec3{0.f}, math::Euler(0, 90, 0));
    auto* a = m->GetComponent<Animator>();
    a->SetFloat("Forward", 0.5f);  // the walk child of the grounded blend
    const double dt = 1.0 / 60;
    for (int i = 0; i < 30; ++i) World::Get().Frame(dt);  // settle into the cycle
    // Taken after half a second, so the blend into the walk does not lower the measured average.
    Vec3 start = m->transform().Position();
    for (int i = 0; i < 180; ++i) World::Get().Frame(dt);
    Vec3 moved = m->transform().Position() - start;
    // 180 frames of 1/60 s are 3 s, hence the division by 3.
    EXPECT_NEAR(moved.x / 3.f, content::clips::kWalkSpeed, 1e-3);
    EXPECT_NEAR(moved.z, 0.f, 1e-3);
    EXPECT_NEAR(moved.y, 0.f, 1e-5);
    // The legs swing: the left foot is not where it stood.
    EXPECT_GT(std::abs(a->GetBoneTransform(HumanBodyBones::LeftUpperLeg)->LocalRotation().x), 0.01f);
}

class ClimbWatcher : public Behaviour {
public:
    void ClimbStart() { ++starts; }
    void ClimbEnd() { ++ends; }
    int starts = 0, ends = 0;
};

TEST_F(Mannequin, DemoSceneRunsItsScriptWithJumpAndClimb) {
    // Keeps the registration to one time per process, even if the test is repeated.
    static bool registered = false;
    if (!registered) {
        Operations::Register<ClimbWatcher>("ClimbStart", &ClimbWatcher::ClimbStart);
        Operations::Register<ClimbWatcher>("ClimbEnd", &ClimbWatcher::ClimbEnd);
        registered = true;
    }
    // Capturing starts before the scene loads, so warnings and errors from loading count too.
    LogCapture log;
    SceneManager::LoadScene(content::kAnimDemoScene);
    World::Get().Frame(1.0 / 60);
    GameObject* hero = GameObject::Find("Hero");
    ASSERT_NE(hero, nullptr);
    // Sits on the hero itself, the object whose clips raise the climb events. Events in the frame
    // already run would not be counted.
    auto* watcher = hero->AddComponent<ClimbWatcher>();
    auto* driver = hero->GetComponent<content::MannequinDemoDriver>();
    auto* a = hero->GetComponent<Animator>();
    bool airborne = false, landed = false, climbed = false, sprinted = false;
    float highest = 0;
    Vec3 start = hero->transform().Position();
    // 1320 frames, or 22 s of scene time, which has to cover the whole script up to the hero
    // standing on the ground again.
    for (int i = 0; i < 60 * 22; ++i) {
        World::Get().Frame(1.0 / 60);
        auto s = a->GetCurrentAnimatorStateInfo(0);
        airborne |= s.IsName("Airborne");
        // Airborne stays set once seen and is updated first, so a landing counts only if a jump
        // came before it.
        landed |= airborne && s.IsName("Landing");
        climbed |= s.IsName("Climb");
        sprinted |= a->GetFloat("Forward") > 1.4f;
        highest = std::max(highest, hero->transform().Position().y);
    }
    EXPECT_TRUE(sprinted);
    EXPECT_TRUE(airborne);
    EXPECT_TRUE(landed);
    EXPECT_TRUE(climbed);
    // Exactly one of each: an event fired twice or a second climb within the 22 s would fail here.
    EXPECT_EQ(watcher->starts, 1);
    EXPECT_EQ(watcher->ends, 1);
    // Measures height above y = 0, so a climb that plays its animation without lifting the body
    // fails.
    EXPECT_GT(highest, content::clips::kClimbHeight * 0.8f);
    EXPECT_TRUE(driver->Grounded());
    EXPECT_NEAR(hero->transform().Position().y, 0.f, 1e-4);
    EXPECT_GT(glm::length(hero->transform().Position() - start), 1.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
