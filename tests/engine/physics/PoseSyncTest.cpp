// The pose sync follows only what moved: moves below a parent, re-parenting, bodies leaving and
// rejoining the world, and a body's own shapes and followers, which hold still in their body while
// it flies far from the origin.
#include "PhysicsFixture.h"
#include "engine/physics/detail/BulletState.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// The collider a ray straight down at (x, z) meets first, or null.
Collider* Below(float x, float z) {
    RaycastHit hit;
    if (!Physics::Raycast(Vec3{x, 20.f, z}, Vec3{0.f, -1.f, 0.f}, &hit, 40.f)) return nullptr;
    return hit.collider;
}

// Each case moves a static collider by some transform above or at it, after the world has synced
// and stepped (every transform read and clean), and again without a step between the moves.
TEST_F(PhysicsTest, StaticCollidersFollowEveryMoveAlongTheirParentChain) {
    Transform& root = GameObject::Create("Root")->transform();
    Transform& mid = GameObject::Create("Mid", &root)->transform();
    Transform& other = GameObject::Create("Other")->transform();
    GameObject* leaf = GameObject::Create("Leaf", &mid);
    auto* box = leaf->AddComponent<BoxCollider>(Vec3{1.f});
    struct Case {
        const char* what;
        std::function<void()> move;
        float x;  // where the box is then (z stays 0)
    };
    const std::vector<Case> cases = {
        {"own move", [&] { leaf->transform().SetLocalPosition({2, 0, 0}); }, 2.f},
        {"parent moved", [&] { mid.SetLocalPosition({3, 0, 0}); }, 5.f},
        {"root moved", [&] { root.SetPosition({-10, 0, 0}); }, -5.f},
        {"root moved twice before a sync", [&] {
             root.SetPosition({20, 0, 0});
             root.SetPosition({30, 0, 0});
         }, 35.f},
        {"moved to another parent, keeping its local pose", [&] {
             leaf->transform().SetParent(&other, false);
         }, 2.f},
        {"the old parent moved", [&] { mid.SetLocalPosition({50, 0, 0}); }, 2.f},
        {"the new parent moved", [&] { other.SetPosition({-20, 0, 0}); }, -18.f},
        {"back, keeping the world pose, then the old chain moved", [&] {
             leaf->transform().SetParent(&mid, true);
             root.SetPosition({0, 0, 0});
         }, -48.f},
    };
    for (bool stepBetween : {true, false}) {
        leaf->transform().SetParent(&mid, false);
        root.SetPosition({0, 0, 0});
        mid.SetLocalPosition({0, 0, 0});
        other.SetPosition({0, 0, 0});
        leaf->transform().SetLocalPosition({0, 0, 0});
        Steps(1);
        for (const Case& c : cases) {
            c.move();
            if (stepBetween)
                Steps(1);
            else
                Physics::SyncTransforms();
            std::string what = std::string(c.what) + (stepBetween ? "" : ", no step");
            EXPECT_EQ(Below(c.x, 0.f), box) << what;
            EXPECT_EQ(Below(c.x + 4.f, 0.f), nullptr) << what;
        }
    }
}

// A body leaving the world (object deactivated, or the body removed) and coming back starts
// from where its transform was put meanwhile; its colliders without it are static and follow
// their transform.
TEST_F(PhysicsTest, BodiesRejoinWhereTheyWereMovedWhileAway) {
    Physics::SetGravity(Vec3{0.f});
    Rigidbody* rb = Ball(Vec3{0.f});
    auto* ball = rb->GetComponent<Collider>();
    GameObject* go = &rb->gameObject();
    Steps(2);
    go->SetActive(false);
    go->transform().SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(Below(5.f, 0.f), nullptr);
    go->SetActive(true);
    Steps(1);
    EXPECT_EQ(Below(5.f, 0.f), ball);
    EXPECT_EQ(Below(0.f, 0.f), nullptr);
    // Kept asleep meanwhile: a teleport is seen all the same.
    rb->Sleep();
    go->transform().SetPosition({8, 0, 0});
    Steps(1);
    EXPECT_EQ(Below(8.f, 0.f), ball);

    World::Get().DestroyImmediate(rb);
    Steps(1);
    go->transform().SetPosition({-6, 0, 0});
    Steps(1);
    EXPECT_EQ(Below(-6.f, 0.f), ball);
    EXPECT_EQ(Below(8.f, 0.f), nullptr);
    auto* again = go->AddComponent<Rigidbody>();
    go->transform().SetPosition({-3, 0, 0});
    Steps(1);
    EXPECT_EQ(Below(-3.f, 0.f), ball);
    EXPECT_EQ(ball->AttachedRigidbody(), again);
}

// Parts of a body on child objects move with whichever moves: the part itself, the body's
// transform, or a kinematic body's MovePosition alone; triggers that follow it, with the transform.
TEST_F(PhysicsTest, BodyPartsAndFollowersMoveWithTheBodyAndOnTheirOwn) {
    Physics::SetGravity(Vec3{0.f});
    auto* root = GameObject::Create("Body");
    root->AddComponent<BoxCollider>(Vec3{1.f});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* arm = GameObject::Create("Arm", &root->transform());
    auto* part = arm->AddComponent<BoxCollider>(Vec3{1.f});
    arm->transform().SetLocalPosition({3, 0, 0});
    auto* sensor = GameObject::Create("Sensor", &root->transform());
    auto* trigger = sensor->AddComponent<BoxCollider>(Vec3{1.f});
    trigger->SetIsTrigger(true);
    sensor->transform().SetLocalPosition({0, 0, 3});
    Steps(2);
    EXPECT_EQ(Below(3.f, 0.f), part);
    EXPECT_EQ(Below(0.f, 3.f), trigger);

    arm->transform().SetLocalPosition({-3, 0, 0});
    Steps(1);
    EXPECT_EQ(Below(-3.f, 0.f), part);
    EXPECT_EQ(Below(3.f, 0.f), nullptr);

    rb->MovePosition({10, 0, 0});
    Steps(1);
    EXPECT_EQ(Below(10.f, 0.f), root->GetComponent<Collider>());
    EXPECT_EQ(Below(7.f, 0.f), part);

    root->transform().SetPosition({0, 0, -10});
    Steps(1);
    EXPECT_EQ(Below(-3.f, -10.f), part);
    EXPECT_EQ(Below(0.f, -7.f), trigger);
    EXPECT_EQ(Below(10.f, 3.f), nullptr);
}

// A body that falls asleep while still drifting slowly, then has a part of its own moved: its
// bounds are worked out round its pose at rest, not round the pose it was drifting to.
TEST_F(PhysicsTest, ASleepingBodysBoundsFollowItsPartsAroundItsPoseAtRest) {
    Physics::SetGravity(Vec3{0.f});
    auto* root = GameObject::Create("Body");
    root->AddComponent<BoxCollider>(Vec3{1.f});
    auto* rb = root->AddComponent<Rigidbody>();
    auto* arm = GameObject::Create("Arm", &root->transform());
    arm->AddComponent<BoxCollider>(Vec3{1.f});
    arm->transform().SetLocalPosition({3, 0, 0});
    Steps(1);
    rb->SetVelocity({0.5f, 0.f, 0.f});  // under the sleep threshold: it drifts off to sleep
    int steps = 0;
    while (!rb->IsSleeping() && steps < 400) {
        Steps(1);
        ++steps;
    }
    ASSERT_TRUE(rb->IsSleeping());
    Steps(2);
    arm->transform().SetLocalPosition({-3, 0, 0});
    Steps(1);
    ASSERT_TRUE(rb->IsSleeping());
    btRigidBody* body = rb->State().body.get();
    btVector3 lo, hi;
    body->getCollisionShape()->getAabb(body->getWorldTransform(), lo, hi);
    const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(proxy->m_aabbMin[k], lo[k] - gContactBreakingThreshold, 1e-4f) << "axis " << k;
        EXPECT_NEAR(proxy->m_aabbMax[k], hi[k] + gContactBreakingThreshold, 1e-4f) << "axis " << k;
    }
    // The part's new place is inside them.
    EXPECT_EQ(Below(root->transform().Position().x - 3.f, 0.f), arm->GetComponent<Collider>());
}

// A part on a child object of a body far out in the city: while the body falls and turns, the
// part's place in the body's shape holds to the last bit (worked out through world poses it came
// out new at nearly every step), and a move of the part itself still reaches it.
TEST_F(PhysicsTest, APartHoldsItsPlaceInItsBodyBitForBitFarFromTheOrigin) {
    auto* root = GameObject::Create("Body");
    root->transform().SetPosition({4000.f, 300.f, -3000.f});
    root->AddComponent<BoxCollider>(Vec3{1.f});
    auto* rb = root->AddComponent<Rigidbody>();
    auto* arm = GameObject::Create("Arm", &root->transform());
    arm->AddComponent<BoxCollider>(Vec3{0.5f});
    arm->transform().SetLocalPosition({0.7f, 0.3f, 0.f});
    arm->transform().SetLocalRotation(glm::angleAxis(glm::radians(30.f), Vec3{0.f, 0.f, 1.f}));
    rb->SetAngularVelocity({0.3f, 1.f, 0.2f});
    Steps(2);
    auto* compound = static_cast<btCompoundShape*>(rb->State().shape.get());
    ASSERT_TRUE(compound && compound->isCompound());
    const int part = arm->GetComponent<Collider>()->State().childIndex;
    ASSERT_GE(part, 0);
    const btTransform held = compound->getChildTransform(part);
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        const btTransform now = compound->getChildTransform(part);
        ASSERT_TRUE(now.getOrigin() == held.getOrigin() && now.getBasis() == held.getBasis()) << "step " << i;
    }
    arm->transform().SetLocalPosition({-0.7f, 0.3f, 0.f});
    Steps(1);
    EXPECT_NEAR((compound->getChildTransform(part).getOrigin() - held.getOrigin()).length(), 1.4f, 1e-4f);
}


// A part two objects below a spinning body: the body's own moves leave the part's place in its
// shape alone, and every change of what lies between the two reaches it (an object in between
// moved, the part moved, the body's scale, the part moved under another object of the body).
TEST_F(PhysicsTest, APartsPlaceInItsBodyFollowsEveryChangeBetweenTheTwo) {
    Physics::SetGravity(Vec3{0.f});
    auto* root = GameObject::Create("Body");
    auto* base = root->AddComponent<BoxCollider>(Vec3{1.f});
    auto* rb = root->AddComponent<Rigidbody>();
    auto* elbow = GameObject::Create("Elbow", &root->transform());
    auto* wrist = GameObject::Create("Wrist", &root->transform());
    auto* hand = GameObject::Create("Hand", &elbow->transform());
    auto* part = hand->AddComponent<BoxCollider>(Vec3{1.f});
    elbow->transform().SetLocalPosition({1, 0, 0});
    wrist->transform().SetLocalPosition({0, 0, 3});
    hand->transform().SetLocalPosition({0, 1, 0});
    rb->SetAngularVelocity({0.2f, 1.f, 0.f});
    Steps(2);
    // The part's place relative to the body's own box (at the body's origin).
    auto place = [&] {
        auto* compound = static_cast<btCompoundShape*>(rb->State().shape.get());
        const btTransform rel = compound->getChildTransform(base->State().childIndex).inverse() *
                                compound->getChildTransform(part->State().childIndex);
        return detail::FromBt(rel.getOrigin());
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        Vec3 place;
    };
    const std::vector<Case> cases = {
        {"the body alone turns", [] {}, {1, 1, 0}},
        {"the object between moved", [&] { elbow->transform().SetLocalPosition({2, 0, 0}); }, {2, 1, 0}},
        {"the part moved", [&] { hand->transform().SetLocalPosition({0, 2, 0}); }, {2, 2, 0}},
        {"the body scaled", [&] { root->transform().SetLocalScale(Vec3{2.f}); }, {4, 4, 0}},
        {"moved under another object", [&] { hand->transform().SetParent(&wrist->transform(), false); },
         {0, 4, 6}},
        {"the body alone turns again", [] {}, {0, 4, 6}},
    };
    ASSERT_TRUE(rb->State().shape && rb->State().shape->isCompound());
    for (const Case& c : cases) {
        c.change();
        Steps(3);
        ASSERT_FALSE(rb->IsSleeping()) << c.what;
        const Vec3 p = place();
        EXPECT_NEAR(p.x, c.place.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.y, c.place.y, 1e-4f) << c.what;
        EXPECT_NEAR(p.z, c.place.z, 1e-4f) << c.what;
    }
}

// Queries between steps see every write made before them, however many queries came earlier in
// the same step and frame: each case changes the world after a query and looks again before any
// step.
TEST_F(PhysicsTest, EachQuerySeesWhatWasWrittenSinceTheQueryBeforeIt) {
    Physics::SetGravity(Vec3{0.f});
    GameObject* wall = Box(Vec3{0.f}, Vec3{1.f});
    auto* wallBox = wall->GetComponent<Collider>();
    GameObject* sensor = Box(Vec3{20.f, 0.f, 0.f}, Vec3{1.f}, true);
    auto* sensorBox = sensor->GetComponent<Collider>();
    Rigidbody* rb = Ball(Vec3{10.f, 0.f, 0.f});
    auto* ball = rb->GetComponent<Collider>();
    auto* arm = GameObject::Create("Arm", &rb->transform());
    auto* part = arm->AddComponent<BoxCollider>(Vec3{1.f});
    arm->transform().SetLocalPosition({0, 0, 3});
    struct Case {
        const char* what;
        std::function<void()> change;
        Vec2 now, before;  // (x, z) where the changed collider is now and was
        Collider* expected;  // below `now` (null: nothing is there any more)
    };
    const std::vector<Case> cases = {
        {"static collider moved", [&] { wall->transform().SetPosition({3, 0, 0}); }, {3, 0}, {0, 0}, wallBox},
        {"moved again", [&] { wall->transform().SetPosition({3, 0, -4}); }, {3, -4}, {3, 0}, wallBox},
        {"trigger moved", [&] { sensor->transform().SetPosition({20, 0, 5}); }, {20, 5}, {20, 0}, sensorBox},
        {"body moved by its transform", [&] { rb->transform().SetPosition({-4, 0, 0}); }, {-4, 0}, {10, 0}, ball},
        {"a body's part moved", [&] { arm->transform().SetLocalPosition({0, 0, 6}); }, {-4, 6}, {-4, 3}, part},
        {"collider disabled", [&] { ball->SetEnabled(false); }, {-4, 0}, {-4, 0}, nullptr},
        {"collider destroyed", [&] { World::Get().DestroyImmediate(wallBox); }, {3, -4}, {3, -4}, nullptr},
    };
    Steps(1);
    for (const Case& c : cases) {
        // A query before the change, so that the one after comes in the same step and frame.
        Below(c.before.x, c.before.y);
        c.change();
        EXPECT_EQ(Below(c.now.x, c.now.y), c.expected) << c.what;
        if (c.expected) EXPECT_NE(Below(c.before.x, c.before.y), c.expected) << c.what;
    }
}

// A kinematic body takes its pose at the step; what a query in between made of a move must not
// stand in for what was written after it. Each case moves the body, queries, changes it again
// and steps once.
TEST_F(PhysicsTest, AKinematicBodyMovedAroundAQueryStepsFromWhatWasWrittenLast) {
    Physics::SetGravity(Vec3{0.f});
    float z = 0.f;  // each case's own lane
    struct Case {
        const char* what;
        std::function<void(Rigidbody&)> before, after;  // round the query
        float x;                                        // where the body is after the step
    };
    const std::vector<Case> cases = {
        {"moved before the query only", [&z](Rigidbody& rb) { rb.transform().SetPosition({5, 0, z}); },
         [](Rigidbody&) {}, 5.f},
        {"moved again after it", [&z](Rigidbody& rb) { rb.transform().SetPosition({5, 0, z}); },
         [&z](Rigidbody& rb) { rb.transform().SetPosition({-5, 0, z}); }, -5.f},
        {"told to move after it", [&z](Rigidbody& rb) { rb.transform().SetPosition({5, 0, z}); },
         [&z](Rigidbody& rb) { rb.MovePosition({10, 0, z}); }, 10.f},
        {"told to move before it, moved after", [&z](Rigidbody& rb) { rb.MovePosition({5, 0, z}); },
         [&z](Rigidbody& rb) { rb.transform().SetPosition({-5, 0, z}); }, -5.f},
        {"made dynamic after it", [&z](Rigidbody& rb) { rb.transform().SetPosition({5, 0, z}); },
         [](Rigidbody& rb) { rb.SetIsKinematic(false); }, 5.f},
        {"removed after it", [&z](Rigidbody& rb) { rb.transform().SetPosition({5, 0, z}); },
         [](Rigidbody& rb) { World::Get().DestroyImmediate(&rb); }, 5.f},
    };
    for (const Case& c : cases) {
        z += 10.f;
        auto* go = GameObject::Create("Mover");
        go->transform().SetPosition({0, 0, z});
        auto* box = go->AddComponent<BoxCollider>(Vec3{1.f});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        Steps(1);
        c.before(*rb);
        Below(0.f, z);
        c.after(*rb);
        Steps(1);
        EXPECT_EQ(Below(c.x, z), box) << c.what;
        EXPECT_EQ(Below(0.f, z), nullptr) << c.what;
    }
}

}  // namespace
