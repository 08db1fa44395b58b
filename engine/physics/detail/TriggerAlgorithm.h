#pragma once
// Internal: pairs in which either object is a trigger. A trigger needs only whether its shapes
// overlap (for enter, stay and exit), never contact points or depths, so boxes, spheres and
// capsules are tested in closed form instead of building a manifold: a touching pair holds one
// point at zero distance in its manifold, a pair apart holds none. The shapes are measured as the
// contact algorithms measure them: boxes against boxes by their full extents, round shapes against
// boxes by the box's inner box rounded by its margin.
#include <btBulletCollisionCommon.h>

namespace engine::detail {

// Whether the overlap test knows this pair of shape types.
bool OverlapShapes(int type0, int type1);

// What the overlap test reads of a shape, read once for a pair (its shapes do not change while it
// lasts) instead of through the shape's virtual accessors at every step.
struct OverlapShape {
    const btCollisionShape* shape = nullptr;
    int type = 0;
    btVector3 half{0, 0, 0};   // a box's half extents with its margin
    btVector3 inner{0, 0, 0};  // and without
    btScalar margin = 0;
    btScalar radius = 0;  // a sphere's or capsule's
    btScalar halfHeight = 0;
    int upAxis = 1;
    explicit OverlapShape(const btCollisionShape& s);
};

// Whether the two shapes, posed so, overlap or touch; only for shapes OverlapShapes takes.
bool ShapesOverlap(const OverlapShape& s0, const btTransform& t0, const OverlapShape& s1, const btTransform& t1);
inline bool ShapesOverlap(const btCollisionShape& s0, const btTransform& t0, const btCollisionShape& s1,
                          const btTransform& t1) {
    return ShapesOverlap(OverlapShape(s0), t0, OverlapShape(s1), t1);
}

// Holds one point at zero distance in `m` (made at the first touch) while the pair touches, none
// while apart; the indices name a compound's part as the library's compound pairs do (else -1).
void HoldTouch(btDispatcher* dispatcher, btPersistentManifold*& m, const btCollisionObjectWrapper* body0,
               const btCollisionObjectWrapper* body1, bool touch, int index0 = -1, int index1 = -1);

class TriggerAlgorithm final : public btCollisionAlgorithm {
public:
    TriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                     const btCollisionObjectWrapper* body1)
        : btCollisionAlgorithm(ci),
          object0_(body0->getCollisionObject()),
          shape0_(*body0->getCollisionShape()),
          shape1_(*body1->getCollisionShape()) {}
    ~TriggerAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* out) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

    // For a trigger's pair of shapes the test knows, or of such a shape and a compound of them,
    // an algorithm for its contact points; else null.
    static btCollisionAlgorithm* Create(btDispatcher* dispatcher, const btCollisionObjectWrapper* body0,
                                        const btCollisionObjectWrapper* body1);

private:
    btPersistentManifold* manifold_ = nullptr;
    const btCollisionObject* object0_;  // whose shape is shape0_
    OverlapShape shape0_, shape1_;
};

}  // namespace engine::detail
