// The two-bone solver, the look-at solver, and the animator's IK pass.
#include "AnimTestRig.h"

#include "engine/anim/LookAtIK.h"
#include "engine/anim/TwoBoneIK.h"

#include <glm/geometric.hpp>

using namespace engine;
using namespace animtest;

namespace {

// Solves small joint chains built in code and compares the resulting world positions and
// directions with geometry that can be worked out by hand. SetUp builds a fresh bent arm for each
// test; the look-at and animator tests build their own bodies beside it and leave that arm alone.
// The first three tests call the two-bone solver directly, while the last one goes through
// Evaluate, where behaviours set a goal in the hook and the animator then moves the arm to it.
class IK : public AnimTest {
protected:
    // A shoulder at the origin, an upper arm of 0.3 along +X and a forearm of 0.25, slightly bent.
    void SetUp() override {
        AnimTest::SetUp();
        upper = &GameObject::Create("Upper")->transform();
        middle = &GameObject::Create("Middle", upper)->transform();
        end = &GameObject::Create("End", middle)->transform();
        middle->SetLocalPosition({0.3f, 0, 0});
        // The small bend gives the arm a plane to fold in before any hint is given; a perfectly
        // straight arm would define none.
        middle->SetLocalRotation(math::Euler(0, -10, 0));
        end->SetLocalPosition({0.25f, 0, 0});
    }
    Transform *upper = nullptr, *middle = nullptr, *end = nullptr;
};

TEST_F(IK, TwoBoneReachesReachableTargets) {
    // The arm reaches distances from 0.3 - 0.25 = 0.05 to 0.3 + 0.25 = 0.55. The last target is
    // about 0.063 away, close to the folded limit, and the third about 0.51, close to the
    // stretched one. Each solve starts from the pose the previous one left.
    const Vec3 targets[] = {
        {0.2f, 0.2f, 0.1f}, {0.0f, -0.4f, 0.2f}, {0.5f, 0.1f, 0.0f}, {0.06f, 0.0f, 0.02f}};
    for (const Vec3& t : targets) {
        SolveTwoBoneIK(*upper, *middle, *end, t);
        EXPECT_LT(glm::length(end->Position() - t), 1e-3f) << t.x << "," << t.y << "," << t.z;
        // The bones keep their lengths.
        EXPECT_NEAR(glm::length(middle->Position() - upper->Position()), 0.3f, 1e-4);
        EXPECT_NEAR(glm::length(end->Position() - middle->Position()), 0.25f, 1e-4);
    }
}

TEST_F(IK, TwoBonePointsStraightAtUnreachableTargets) {
    // About 2.45 from the shoulder, far past the reach of 0.55.
    const Vec3 target{2.f, 1.f, -1.f};
    SolveTwoBoneIK(*upper, *middle, *end, target);
    Vec3 dir = glm::normalize(target);
    // The shoulder is at the origin, so the elbow's position is also the direction of the upper
    // arm.
    EXPECT_NEAR(glm::dot(glm::normalize(middle->Position()), dir), 1.f, 1e-5);
    EXPECT_LT(glm::length(end->Position() - dir * 0.55f), 1e-3f);
}

TEST_F(IK, TwoBoneBendsTowardTheHint) {
    const Vec3 target{0.35f, 0, 0};
    // The second pass starts from an arm already bent toward +Y and has to flip it over.
    for (float side : {1.f, -1.f}) {
        Vec3 hint{0.2f, side, 0};
        SolveTwoBoneIK(*upper, *middle, *end, target, hint, 1.f);
        EXPECT_LT(glm::length(end->Position() - target), 1e-3f);
        // With sides 0.3, 0.25 and 0.35 the elbow stands about 0.21 off the line to the target.
        // Multiplying by side makes both passes expect a positive value.
        EXPECT_GT(middle->Position().y * side, 0.1f);
    }
}

TEST_F(IK, LookAtTurnsTheHeadOntoTheTargetWithinTheClamp) {
    auto* body = GameObject::Create("Body");
    auto* spine = GameObject::Create("Spine", &body->transform());
    auto* neck = GameObject::Create("Neck", &spine->transform());
    auto* head = GameObject::Create("Head", &neck->transform());
    spine->transform().SetLocalPosition({0, 1, 0});
    neck->transform().SetLocalPosition({0, 0.5f, 0});
    head->transform().SetLocalPosition({0, 0.1f, 0});
    const Vec3 fwdLocal{0, 0, 1};
    auto lookDir = [&] { return head->transform().Rotation() * fwdLocal; };

    const Vec3 target = head->transform().Position() + Vec3{3, 1, 3};
    SolveLookAt({&spine->transform()}, &neck->transform(), head->transform(), fwdLocal, vec3::Forward, target,
                LookAtWeights{1, 0.3f, 1, 0});
    // Taken after the solve, because turning the spine moves the head, and the direction from its
    // old place would be slightly off.
    Vec3 want = glm::normalize(target - head->transform().Position());
    EXPECT_NEAR(glm::dot(lookDir(), want), 1.f, 1e-4);
    EXPECT_GT(math::EulerAngles(spine->transform().Rotation()).y, 1.f);  // the spine took a share

    // Behind the body with the default clamp: at most 90 degrees from its forward.
    for (auto* t : {&spine->transform(), &neck->transform(), &head->transform()})
        t->SetLocalRotation(kIdentity);
    // The target is almost straight behind, about 179 degrees from forward; the small x offset
    // settles which way to turn. A dot product of 0 with forward means the look stopped at 90
    // degrees.
    SolveLookAt({&spine->transform()}, &neck->transform(), head->transform(), fwdLocal, vec3::Forward,
                head->transform().Position() + Vec3{-0.1f, 0, -5}, LookAtWeights{1, 0, 1, 0.5f});
    EXPECT_NEAR(glm::dot(lookDir(), vec3::Forward), 0.f, 1e-3);
}

class HandReacher : public Behaviour {
public:
    void OnAnimatorIK(int layer) override {
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::LeftHand, target);
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        layers.push_back(layer);
    }
    Vec3 target{0.f};
    std::vector<int> layers;
};

// Writes the left hand's goal; runs in the IK pass by its execution order.
class OrderedReacher : public HandReacher {
public:
    explicit OrderedReacher(int order) { SetExecutionOrder(order); }
};

TEST_F(IK, TheAnimatorsPassCallsTheHookOnIKLayersThenSolves) {
    // Layers are numbered in the order they are added, so the one with the IK pass is number 2 and
    // the hook must be called for that number alone.
    auto c = std::make_shared<AnimatorController>("Arms");
    c->AddLayer("Base Layer")
        .AddState("Hold", ClipBuilder("Hold").Key(0, "mixamorig:LeftArm", kIdentity).Build());
    c->AddLayer("NoIK").AddState("Empty");
    c->AddLayer("Hands").IKPass().AddState("Empty");
    auto* root = GameObject::Create("Body");
    auto* arm = GameObject::Create("mixamorig:LeftArm", &root->transform());
    auto* fore = GameObject::Create("mixamorig:LeftForeArm", &arm->transform());
    auto* hand = GameObject::Create("mixamorig:LeftHand", &fore->transform());
    arm->transform().SetLocalPosition({0.2f, 1.4f, 0});
    fore->transform().SetLocalPosition({0.3f, 0, 0});
    fore->transform().SetLocalRotation(math::Euler(0, -20, 0));
    hand->transform().SetLocalPosition({0.25f, 0, 0});
    auto* a = root->AddComponent<Animator>(c);
    auto* reacher = root->AddComponent<HandReacher>();
    // About 0.41 from the upper arm joint, within the 0.55 reach. The two later targets are about
    // 0.47 and 0.33 away, so a miss means a wrong goal, not a short arm.
    reacher->target = {0.4f, 1.2f, 0.3f};
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftHand), &hand->transform());
    a->Evaluate(0.02);
    EXPECT_EQ(reacher->layers, (std::vector<int>{2}));
    EXPECT_LT(glm::length(hand->transform().Position() - reacher->target), 1e-3f);
    // Goals hold for one pass only.
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.f);

    // A writer with a later execution order runs last and wins, whatever the order of adding.
    reacher->SetEnabled(false);
    // Added before the early one, so a pass that went by the order of adding would let the early
    // goal win.
    auto* late = root->AddComponent<OrderedReacher>(10);
    auto* early = root->AddComponent<OrderedReacher>(-10);
    late->target = {0.3f, 1.1f, 0.35f};
    early->target = {0.5f, 1.3f, 0.1f};
    a->Evaluate(0.02);
    EXPECT_LT(glm::length(hand->transform().Position() - late->target), 1e-3f);
}

}  // namespace
