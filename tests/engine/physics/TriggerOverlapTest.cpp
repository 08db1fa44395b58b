// Trigger overlap in closed form: each case agrees with whether the library's contacts would touch.
#include "engine/physics/detail/TriggerAlgorithm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Box constructors take half extents, so unitBox is 1 across and bigBox reaches 2, 1 and 3 from
// its centre. The distances in the tables below are worked out from these sizes, so changing one
// means reworking the rows.
struct Shapes {
    btBoxShape unitBox{btVector3(0.5f, 0.5f, 0.5f)};  // margin 0.04
    btBoxShape bigBox{btVector3(2.f, 1.f, 3.f)};
    // The tip of each cap is 0.5 + 0.3 = 0.8 from the centre, so a capsule standing on bigBox,
    // whose top is at 1, has its centre at 1.8.
    btCapsuleShape capsule{0.3f, 1.f};  // half height 0.5 along y
    btSphereShape sphere{0.5f};
};

btTransform At(float x, float y, float z, const btQuaternion& q = btQuaternion::getIdentity()) {
    return btTransform(q, btVector3(x, y, z));
}

// Whether the library's own contact generation finds a point at or below zero distance.
bool LibraryTouches(btCollisionShape& s0, const btTransform& t0, btCollisionShape& s1, const btTransform& t1) {
    // Built anew for each call, so no contact points carry over from an earlier pair.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btCollisionObject o0, o1;
    o0.setCollisionShape(&s0);
    o0.setWorldTransform(t0);
    o1.setCollisionShape(&s1);
    o1.setWorldTransform(t1);
    btCollisionObjectWrapper w0(nullptr, &s0, &o0, t0, -1, -1), w1(nullptr, &s1, &o1, t1, -1, -1);
    // With no manifold handed in, the algorithm gets its own, which is read back below through
    // getAllContactManifolds.
    btCollisionAlgorithm* algo = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    btManifoldResult result(&w0, &w1);
    btDispatcherInfo info;
    algo->processCollision(&w0, &w1, info, &result);
    btManifoldArray manifolds;
    algo->getAllContactManifolds(manifolds);
    bool touch = false;
    // Having a point is not enough: the library can also report points at a small positive
    // distance, for shapes that are near but apart. Exactly zero counts as touching.
    for (int i = 0; i < manifolds.size(); ++i)
        for (int j = 0; j < manifolds[i]->getNumContacts(); ++j)
            touch = touch || manifolds[i]->getContactPoint(j).getDistance() <= 0;
    // The algorithm was constructed in place in memory from the dispatcher, so its destructor is
    // run by hand, while the dispatcher is still there to take back the manifold, and only then is
    // the memory returned.
    algo->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algo);
    return touch;
}

TEST(TriggerOverlapTest, MatchesTheContactsOfEachPairKind) {
    Shapes sh;
    const btQuaternion aboutX(btVector3(1, 0, 0), SIMD_PI / 4), aboutZ(btVector3(0, 0, 1), SIMD_PI / 4);
    const float tilted = std::sqrt(2.f) / 2;  // a unit box's edge height turned 45 degrees
    using S = Shapes;
    struct Row {
        const char* name;
        btCollisionShape* (*pick0)(S&);
        btTransform t0;
        btCollisionShape* (*pick1)(S&);
        btTransform t1;
        bool touch;
    };
    // The return type is spelled out because a lambda returning btBoxShape* would not convert to
    // the function pointer type that Row holds.
    auto unit = [](S& s) -> btCollisionShape* { return &s.unitBox; };
    auto big = [](S& s) -> btCollisionShape* { return &s.bigBox; };
    auto cap = [](S& s) -> btCollisionShape* { return &s.capsule; };
    auto ball = [](S& s) -> btCollisionShape* { return &s.sphere; };
    // Faces meet at 0.5 + 1 = 1.5, and 1.52 is a miss although the gap is under the 0.04 margin:
    // the margin adds no reach. It does round corners. The sphere at 1.28 is 0.28 * 1.732 = 0.485
    // from the sharp corner at 1, within its radius, but 0.32 * 1.732 = 0.554 from the rounding's
    // centre at 0.96, beyond 0.5 + 0.04. At 1.2 that distance is 0.416, a hit. Crossed edges meet
    // at 2 * 0.7071 = 1.414.
    const Row rows[] = {
        {"box deep inside box", unit, At(0.3f, 0.1f, -0.5f), big, At(0, 0, 0), true},
        {"boxes touching faces", unit, At(0, 1.5f, 0), big, At(0, 0, 0), true},
        {"boxes apart by less than the margin", unit, At(0, 1.52f, 0), big, At(0, 0, 0), false},
        {"boxes apart by more than the margin", unit, At(0, 1.6f, 0), big, At(0, 0, 0), false},
        {"crossed edges overlapping", unit, At(0, 0, 0, aboutX), unit, At(0, 2 * tilted - 0.01f, 0, aboutZ), true},
        // Only the axis across both edges separates these.
        {"crossed edges apart by less than the margin", unit, At(0, 0, 0, aboutX), unit,
         At(0, 2 * tilted + 0.02f, 0, aboutZ), false},
        {"crossed edges apart by more than the margin", unit, At(0, 0, 0, aboutX), unit,
         At(0, 2 * tilted + 0.09f, 0, aboutZ), false},
        {"capsule deep inside box", cap, At(0.5f, 0, 1), big, At(0, 0, 0), true},
        {"capsule standing on box", cap, At(0, 1.8f - 0.001f, 0), big, At(0, 0, 0), true},
        {"capsule above box by less than the margin", cap, At(0, 1.82f, 0), big, At(0, 0, 0), false},
        {"capsule above box by more than the margin", cap, At(0, 1.9f, 0), big, At(0, 0, 0), false},
        {"capsule lying across a turned box's edge", cap, At(0, 1.0f, 0, aboutZ), unit, At(0, 0, 0, aboutX), true},
        // Within the sharp corner's reach but outside the corner the margin rounds.
        {"sphere by the rounded corner of a box", ball, At(1.28f, 1.28f, 1.28f), unit, At(0.5f, 0.5f, 0.5f), false},
        {"sphere into the corner of a box", ball, At(1.2f, 1.2f, 1.2f), unit, At(0.5f, 0.5f, 0.5f), true},
        {"sphere deep inside box", ball, At(0, 0, 0), big, At(0.2f, 0, 0), true},
        {"spheres touching", ball, At(0, 0, 0), ball, At(0.999f, 0, 0), true},
        {"spheres apart", ball, At(0, 0, 0), ball, At(1.01f, 0, 0), false},
        {"sphere against a capsule's side", ball, At(0.79f, 0.2f, 0), cap, At(0, 0, 0), true},
        {"sphere beyond a capsule's cap", ball, At(0, 1.32f, 0), cap, At(0, 0, 0), false},
        {"capsules crossed", cap, At(0, 0, 0), cap, At(0, 0, 0.59f, aboutX), true},
        {"capsules side by side apart", cap, At(0.61f, 0, 0), cap, At(0, 0, 0), false},
    };
    for (const Row& r : rows) {
        btCollisionShape* s0 = r.pick0(sh);
        btCollisionShape* s1 = r.pick1(sh);
        EXPECT_EQ(engine::detail::ShapesOverlap(*s0, r.t0, *s1, r.t1), r.touch) << r.name;
        // The answer must not depend on which shape comes first, though the two may be of
        // different kinds.
        EXPECT_EQ(engine::detail::ShapesOverlap(*s1, r.t1, *s0, r.t0), r.touch) << r.name << " (swapped)";
        // Holds the table itself to the library, so a wrongly worked out expectation fails here
        // even if the closed form agrees with it.
        EXPECT_EQ(LibraryTouches(*s0, r.t0, *s1, r.t1), r.touch) << r.name << " (library)";
    }
}

}  // namespace

namespace {

// A pair keeps its answer only while both poses and both shapes hold: a move, or a shape swapped
// under an object that stays where it is, is answered anew.
TEST(TriggerOverlapTest, PairKeepsItsAnswerOnlyWhileNothingChanges) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btSphereShape ball(0.5f);
    btBoxShape small(btVector3(0.5f, 0.5f, 0.5f)), large(btVector3(3.f, 3.f, 3.f));
    btCollisionObject trigger, box;
    trigger.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    trigger.setCollisionShape(&ball);
    box.setCollisionShape(&small);
    box.setWorldTransform(At(0, 0, 0));
    // One algorithm serves all the steps, since an answer kept from the step before lives in it; a
    // new one each time would have nothing to keep.
    btCollisionAlgorithm* algorithm = nullptr;
    btDispatcherInfo info;
    // The pair's points after a step with the trigger at x.
    auto step = [&](float x) {
        trigger.setWorldTransform(At(x, 0, 0));
        // The wrappers are made anew each step, because each is given the shape its object has at
        // that moment; a swapped shape would otherwise go unseen.
        btCollisionObjectWrapper w0(nullptr, trigger.getCollisionShape(), &trigger, trigger.getWorldTransform(), -1, -1);
        btCollisionObjectWrapper w1(nullptr, box.getCollisionShape(), &box, box.getWorldTransform(), -1, -1);
        if (!algorithm) algorithm = engine::detail::TriggerAlgorithm::Create(&dispatcher, &w0, &w1);
        btManifoldResult result(&w0, &w1);
        algorithm->processCollision(&w0, &w1, info, &result);
        btManifoldArray manifolds;
        algorithm->getAllContactManifolds(manifolds);
        return manifolds.size() == 1 ? manifolds[0]->getNumContacts() : 0;
    };
    // The ball and the small box reach 0.5 + 0.5 = 1 along x, so 0.5 is inside and 2 is clear by
    // 1. A touching pair is expected to show a single point.
    ASSERT_EQ(step(0.5f), 1);
    ASSERT_TRUE(algorithm);
    EXPECT_EQ(step(0.5f), 1) << "held still inside";
    EXPECT_EQ(step(2.f), 0) << "moved out";
    EXPECT_EQ(step(2.f), 0) << "held still outside";
    // Neither pose changes here, so an answer kept by poses alone would still be 0. The large box
    // reaches 3, which puts the ball's centre at 2 inside it.
    box.setCollisionShape(&large);
    EXPECT_EQ(step(2.f), 1) << "the box grown round the trigger";
    box.setCollisionShape(&small);
    EXPECT_EQ(step(2.f), 0) << "and shrunk again";
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
}

}  // namespace

namespace {

// Which parts of a compound touch `shape` posed at `at`, as a trigger pair sees them: by the closed
// form when `ours`, else by the library's compound contacts at or below zero distance.
std::vector<int> PartsTouching(bool ours, btCompoundShape& compound, btCollisionShape& shape, const btTransform& at) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btCollisionObject whole, trigger;
    whole.setCollisionShape(&compound);
    // This must stay the same pose as `body` in the test below, which places the triggers relative
    // to it.
    whole.setWorldTransform(At(0.2f, 0.1f, 0.f, btQuaternion(btVector3(0, 1, 0), 0.3f)));
    trigger.setCollisionShape(&shape);
    trigger.setWorldTransform(at);
    if (ours) trigger.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    btCollisionObjectWrapper w0(nullptr, &shape, &trigger, trigger.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, &compound, &whole, whole.getWorldTransform(), -1, -1);
    btCollisionAlgorithm* algo = ours ? engine::detail::TriggerAlgorithm::Create(&dispatcher, &w0, &w1)
                                      : dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    // No part has the index -2, so a pair without an algorithm fails the comparison, where an
    // empty list would pass for a trigger touching nothing.
    if (!algo) return {-2};
    btManifoldResult result(&w0, &w1);
    btDispatcherInfo info;
    algo->processCollision(&w0, &w1, info, &result);
    btManifoldArray manifolds;
    algo->getAllContactManifolds(manifolds);
    std::vector<int> parts;
    for (int i = 0; i < manifolds.size(); ++i)
        for (int j = 0; j < manifolds[i]->getNumContacts(); ++j) {
            const btManifoldPoint& p = manifolds[i]->getContactPoint(j);
            if (p.getDistance() > 0) continue;
            // The manifold may hold the two objects in either order, and each point keeps one
            // index per side, so the compound's side is looked up first.
            const int part = manifolds[i]->getBody0() == &whole ? p.m_index0 : p.m_index1;
            // A part can have several points but is listed once.
            if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
        }
    // Vectors compare element by element, so the order in which contacts were reported is removed
    // to match the ascending lists in the rows.
    std::sort(parts.begin(), parts.end());
    algo->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algo);
    return parts;
}

// A body of a box, a turned box and a sphere against triggers across and between its parts: each
// part touches where the library's contacts of that part would.
TEST(TriggerOverlapTest, CompoundPartsTouchWhereTheirOwnContactsWould) {
    Shapes sh;
    // False leaves out the compound's own tree over its children. Parts are numbered in the order
    // they are added: 0 the box, 1 the turned box, 2 the sphere.
    btCompoundShape compound(false, 3);
    compound.addChildShape(At(0, 0, 0), &sh.unitBox);
    compound.addChildShape(At(2.f, 0, 0, btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4)), &sh.unitBox);
    compound.addChildShape(At(0, 0, 2.f), &sh.sphere);
    const btTransform body = At(0.2f, 0.1f, 0.f, btQuaternion(btVector3(0, 1, 0), 0.3f));
    // Takes a place in the compound's own frame, so the rows can be reckoned as if the body stood
    // unturned at the origin.
    auto near = [&](float x, float y, float z) { return body * At(x, y, z); };
    struct Row {
        const char* name;
        btCollisionShape* shape;
        btTransform at;
        std::vector<int> parts;
    };
    // The big box at z -2.6 ends at 0.4, inside both boxes (up to 0.5) but short of the sphere,
    // which starts at 1.5; at z 0 it reaches 3 and takes in all three. The sphere at height 1.1
    // touches only because the second part is turned: its edge is at 0.707, leaving 0.393, while
    // an unturned top at 0.5 would leave 0.6, more than the radius.
    const Row rows[] = {
        {"box over the first part", &sh.unitBox, near(0, 0.9f, 0), {0}},
        {"big box across the first two", &sh.bigBox, near(1.f, 0, -2.6f), {0, 1}},
        {"big box over all three", &sh.bigBox, near(1.f, 0, 0), {0, 1, 2}},
        {"sphere between all three, touching none", &sh.sphere, near(1.1f, 0, 1.4f), {}},
        {"capsule through the sphere part", &sh.capsule, near(0, 0, 2.5f), {2}},
        {"sphere on the turned box's edge", &sh.sphere, near(2.f, 1.1f, 0), {1}},
        {"box far off", &sh.unitBox, near(9.f, 0, 0), {}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PartsTouching(true, compound, *r.shape, r.at), r.parts) << r.name;
        EXPECT_EQ(PartsTouching(false, compound, *r.shape, r.at), r.parts) << r.name << " (library)";
    }
}

}  // namespace
