// The sure-miss test in front of the library's ray cast: whatever the cast hits, the test lets
// through, while segments clear of a sphere or a capsule are turned away; a body's shapes are cast
// as the library casts them.
#include "engine/physics/detail/ShapeRay.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using engine::detail::kCastSlack;
using engine::detail::RayMayMeet;

namespace {

struct Shapes {
    btSphereShape ball{0.4f};
    btCapsuleShape upright{0.3f, 1.2f};
    btCapsuleShapeX lying{0.25f, 2.f};
    btBoxShape box{btVector3(0.5f, 0.2f, 1.5f)};
    btCompoundShape body;
    Shapes() {
        btTransform t(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(0.8f, 0.2f, -0.5f));
        body.addChildShape(t, &ball);
        body.addChildShape(btTransform(btQuaternion(btVector3(1, 0, 0), 0.4f), btVector3(-1.f, 0, 0.3f)), &lying);
        body.addChildShape(btTransform::getIdentity(), &box);
    }
    std::vector<const btCollisionShape*> All() const { return {&ball, &upright, &lying, &box, &body}; }
};

// The library's own cast of a segment against one shape.
bool LibraryHits(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to) {
    btCollisionObject object;
    object.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    object.setWorldTransform(pose);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(a, b, &object, &shape, pose, cb);
    return cb.hasHit();
}

}  // namespace

TEST(ShapeRayTest, WhatTheLibrarysCastHitsIsNeverTurnedAway) {
    Shapes shapes;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.f, 1.f), angle(-3.f, 3.f);
    int hits = 0, turnedAway = 0;
    for (const btCollisionShape* shape : shapes.All()) {
        for (int i = 0; i < 3000; ++i) {
            const btTransform pose(btQuaternion(btVector3(unit(rng), unit(rng), unit(rng) + 2.f).normalized(), angle(rng)),
                                   btVector3(unit(rng), unit(rng), unit(rng)) * 3.f);
            // Segments aimed near the shape's centre, many of them grazing it.
            const btVector3 from = pose.getOrigin() + btVector3(unit(rng), unit(rng), unit(rng)) * 6.f;
            const btVector3 aim = pose.getOrigin() + btVector3(unit(rng), unit(rng), unit(rng)) * 1.6f;
            const btVector3 to = from + (aim - from) * (1.f + unit(rng));
            const bool library = LibraryHits(*shape, pose, from, to);
            const bool may = RayMayMeet(*shape, pose, from, to, kCastSlack);
            if (library) {
                ++hits;
                ASSERT_TRUE(may) << "shape " << shape->getName() << " case " << i;
            }
            if (!may) ++turnedAway;
        }
    }
    // The test is worth its cost only if it turns most misses away.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(turnedAway, 3000);
}

TEST(ShapeRayTest, OnlyClearMissesAreTurnedAway) {
    Shapes shapes;
    const btTransform at(btQuaternion::getIdentity(), btVector3(0, 0, 5));
    struct Case {
        const btCollisionShape* shape;
        btVector3 from, to;
        bool may;
    };
    const Case cases[] = {
        {&shapes.ball, {0.44f, 0, 0}, {0.44f, 0, 10}, true},  // within the slack of the ball
        {&shapes.ball, {0.46f, 0, 0}, {0.46f, 0, 10}, false},
        {&shapes.ball, {0, 0, 0}, {0, 0, 4.5f}, false},        // stops short
        {&shapes.ball, {0, 0, 5}, {0, 0, 9}, true},            // starts inside
        {&shapes.upright, {0, 0.8f, 0}, {0, 0.8f, 10}, true},  // across the upper cap
        {&shapes.upright, {0, 1.3f, 0}, {0, 1.3f, 10}, false}, // over it
        {&shapes.lying, {1.2f, 0.28f, 0}, {1.2f, 0.28f, 10}, true},
        {&shapes.box, {0.7f, 0, 0}, {0.7f, 0, 10}, true},      // boxes are always cast
        {&shapes.body, {0, 2.f, 0}, {0, 2.f, 10}, true},       // bodies child by child
    };
    for (const Case& c : cases)
        EXPECT_EQ(RayMayMeet(*c.shape, at, c.from, c.to, kCastSlack), c.may)
            << c.shape->getName() << " from " << c.from.x() << "," << c.from.y() << "," << c.from.z();
}

namespace {

// Every hit reported, in order; `closest` shrinks the bound to each as the nearest-hit rays do.
struct Recorder final : btCollisionWorld::RayResultCallback {
    struct Hit {
        btScalar fraction;
        btVector3 normal;
        int child;
        bool operator==(const Hit& o) const { return fraction == o.fraction && normal == o.normal && child == o.child; }
    };
    bool closest;
    std::vector<Hit> hits;
    explicit Recorder(bool nearest) : closest(nearest) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        hits.push_back({r.m_hitFraction, r.m_hitNormalLocal, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -9});
        if (closest) m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

}  // namespace

// Bodies of three shapes (walked child by child) and of seven (walked through the body's own
// tree): the same hits as the library's test of the whole body, in the same order.
TEST(ShapeRayTest, ABodysShapesGiveTheLibrarysHitsInItsOrder) {
    Shapes shapes;
    const btVector3 hull[] = {{0, 0, 0}, {0.6f, 0, 0}, {0, 0.6f, 0}, {0, 0, 0.6f}, {0.4f, 0.4f, 0.4f}};
    btConvexHullShape wedge(&hull[0].x(), 5, sizeof(btVector3));
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1.f, 1.f), angle(-3.f, 3.f);
    const btCollisionShape* kinds[] = {&shapes.ball, &shapes.upright, &shapes.lying, &shapes.box, &wedge};
    int hits = 0;
    for (int children : {3, 7}) {
        for (int body = 0; body < 20; ++body) {
            btCompoundShape compound;
            for (int i = 0; i < children; ++i)
                compound.addChildShape(btTransform(btQuaternion(btVector3(0, 1, 0), angle(rng)),
                                                   btVector3(unit(rng), unit(rng), unit(rng)) * 1.5f),
                                       const_cast<btCollisionShape*>(kinds[(body + i) % 5]));
            btCollisionObject object;
            object.setCollisionShape(&compound);
            object.setWorldTransform(btTransform(btQuaternion(btVector3(1, 0, 0), angle(rng)),
                                                 btVector3(unit(rng), unit(rng), unit(rng))));
            for (int ray = 0; ray < 100; ++ray) {
                const btVector3 from = object.getWorldTransform().getOrigin() + btVector3(unit(rng), unit(rng), unit(rng)) * 6.f;
                const btVector3 to = object.getWorldTransform().getOrigin() + btVector3(unit(rng), unit(rng), unit(rng)) * 2.f;
                const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
                for (bool nearest : {false, true}) {
                    Recorder library(nearest), ours(nearest);
                    btCollisionWorld::rayTestSingle(a, b, &object, &compound, object.getWorldTransform(), library);
                    engine::detail::RayTestChildren(a, b, object, compound, ours, kCastSlack);
                    ASSERT_EQ(ours.hits, library.hits) << children << " shapes, body " << body << ", ray " << ray;
                    hits += static_cast<int>(library.hits.size());
                }
            }
        }
    }
    EXPECT_GT(hits, 500);
}
