#pragma once
// Internal: the library's island manager walking only the objects that move by themselves. The
// library numbers the islands' members by walking every object of the world twice a step (the
// city's thousands of static ones included) to give the moving ones their places in the union
// find; this keeps those moving objects in the world's order between changes of its objects and
// walks only them, which numbers, joins and stores them just as the library does. Objects fixed
// in place keep the tags they were made with, which are the ones the library gives them.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine::detail {

class IslandManager : public btSimulationIslandManager {
public:
    // Puts a new manager in place of the one the library's world made (in its constructor).
    static IslandManager* Replace(btSimulationIslandManager*& slot);
    // After any object was added to or removed from the world.
    void ObjectsChanged() { stale_ = true; }

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    std::vector<btCollisionObject*> moving_;  // not static or kinematic, in the world's order
    bool stale_ = true;
};

}  // namespace engine::detail
