// The solver's own row passes against the library's: the same numbers bit for bit, row by row and
// over a world of stacked boxes, a hinged chain asking for more passes, a kinematic pusher and
// upright walkers whose contact rows come to rest within a solve and are passed over.
#include "engine/physics/detail/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using engine::detail::Solver;

bool Same(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}
bool Same(btScalar a, btScalar b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct RowCase {
    btSolverBody a, b;
    btSolverConstraint c;
};

class RowFixture : public ::testing::Test {
protected:
    std::mt19937 rng{1234};
    btSphereShape shape{0.5f};
    btRigidBody original{btRigidBody::btRigidBodyConstructionInfo(1.f, nullptr, &shape)};

    btScalar Uniform(btScalar range) { return std::uniform_real_distribution<btScalar>(-range, range)(rng); }
    btVector3 Vector(btScalar range) { return btVector3(Uniform(range), Uniform(range), Uniform(range)); }

    void Body(btSolverBody& s, bool moving) {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        s.m_deltaLinearVelocity = Vector(3.f);
        s.m_deltaAngularVelocity = Vector(5.f);
        s.m_angularFactor = moving ? btVector3(1, 1, 1) : btVector3(0, 1, 0);
        s.m_linearFactor = btVector3(1, Uniform(1.f) > 0 ? 1.f : 0.f, 1);
        const btScalar inv = moving ? std::abs(Uniform(2.f)) + 0.01f : 0.f;
        s.m_invMass = btVector3(inv, inv, inv);
        s.m_originalBody = moving ? &original : nullptr;
    }

    RowCase Make(int kind) {
        RowCase r;
        Body(r.a, true);
        Body(r.b, kind % 3 != 0);  // every third against a fixed body
        std::memset(static_cast<void*>(&r.c), 0, sizeof r.c);
        const btVector3 n = Vector(1.f).normalized();
        r.c.m_contactNormal1 = n;
        r.c.m_contactNormal2 = -n;
        r.c.m_relpos1CrossNormal = Vector(0.8f);
        r.c.m_relpos2CrossNormal = Vector(0.8f);
        r.c.m_angularComponentA = Vector(2.f);
        r.c.m_angularComponentB = Vector(2.f);
        r.c.m_appliedImpulse = Uniform(4.f);
        r.c.m_jacDiagABInv = std::abs(Uniform(1.5f)) + 0.05f;
        r.c.m_rhs = Uniform(6.f);
        r.c.m_cfm = kind % 2 ? Uniform(0.1f) : 0.f;
        // Limits loose, tight on either side, or a friction box around zero.
        const btScalar w = kind % 4 == 0 ? 100.f : std::abs(Uniform(1.f));
        r.c.m_lowerLimit = kind % 5 == 0 ? 0.f : -w;
        r.c.m_upperLimit = w;
        return r;
    }
};

TEST_F(RowFixture, RowsGiveTheLibrarysNumbers) {
    btSequentialImpulseConstraintSolver library;
    const btSingleConstraintRowSolver rows[2] = {library.getScalarConstraintRowSolverGeneric(),
                                                 library.getScalarConstraintRowSolverLowerLimit()};
    const btSingleConstraintRowSolver ours[2] = {&engine::detail::SolveRow, &engine::detail::SolveLowerLimitRow};
    int clamped[2] = {0, 0};
    for (int kind = 0; kind < 4000; ++kind) {
        for (int which = 0; which < 2; ++which) {
            RowCase mine = Make(kind);
            RowCase theirs = mine;
            // Several passes on the same pair, so each pass starts from the last one's state.
            for (int pass = 0; pass < 3; ++pass) {
                const btScalar before = mine.c.m_appliedImpulse;
                const btScalar r1 = ours[which](mine.a, mine.b, mine.c);
                const btScalar r2 = rows[which](theirs.a, theirs.b, theirs.c);
                ASSERT_TRUE(Same(r1, r2)) << "case " << kind << " row " << which << " pass " << pass;
                ASSERT_TRUE(Same(mine.c.m_appliedImpulse, theirs.c.m_appliedImpulse)) << "case " << kind;
                ASSERT_TRUE(Same(mine.a.m_deltaLinearVelocity, theirs.a.m_deltaLinearVelocity)) << "case " << kind;
                ASSERT_TRUE(Same(mine.a.m_deltaAngularVelocity, theirs.a.m_deltaAngularVelocity)) << "case " << kind;
                ASSERT_TRUE(Same(mine.b.m_deltaLinearVelocity, theirs.b.m_deltaLinearVelocity)) << "case " << kind;
                ASSERT_TRUE(Same(mine.b.m_deltaAngularVelocity, theirs.b.m_deltaAngularVelocity)) << "case " << kind;
                // The fourth lane stays as it was.
                ASSERT_EQ(mine.a.m_deltaLinearVelocity.m_floats[3], 0.f);
                if (mine.c.m_appliedImpulse == mine.c.m_lowerLimit || mine.c.m_appliedImpulse == mine.c.m_upperLimit)
                    if (mine.c.m_appliedImpulse != before) ++clamped[which];
            }
        }
    }
    // Both limits were met along the way.
    EXPECT_GT(clamped[0], 100);
    EXPECT_GT(clamped[1], 100);
}

// A raw library world: ground, a stack of boxes, a hinged chain of capsules with limits and
// forty passes, a ball whose turns are scaled down, a kinematic box pushing through the stack and
// a chain whose joints ask for five passes and for the world's ten.
struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape groundShape{btVector3(20, 0.5f, 20)};
    btBoxShape boxShape{btVector3(0.4f, 0.4f, 0.4f)};
    btCapsuleShape limbShape{0.08f, 0.4f};
    btSphereShape ballShape{0.3f};
    btCapsuleShape walkerShape{0.3f, 1.2f};
    btBoxShape wallShape{btVector3(0.3f, 1.5f, 2.f)};
    btBoxShape slopeShape{btVector3(3.f, 0.3f, 2.f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> walkers;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    btRigidBody* pusher = nullptr;

    // `stopAt`: the residual at or below which a solve ends its passes early.
    Scene(std::unique_ptr<btSequentialImpulseConstraintSolver> s, btScalar stopAt) : solver(std::move(s)) {
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(), &config);
        world->getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
        world->getSolverInfo().m_leastSquaresResidualThreshold = stopAt;
        Add(0.f, &groundShape, btVector3(0, -0.5f, 0));
        for (int i = 0; i < 4; ++i) Add(1.f, &boxShape, btVector3(0.02f * i, 0.4f + 0.81f * i, 0))->setFriction(0.7f);
        btRigidBody* last = nullptr;
        for (int i = 0; i < 5; ++i) {
            btRigidBody* limb = Add(1.5f - 0.2f * i, &limbShape, btVector3(3.f + 0.6f * i, 2.5f, 0.f));
            if (last) Hinge(*last, *limb, -1.2f, 0.8f, 40);
            last = limb;
        }
        btRigidBody* ball = Add(2.f, &ballShape, btVector3(-2.f, 3.f, 0.2f));
        ball->setLinearVelocity(btVector3(1.5f, 0, 0));
        // Factors other than zero and one stay out of the rows' own shares.
        ball->setAngularFactor(btVector3(0.3f, 1.f, 0.7f));
        pusher = Add(0.f, &boxShape, btVector3(-3.f, 0.4f, 0.f), true);
        // A second chain whose joints ask for fewer passes than the world and for the world's.
        last = nullptr;
        for (int i = 0; i < 3; ++i) {
            btRigidBody* limb = Add(1.f, &limbShape, btVector3(3.f + 0.6f * i, 3.5f, 1.f));
            if (last) Hinge(*last, *limb, -0.9f, 0.6f, i == 1 ? 5 : -1);
            last = limb;
        }
        // People held upright: one standing, one walked by its controller, one that turns as it
        // walks, one dropped onto the ground, one walked into the stack, one dropped onto a slope
        // and one walked into a wall (rows of one body that pull against each other).
        const btVector3 starts[7] = {{-6.f, 0.9f, 4.f},  {-6.f, 0.9f, 6.f},   {-3.f, 0.9f, 6.f}, {-8.f, 2.5f, -3.f},
                                     {-2.5f, 0.9f, 0.2f}, {8.f, 2.2f, 6.f}, {-8.5f, 0.9f, -6.f}};
        for (int i = 0; i < 7; ++i) {
            btRigidBody* w = Add(70.f, &walkerShape, starts[i]);
            w->setAngularFactor(i == 2 ? btVector3(0, 1, 0) : btVector3(0, 0, 0));
            w->setFriction(0.5f);
            walkers.push_back(w);
        }
        // A limp body of three limbs thrown onto the ground: its limbs' contacts there go slack
        // and take hold again as the joints move the limbs within a solve.
        last = nullptr;
        for (int i = 0; i < 3; ++i) {
            btRigidBody* limb = Add(4.f - i, &limbShape, btVector3(12.f + 0.6f * i, 1.2f + 0.3f * i, -4.f));
            limb->setLinearVelocity(btVector3(-1.f, -2.f, 0.5f * i));
            limb->setAngularVelocity(btVector3(2.f, 0.f, -3.f + 2.f * i));
            if (last) Hinge(*last, *limb, -0.3f, 1.4f, 20);
            last = limb;
        }
        // Fixed objects made after the bodies come second in their pairs.
        Add(0.f, &wallShape, btVector3(-10.f, 1.5f, -6.f));
        btRigidBody* slope = Add(0.f, &slopeShape, btVector3(8.f, 0.3f, 6.f));
        slope->setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), 0.25f), btVector3(8.f, 0.3f, 6.f)));
        Add(0.f, &slopeShape, btVector3(12.6f, 0.3f, -4.f));
    }
    ~Scene() {
        for (auto& j : joints) world->removeConstraint(j.get());
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }

    // Limbs end to end, turning about z; passes -1 takes the world's.
    void Hinge(btRigidBody& a, btRigidBody& b, btScalar lo, btScalar hi, int passes) {
        auto hinge = std::make_unique<btHingeConstraint>(a, b, btVector3(0.3f, 0, 0), btVector3(-0.3f, 0, 0),
                                                         btVector3(0, 0, 1), btVector3(0, 0, 1));
        hinge->setLimit(lo, hi);
        if (passes > 0) hinge->setOverrideNumSolverIterations(passes);
        world->addConstraint(hinge.get(), true);
        joints.push_back(std::move(hinge));
    }

    btRigidBody* Add(btScalar mass, btCollisionShape* shape, const btVector3& at, bool kinematic = false) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        if (kinematic) {
            bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        }
        world->addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    void Step(int i) {
        btTransform t = pusher->getWorldTransform();
        t.setOrigin(btVector3(-3.f + 0.05f * i, 0.4f, 0.f));
        pusher->setWorldTransform(t);
        // Walking controllers write the velocity along the ground, keeping the fall, on soles
        // without friction while walking; the walker on the slope loses its grip later on.
        const btScalar pace = i >= 20 && i < 150 ? 1.2f : 0.f;
        if (i == 200) {
            walkers[5]->setFriction(0.f);
            walkers[5]->activate(true);
        }
        for (int k : {1, 2, 4, 6}) {
            btRigidBody* w = walkers[static_cast<size_t>(k)];
            w->setFriction(pace != 0 && k != 6 ? 0.f : 0.5f);
            const btVector3 v = w->getLinearVelocity();
            const btScalar x = k == 4 ? pace : k == 6 ? -pace : 0.f;
            w->setLinearVelocity(btVector3(x, v.y(), k == 1 || k == 2 ? pace : 0.f));
            if (k == 2) w->setAngularVelocity(btVector3(0, 0.8f, 0));
            w->activate(true);
        }
        world->stepSimulation(0.02f, 0, 0.02f);
    }
};

// Without an early stop, and with one that the residuals of resting rows reach within solves: a
// residual worked out wrongly would end solves at other passes than the library's.
class WorldSteps : public ::testing::TestWithParam<btScalar> {};

TEST_P(WorldSteps, AsTheLibrarysSolver) {
    Scene theirs(std::make_unique<btSequentialImpulseConstraintSolver>(), GetParam());
    Scene mine(std::make_unique<Solver>(), GetParam());
    const btVector3 chainStart = mine.bodies[9]->getWorldTransform().getOrigin();
    int stoppedEarly = 0;
    for (int i = 0; i < 300; ++i) {
        theirs.Step(i);
        mine.Step(i);
        const int passes = mine.solver->m_analyticsData.m_numIterationsUsed;
        ASSERT_EQ(passes, theirs.solver->m_analyticsData.m_numIterationsUsed) << "step " << i;
        if (passes < 40) ++stoppedEarly;
        for (size_t k = 0; k < mine.bodies.size(); ++k) {
            const btRigidBody& a = *mine.bodies[k];
            const btRigidBody& b = *theirs.bodies[k];
            const btTransform& ta = a.getWorldTransform();
            const btTransform& tb = b.getWorldTransform();
            ASSERT_TRUE(Same(ta.getOrigin(), tb.getOrigin())) << "body " << k << " step " << i;
            for (int r = 0; r < 3; ++r) ASSERT_TRUE(Same(ta.getBasis()[r], tb.getBasis()[r])) << "body " << k;
            ASSERT_TRUE(Same(a.getLinearVelocity(), b.getLinearVelocity())) << "body " << k << " step " << i;
            ASSERT_TRUE(Same(a.getAngularVelocity(), b.getAngularVelocity())) << "body " << k << " step " << i;
        }
    }
    // Something happened: the chain fell and swung, the pusher knocked the stack about.
    EXPECT_GT((mine.bodies[9]->getWorldTransform().getOrigin() - chainStart).length(), 1.f);
    btScalar pushed = 0;
    for (int k = 1; k <= 4; ++k) pushed = std::max(pushed, std::abs(mine.bodies[k]->getWorldTransform().getOrigin().x()));
    EXPECT_GT(pushed, 0.5f);
    // The walkers stood and walked, the one on the slope slid off, and rows at rest were passed
    // over.
    EXPECT_GT(mine.walkers[1]->getWorldTransform().getOrigin().z(), 8.f);
    EXPECT_LT(mine.walkers[5]->getWorldTransform().getOrigin().x(), 6.f);
    EXPECT_NEAR(mine.walkers[0]->getWorldTransform().getOrigin().y(), 0.9f, 0.05f);
    EXPECT_GT(static_cast<const Solver&>(*mine.solver).PassedOver(), 0);
    if (GetParam() > 0) EXPECT_GT(stoppedEarly, 0);
}

INSTANTIATE_TEST_SUITE_P(Solver, WorldSteps, ::testing::Values(btScalar(0), btScalar(1e-2)));

}  // namespace
