// Pairs whose objects keep their poses keep their contacts: they equal those worked out anew from
// the same poses, point for point and age for age, for capsules and boxes on boxes.
#include "engine/physics/detail/BoxBoxAlgorithm.h"
#include "engine/physics/detail/CapsuleBoxAlgorithm.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

struct KeptCase {
    const char* name;
    std::shared_ptr<btConvexShape> shape;  // rocks end to end on a box, then holds still
    float height;
    int stillPoints;  // at least
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptContactsTest : public ::testing::TestWithParam<KeptCase> {};

// The second pair is given an equal pose written with a negative zero at every other step, so its
// contacts are always worked out again.
TEST_P(KeptContactsTest, EqualThoseWorkedOutAgain) {
    const KeptCase& c = GetParam();
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    detail::CapsuleBoxAlgorithm::CreateFunc capsuleBox(false);
    detail::BoxBoxAlgorithm::CreateFunc boxBox;
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox);
    btBoxShape box(btVector3(2.f, 0.5f, 2.f));
    struct Pair {
        btCollisionObject moving, box;
        btCollisionAlgorithm* algorithm = nullptr;
    } pairs[2];
    for (Pair& p : pairs) {
        p.moving.setCollisionShape(c.shape.get());
        p.box.setCollisionShape(&box);
    }
    btDispatcherInfo info;
    auto process = [&](Pair& p) {
        btCollisionObjectWrapper w0(nullptr, c.shape.get(), &p.moving, p.moving.getWorldTransform(), -1, -1);
        btCollisionObjectWrapper w1(nullptr, &box, &p.box, p.box.getWorldTransform(), -1, -1);
        if (!p.algorithm) p.algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        btManifoldResult result(&w0, &w1);
        p.algorithm->processCollision(&w0, &w1, info, &result);
    };
    auto manifold = [](Pair& p) {
        btManifoldArray m;
        p.algorithm->getAllContactManifolds(m);
        return m.size() == 1 ? m[0] : nullptr;
    };
    for (int step = 0; step < 16; ++step) {
        const bool still = step >= 8;
        const float tilt = still || step % 2 == 0 ? 0.01f : -0.01f;
        const btTransform pose(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI + tilt), btVector3(0.2f, c.height, 0.1f));
        for (int k = 0; k < 2; ++k) {
            btTransform own = pose;
            if (k == 1 && step % 2 == 1) own.getBasis()[0][2] = -0.f;  // exactly zero about z
            pairs[k].moving.setWorldTransform(own);
            process(pairs[k]);
            // As the solver leaves them for the next step.
            if (btPersistentManifold* m = manifold(pairs[k]))
                for (int i = 0; i < m->getNumContacts(); ++i) m->getContactPoint(i).m_appliedImpulse += 0.5f + i;
        }
        btPersistentManifold* kept = manifold(pairs[0]);
        btPersistentManifold* fresh = manifold(pairs[1]);
        ASSERT_TRUE(kept && fresh);
        ASSERT_EQ(kept->getNumContacts(), fresh->getNumContacts()) << "step " << step;
        if (still) {
            ASSERT_GE(kept->getNumContacts(), c.stillPoints);
        }
        for (int i = 0; i < kept->getNumContacts(); ++i) {
            const btManifoldPoint& a = kept->getContactPoint(i);
            const btManifoldPoint& b = fresh->getContactPoint(i);
            SCOPED_TRACE(testing::Message() << "step " << step << " point " << i);
            EXPECT_EQ(a.m_localPointA, b.m_localPointA);
            EXPECT_EQ(a.m_localPointB, b.m_localPointB);
            EXPECT_EQ(a.m_positionWorldOnA, b.m_positionWorldOnA);
            EXPECT_EQ(a.m_positionWorldOnB, b.m_positionWorldOnB);
            EXPECT_EQ(a.m_normalWorldOnB, b.m_normalWorldOnB);
            EXPECT_EQ(a.m_distance1, b.m_distance1);
            EXPECT_EQ(a.m_appliedImpulse, b.m_appliedImpulse);
            EXPECT_EQ(a.getLifeTime(), b.getLifeTime());
        }
    }
    for (Pair& p : pairs) {
        p.algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(p.algorithm);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, KeptContactsTest,
    ::testing::Values(KeptCase{"a capsule lying across", std::make_shared<btCapsuleShape>(0.4f, 1.f), 0.89f, 2},
                      KeptCase{"a box lying on it", std::make_shared<btBoxShape>(btVector3(0.25f, 0.6f, 0.3f)),
                               0.74f, 4}));

}  // namespace
