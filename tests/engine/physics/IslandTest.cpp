// The island manager that walks only moving objects against the library's own: the same islands,
// sleep and poses bit for bit while bodies and static objects come and go between steps (each
// removal moves the world's last object into the gap), joints join islands and a resting pile
// goes to sleep and is woken again.
#include "engine/physics/detail/IslandManager.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using engine::detail::IslandManager;

class TrackedWorld : public btDiscreteDynamicsWorld {
public:
    TrackedWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), islands(IslandManager::Replace(m_islandManager)) {}
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
        islands->ObjectsChanged();
    }
    void addRigidBody(btRigidBody* b) override {
        btDiscreteDynamicsWorld::addRigidBody(b);
        islands->ObjectsChanged();
    }
    void addRigidBody(btRigidBody* b, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(b, group, mask);
        islands->ObjectsChanged();
    }
    void removeRigidBody(btRigidBody* b) override {
        btDiscreteDynamicsWorld::removeRigidBody(b);
        islands->ObjectsChanged();
    }
    void removeCollisionObject(btCollisionObject* o) override {
        btDiscreteDynamicsWorld::removeCollisionObject(o);
        islands->ObjectsChanged();
    }
    IslandManager* islands;
};

struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape slab{btVector3(1.f, 0.1f, 1.f)};
    btBoxShape box{btVector3(0.3f, 0.3f, 0.3f)};
    btSphereShape ball{0.25f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;  // null once removed
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    btRigidBody* kinematic = nullptr;

    explicit Scene(bool tracked) {
        if (tracked)
            world = std::make_unique<TrackedWorld>(&dispatcher, &broadphase, &solver, &config);
        else
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        // A floor of slabs, with bodies added between them so that moving and fixed objects
        // take turns in the world's order.
        for (int i = 0; i < 6; ++i) {
            for (int k = 0; k < 6; ++k) AddStatic(btVector3(-5.f + 2.f * k, -0.1f, -5.f + 2.f * i));
            Body(1.f, &box, btVector3(-5.f + 2.f * i, 0.3f + 0.01f * i, 0.f));
            Body(1.f, &box, btVector3(-5.f + 2.f * i + 0.1f, 0.91f, 0.f));
        }
        // Two bodies joined in the air (one island without touching).
        btRigidBody* a = Body(1.f, &ball, btVector3(3.f, 3.f, 3.f));
        btRigidBody* b = Body(1.f, &ball, btVector3(3.8f, 3.f, 3.f));
        joints.push_back(std::make_unique<btPoint2PointConstraint>(*a, *b, btVector3(0.4f, 0, 0), btVector3(-0.4f, 0, 0)));
        world->addConstraint(joints.back().get(), true);
        kinematic = Body(0.f, &box, btVector3(-6.f, 0.3f, 0.f));
        kinematic->setCollisionFlags(kinematic->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        kinematic->setActivationState(DISABLE_DEACTIVATION);
    }
    ~Scene() {
        for (auto& j : joints) world->removeConstraint(j.get());
        for (auto& b : bodies)
            if (b) world->removeRigidBody(b.get());
        for (auto& o : statics)
            if (o) world->removeCollisionObject(o.get());
    }

    void AddStatic(const btVector3& at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&slab);
        o->getWorldTransform().setOrigin(at);
        world->addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    btRigidBody* Body(btScalar mass, btCollisionShape* shape, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world->addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    void Step(int i) {
        // The kinematic box sweeps the first pair, then stays.
        if (i < 60) {
            btTransform t = kinematic->getWorldTransform();
            t.setOrigin(btVector3(-6.f + 0.03f * i, 0.3f, 0.f));
            kinematic->setWorldTransform(t);
        }
        if (i == 40) {  // a body goes: the last object fills its place
            world->removeRigidBody(bodies[4].get());
            bodies[4].reset();
        }
        if (i == 70) Body(1.f, &ball, btVector3(0.f, 2.f, -3.f));
        if (i == 90) {  // a slab goes, and one comes
            world->removeCollisionObject(statics[7].get());
            statics[7].reset();
            AddStatic(btVector3(0.f, -0.1f, 7.f));
        }
        if (i == 260) Body(3.f, &ball, btVector3(1.05f, 2.5f, 0.f))->setLinearVelocity(btVector3(0, -4.f, 0));
        world->stepSimulation(0.02f, 0, 0.02f);
    }
};

bool Same(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

TEST(IslandManager, IslandsAndSleepAsTheLibrarys) {
    Scene theirs(false), mine(true);
    int sleptAt = -1, wokeAt = -1;
    for (int i = 0; i < 320; ++i) {
        theirs.Step(i);
        mine.Step(i);
        ASSERT_EQ(mine.world->getNumCollisionObjects(), theirs.world->getNumCollisionObjects());
        for (int k = 0; k < mine.world->getNumCollisionObjects(); ++k) {
            const btCollisionObject* a = mine.world->getCollisionObjectArray()[k];
            const btCollisionObject* b = theirs.world->getCollisionObjectArray()[k];
            ASSERT_EQ(a->getIslandTag(), b->getIslandTag()) << "object " << k << " step " << i;
            ASSERT_EQ(a->getActivationState(), b->getActivationState()) << "object " << k << " step " << i;
            ASSERT_TRUE(Same(a->getWorldTransform().getOrigin(), b->getWorldTransform().getOrigin()))
                << "object " << k << " step " << i;
            for (int r = 0; r < 3; ++r)
                ASSERT_TRUE(Same(a->getWorldTransform().getBasis()[r], b->getWorldTransform().getBasis()[r]));
        }
        const int pileState = mine.bodies[6]->getActivationState();
        if (sleptAt < 0 && pileState == ISLAND_SLEEPING) sleptAt = i;
        if (sleptAt >= 0 && wokeAt < 0 && pileState != ISLAND_SLEEPING) wokeAt = i;
    }
    // The piles slept before the ball came down on one, and woke under it.
    EXPECT_GE(sleptAt, 0);
    EXPECT_LT(sleptAt, 260);
    EXPECT_GE(wokeAt, 260);
}

}  // namespace
