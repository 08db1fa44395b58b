#pragma once
// Internal: the library's sequential impulse solver with its passes over the constraint rows done
// in vector registers. The library as packaged solves each row in scalar code behind a function
// pointer; rows here take the same floating-point operations in the same order (the same
// products, sums and limits, so results are bit for bit the library's), four lanes at a time.
// Modes whose passes this does not cover (random row order, interleaved friction, rolling
// friction) are left to the library.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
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
    // effective mass in double, as the residual takes it; the places of its bodies and of its
    // record of rest. Where every factor of both bodies is zero or one (bodies free to move or
    // held along an axis), the shares and the angular components come with the factors in them:
    // a factor of one leaves a product as it was, and a zero gives the same signed zero before
    // the impulse's product as after it, so a pass skips four products for the same numbers.
    struct alignas(16) RowRef {
        btVector3 linearA, linearB;
        btVector3 angularA, angularB;  // with the factors, where `folded`
        double residualScale;
        btSolverConstraint* row;
        btSolverBody* a;
        btSolverBody* b;
        const btSolverConstraint* contact;  // a friction row's contact
        int ia, ib;
        // Where an impulse on each body is noted: one past its place, or for the fixed body,
        // which takes none, the first place (noted, never read).
        int noteA, noteB;
        int state;  // a contact or friction row's record (-1 for joints)
        bool folded;
    };

    // Rows passed over at rest since the solver was made.
    int64_t PassedOver() const { return passedOver_; }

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
    // A row whose last pass moved nothing (a slack contact held at zero, friction at its limit,
    // a row already met) moves nothing again until an impulse moves one of its bodies: such
    // contact and friction rows are passed over, which leaves every number as the pass would
    // have. A friction row's limits follow its contact's impulse, which changes only with an
    // impulse on the same bodies. Joint rows, which hold limbs against each other, hardly ever
    // come to rest and are always taken. Counts are of rows taken, unique within a solve; a
    // row's record holds the count at which it last moved nothing (0: it must run), a body's
    // the count at which an impulse last moved it. Returns the row's change of impulse.
    template <bool kUpperLimit, bool kKeepsRecord>
    btScalar Take(const RowRef& r, uint32_t& taken, uint32_t* moved, uint32_t* resting);
    static bool Resting(const RowRef& r, const uint32_t* moved, const uint32_t* resting);
    std::vector<uint32_t> restingSince_;
    std::vector<uint32_t> bodyMovedAt_;  // by a body's place plus one (the first: the fixed body's notes)
    uint32_t taken_ = 0;
    int64_t passedOver_ = 0;
    std::vector<RowRef> joints_, extra_, contacts_, frictions_, scratch_;
    std::vector<uint8_t> foldable_;  // by body: each factor zero or one
    std::vector<int> lastSlot_, fill_, nextFree_, slotOf_, slotStart_;
    const btSolverBody* pool_ = nullptr;
    int poolSize_ = 0;
};

}  // namespace engine::detail
