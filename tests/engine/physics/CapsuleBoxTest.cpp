// Capsules against boxes: the closest points of an axis and a box, resting heights, deep starts.
#include "PhysicsFixture.h"

#include "engine/physics/detail/CapsuleBoxAlgorithm.h"

#include <algorithm>
#include <cmath>
#include <ostream>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

struct SegmentCase {
    const char* name;
    btVector3 a, b;
};

void PrintTo(const SegmentCase& c, std::ostream* os) {
    *os << c.name;
}

class SegmentBoxTest : public ::testing::TestWithParam<SegmentCase> {};

btScalar BoxDistance(const btVector3& p, const btVector3& half) {
    btVector3 q;
    for (int i = 0; i < 3; ++i) q[i] = std::clamp(p[i], -half[i], half[i]);
    return (p - q).length();
}

// The closest point matches a fine walk along the segment, and the box point is the nearest to it.
TEST_P(SegmentBoxTest, FindsTheNearestPointOfTheSegment) {
    const SegmentCase& c = GetParam();
    const btVector3 half(2.f, 0.5f, 1.f);
    btVector3 onSegment, onBox;
    const btScalar t = detail::SegmentBoxClosest(c.a, c.b, half, onSegment, onBox);
    btScalar best = SIMD_INFINITY;
    for (int k = 0; k <= 20000; ++k) best = std::min(best, BoxDistance(c.a.lerp(c.b, btScalar(k) / 20000), half));
    EXPECT_GE(t, 0.f) << c.name;
    EXPECT_LE(t, 1.f) << c.name;
    EXPECT_NEAR((onSegment - c.a.lerp(c.b, t)).length(), 0.f, 1e-5f) << c.name;
    EXPECT_NEAR((onSegment - onBox).length(), best, 1e-4f) << c.name;
    EXPECT_NEAR(BoxDistance(onSegment, half), (onSegment - onBox).length(), 1e-6f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentBoxTest,
    ::testing::Values(SegmentCase{"level above the top", {-1.f, 1.5f, 0.f}, {1.f, 1.5f, 0.f}},
                      SegmentCase{"upright above the top", {0.3f, 1.f, 0.2f}, {0.3f, 3.f, 0.2f}},
                      SegmentCase{"slanted past an edge", {-4.f, 2.f, 3.f}, {3.f, 0.2f, 1.4f}},
                      SegmentCase{"skew past a corner", {3.f, -2.f, 2.f}, {2.5f, 2.f, 1.5f}},
                      SegmentCase{"through the box", {-3.f, 0.f, 0.f}, {3.f, 0.1f, 0.f}},
                      SegmentCase{"pointing away", {2.5f, 0.f, 0.f}, {5.f, 0.f, 0.f}},
                      SegmentCase{"a single point", {1.f, 2.f, 3.f}, {1.f, 2.f, 3.f}}));

// The quick verdict agrees with the closest points' own to the last bit: far apart (where the
// search is skipped), ends inside, touching exactly, a step short of touching, far from the origin.
TEST(SegmentBoxWithinTest, AgreesWithTheClosestPoints) {
    const btVector3 half(2.f, 0.5f, 1.f);
    const btScalar margin = 0.04f;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return btScalar(seed >> 8) / btScalar(1 << 24);  // [0, 1)
    };
    int apart = 0, within = 0;
    for (int k = 0; k < 20000; ++k) {
        const btScalar spread = k % 5 == 0 ? 400.f : 4.f;
        btVector3 a(spread * (next() - 0.5f), 4.f * (next() - 0.5f), 4.f * (next() - 0.5f));
        btVector3 b = k % 7 == 0 ? a : a + btVector3(3.f * (next() - 0.5f), 3.f * (next() - 0.5f), 0.f);
        btVector3 onSegment, onBox;
        detail::SegmentBoxClosest(a, b, half, onSegment, onBox);
        const btScalar gap = (onSegment - onBox).length();
        btScalar reach = 1.5f * next();
        if (k % 3 == 1) reach = gap - margin;                        // touching
        if (k % 3 == 2) reach = std::nextafter(gap - margin, 0.f);  // just short
        const bool expected = gap - reach - margin <= 0;
        ASSERT_EQ(detail::SegmentBoxWithin(a, b, half, reach, margin), expected) << k;
        within += expected;
        if (detail::SegmentBoxApart(a, b, half, reach)) {
            ++apart;
            ASSERT_GT(gap, reach) << k;
        }
    }
    // Both answers and the quick one were exercised.
    EXPECT_GT(apart, 1000);
    EXPECT_GT(within, 1000);
}

struct RestCase {
    const char* name;
    int direction;     // of the capsule
    float boxYaw;      // turn of the box about the up axis
    float restHeight;  // of the capsule's centre above the box top
    bool boxLater;     // placed after the capsule has joined the world (the pair's other order)
};

void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

class CapsuleRestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

// A capsule dropped on a box comes to rest on its surface, upright or lying, on a turned box too.
TEST_P(CapsuleRestTest, ComesToRestOnTheTop) {
    const RestCase& c = GetParam();
    auto floor = [&] {
        Box(Vec3{0.f, -0.5f, 0.f}, Vec3{6.f, 1.f, 6.f})->transform().SetEulerAngles(Vec3{0.f, c.boxYaw, 0.f});
    };
    if (!c.boxLater) floor();
    auto* go = GameObject::Create("Capsule");
    go->transform().SetPosition(Vec3{0.3f, 2.f, -0.2f});
    go->AddComponent<CapsuleCollider>(0.4f, 2.f)->SetDirection(c.direction);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(1);
    if (c.boxLater) floor();
    Steps(150);
    EXPECT_NEAR(go->transform().Position().y, c.restHeight, 0.02f) << c.name;
    EXPECT_LT(glm::length(body->Velocity()), 0.05f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CapsuleRestTest,
                         ::testing::Values(RestCase{"upright", 1, 0.f, 1.f, false}, RestCase{"lying", 2, 0.f, 0.4f, false},
                                           RestCase{"upright on a turned box", 1, 30.f, 1.f, false},
                                           RestCase{"lying on a turned box", 0, 60.f, 0.4f, false},
                                           RestCase{"upright, box placed later", 1, 0.f, 1.f, true},
                                           RestCase{"lying on a turned box placed later", 0, 60.f, 0.4f, true}));

// A capsule whose axis starts inside a box is pushed out of it, and a capsule beside a wall is
// stopped by it.
TEST_F(PhysicsTest, CapsulesArePushedOutOfBoxesAndStoppedByWalls) {
    Physics::SetGravity(Vec3{0.f});
    Box(Vec3{0.f, -2.f, 0.f}, Vec3{6.f, 4.f, 6.f});
    auto* deep = GameObject::Create("Deep");
    deep->transform().SetPosition(Vec3{0.f, -0.3f, 0.f});
    deep->AddComponent<CapsuleCollider>(0.4f, 2.f);
    deep->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Box(Vec3{5.f, 3.f, 10.f}, Vec3{2.f, 4.f, 2.f});
    auto* walker = GameObject::Create("Walker");
    walker->transform().SetPosition(Vec3{5.f, 3.f, 7.f});
    walker->AddComponent<CapsuleCollider>(0.4f, 2.f);
    auto* body = walker->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    body->SetVelocity(Vec3{0.f, 0.f, 3.f});
    float furthest = 0.f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        furthest = std::max(furthest, walker->transform().Position().z);
    }
    EXPECT_GT(deep->transform().Position().y, 0.9f);
    // It reaches the face (z 9 less its radius) within a step's travel and goes no further.
    EXPECT_GT(furthest, 8.5f);
    EXPECT_LT(furthest, 8.6f + 3.f * 0.02f);
    EXPECT_LE(body->Velocity().z, 0.f);
}

}  // namespace
