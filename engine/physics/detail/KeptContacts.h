#pragma once
// Internal: contacts a narrow-phase pair keeps while neither of its objects moves. Worked out again
// from poses equal to the bit, a pair's points would come out as they are and the refresh would
// leave them so (only their age goes up): an algorithm that knows this of its pair skips the work.
#include <btBulletCollisionCommon.h>

#include <cstring>

namespace engine::detail {

class KeptPoses {
public:
    // Whether both wrapped objects are whole objects (contacts are kept in their space, not a
    // compound child's) posed as at the last call; takes their poses for the next.
    bool Same(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
        const bool own = Own(a) && Own(b);
        const bool same = posed_ && own && Equal(a->getWorldTransform(), a_) && Equal(b->getWorldTransform(), b_);
        posed_ = own;
        if (own && !same) {
            a_ = a->getWorldTransform();
            b_ = b->getWorldTransform();
        }
        return same;
    }

private:
    static bool Own(const btCollisionObjectWrapper* w) {
        return &w->getWorldTransform() == &w->getCollisionObject()->getWorldTransform();
    }
    static bool Equal(const btTransform& x, const btTransform& y) {
        return std::memcmp(&x, &y, sizeof(btTransform)) == 0;
    }
    bool posed_ = false;
    btTransform a_, b_;
};

// What a refresh from unchanged poses does to the points.
inline void AgeContacts(btPersistentManifold* m) {
    for (int i = 0; i < m->getNumContacts(); ++i) ++m->getContactPoint(i).m_lifeTime;
}

}  // namespace engine::detail
