#pragma once
// Internal: the library's sequential impulse solver with its passes over the constraint rows done
// in vector registers. The library as packaged solves each row in scalar code behind a function
// pointer; rows here take the same floating-point operations in the same order (the same
// products, sums and limits, so results are bit for bit the library's), four lanes at a time.
// Modes whose passes this does not cover (random row order, interleaved friction, rolling
// friction) are left to the library.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// One row: an equality row between limits (joints, friction) and a row with a lower limit only
// (contacts). Each returns the row's residual as the library's rows do.
btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
btScalar SolveLowerLimitRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);

class Solver : public btSequentialImpulseConstraintSolver {
protected:
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
};

}  // namespace engine::detail
