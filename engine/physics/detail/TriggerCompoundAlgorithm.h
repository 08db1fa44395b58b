#pragma once
// Internal: pairs of a trigger and a body of several shapes (a car's parts, a ragdoll's bones).
// Each part pairs with the trigger on its own, so each keeps its own manifold, as the library's
// compound pairs do; but a trigger needs only whether the two shapes overlap, so each part is
// tested in closed form and keeps one point at zero distance while it touches (the point names
// the part) and none while apart, instead of the library's contacts with points and depths.
#include "engine/physics/detail/TriggerAlgorithm.h"

#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine::detail {

class TriggerCompoundAlgorithm final : public btCollisionAlgorithm {
public:
    // `compound` is body0 (else body1), whose every part the overlap test knows, as it knows the other.
    TriggerCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                             const btCollisionObjectWrapper* body1, bool compoundFirst);
    ~TriggerCompoundAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* out) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Whether every part of the compound is a shape the overlap test knows.
    static bool Takes(const btCompoundShape& compound);

private:
    void ReadShapes(const btCompoundShape& compound, const btCollisionShape& other);
    void Release(size_t part);

    bool compoundFirst_;
    const btCollisionShape* compound_ = nullptr;  // whose parts are read, at this revision
    int revision_ = 0;
    OverlapShape other_;
    std::vector<OverlapShape> parts_;
    std::vector<btPersistentManifold*> manifolds_;  // by part, while it touches or has touched
};

}  // namespace engine::detail
