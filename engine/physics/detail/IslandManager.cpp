/*
 * Numbers the moving objects from zero, joins overlapping ones in the union find, then writes each
 * island's root back as its members' tag. Both passes index by position in one cached list, so it
 * must not change between them.
 */
#include "engine/physics/detail/IslandManager.h"

#include <LinearMath/btAlignedAllocator.h>

#include <new>

namespace engine::detail {

IslandManager* IslandManager::Replace(btSimulationIslandManager*& slot) {
    if (slot) {
        // Placement-made in aligned memory, so destroyed and freed by hand.
        slot->~btSimulationIslandManager();
        btAlignedFree(slot);
    }
    // Freed by the world as it frees its own.
    auto* made = new (btAlignedAlloc(sizeof(IslandManager), 16)) IslandManager();
    slot = made;
    return made;
}

void IslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    if (stale_) {
        stale_ = false;
        // Raw pointers: a removed object must mark the list stale before this runs again.
        moving_.clear();
        const btCollisionObjectArray& all = world->getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i)
            if (!all[i]->isStaticOrKinematicObject()) moving_.push_back(all[i]);
    }
    int index = 0;
    for (btCollisionObject* o : moving_) {
        o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1.));
    }
    // One element per tag, since findUnions joins by tag.
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void IslandManager::storeIslandActivationState(btCollisionWorld*) {
    btUnionFind& islands = getUnionFind();
    int index = 0;
    for (btCollisionObject* o : moving_) {
        o->setIslandTag(islands.find(index));
        // Leads back to the world's array: with a static object at 0 and a mover at 1, element 0
        // stores 1.
        islands.getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
    }
}

}  // namespace engine::detail
