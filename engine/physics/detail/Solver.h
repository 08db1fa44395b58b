#pragma once
// Internal: the library's sequential impulse solver with its passes over the constraint rows done
// in vector registers. The library as packaged solves each row in scalar code behind a function
// pointer; rows here take the same floating-point operations in the same order (the same
// products, sums and limits, so results are bit for bit the library's), four lanes at a time.
// Modes whose passes this does not cover (random row order, interleaved friction, rolling
// friction) are left to the library.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::detail {

// One row: an equality row between limits (joints, friction) and a row with a lower limit only
// (contacts). Each returns the row's residual as the library's rows do.
btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
btScalar SolveLowerLimitRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);

class Solver : public btSequentialImpulseConstraintSolver {
public:
    // A row with what its passes read that stays the same through a solve: its bodies, each
    // body's share of the linear impulse (normal times inverse mass) and the row's inverse
    // effective mass in double, as the residual takes it.
    struct alignas(16) RowRef {
        btVector3 linearA, linearB;
        double residualScale;
        btSolverConstraint* row;
        btSolverBody* a;
        btSolverBody* b;
        const btSolverConstraint* contact;  // a friction row's contact
    };

protected:
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    // The rows in pass order, laid out at a solve's first pass and again only if the body pool
    // moved. `extra_` holds the joint rows that run more passes than the world's.
    void LayOut(const btContactSolverInfo& info);
    bool LaidOut() const;
    // Puts rows of other bodies between rows that share a body, keeping the order of the rows of
    // each body: a pass over them gives the same numbers, and the processor can work on two rows
    // at once instead of waiting on each row's result for the next.
    void Interleave(std::vector<RowRef>& rows);
    std::vector<RowRef> joints_, extra_, contacts_, frictions_, scratch_;
    std::vector<int> lastSlot_, fill_, nextFree_, slotOf_, slotStart_;
    const btSolverBody* pool_ = nullptr;
    int poolSize_ = 0;
};

}  // namespace engine::detail
