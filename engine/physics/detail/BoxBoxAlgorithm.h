#pragma once
// Internal: the library's box-box contacts, kept while neither box moves (sensors resting in a
// trigger, a box lying on another). Its up to four points come through the manifold's merging, so
// unchanged poses need not give unchanged points: a pair skips the work only once a call from the
// same poses as the one before has left every point as it was.
#include "engine/physics/detail/KeptContacts.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>

namespace engine::detail {

class BoxBoxAlgorithm final : public btBoxBoxCollisionAlgorithm {
public:
    using btBoxBoxCollisionAlgorithm::btBoxBoxCollisionAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* out) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    KeptPoses poses_;
    btPersistentManifold* manifold_ = nullptr;  // the library's, once it has worked with it
    bool settled_ = false;  // the last call from unchanged poses left the points as they were
};

}  // namespace engine::detail
