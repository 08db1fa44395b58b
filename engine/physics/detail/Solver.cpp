#include "engine/physics/detail/Solver.h"

#include <algorithm>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define HEROCITY_SOLVER_SSE 1
#endif

namespace engine::detail {

namespace {

#ifdef HEROCITY_SOLVER_SSE

inline __m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

// The fourth lane of the library's vectors is never read; it is kept as it is.
inline __m128 Xyz(__m128 v) {
    const __m128 mask = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    return _mm_and_ps(v, mask);
}

// Both bodies' velocity changes along the row: (n1.dv1 + r1.dw1, n2.dv2 + r2.dw2), each dot
// summed x + y, then + z.
inline void RowVelocities(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c, btScalar& va,
                          btScalar& vb) {
    __m128 lin1 = _mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity));
    __m128 ang1 = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity));
    __m128 lin2 = _mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity));
    __m128 ang2 = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity));
    _MM_TRANSPOSE4_PS(lin1, ang1, lin2, ang2);
    // Lanes: the four dots.
    const __m128 dots = _mm_add_ps(_mm_add_ps(lin1, ang1), lin2);
    const __m128 pairs = _mm_add_ps(dots, _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(2, 3, 0, 1)));
    va = _mm_cvtss_f32(pairs);
    vb = _mm_cvtss_f32(_mm_movehl_ps(pairs, pairs));
}

// `linear` is the row's normal times the body's inverse mass.
inline void ApplyLinearImpulse(btSolverBody& body, __m128 linear, const btVector3& angular, btScalar impulse) {
    if (!body.m_originalBody) return;
    const __m128 j = _mm_set1_ps(impulse);
    const __m128 lin = _mm_mul_ps(_mm_mul_ps(linear, j), Load(body.m_linearFactor));
    const __m128 ang = _mm_mul_ps(Load(angular), _mm_mul_ps(j, Load(body.m_angularFactor)));
    _mm_storeu_ps(body.m_deltaLinearVelocity.m_floats, _mm_add_ps(Load(body.m_deltaLinearVelocity), Xyz(lin)));
    _mm_storeu_ps(body.m_deltaAngularVelocity.m_floats, _mm_add_ps(Load(body.m_deltaAngularVelocity), Xyz(ang)));
}

inline void ApplyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
    ApplyLinearImpulse(body, _mm_mul_ps(Load(normal), Load(body.m_invMass)), angular, impulse);
}

// Both parts with the body's factors in them already.
inline void ApplyFolded(btSolverBody& body, __m128 linear, __m128 angular, btScalar impulse) {
    if (!body.m_originalBody) return;
    const __m128 j = _mm_set1_ps(impulse);
    _mm_storeu_ps(body.m_deltaLinearVelocity.m_floats,
                  _mm_add_ps(Load(body.m_deltaLinearVelocity), Xyz(_mm_mul_ps(linear, j))));
    _mm_storeu_ps(body.m_deltaAngularVelocity.m_floats,
                  _mm_add_ps(Load(body.m_deltaAngularVelocity), Xyz(_mm_mul_ps(angular, j))));
}

inline __m128 Fold(__m128 v, const btVector3& factor) {
    return _mm_mul_ps(v, Load(factor));
}

inline __m128 LinearShare(const btVector3& normal, const btSolverBody& body) {
    return _mm_mul_ps(Load(normal), Load(body.m_invMass));
}

inline void StoreShare(btVector3& to, __m128 v) {
    _mm_storeu_ps(to.m_floats, v);
}

inline __m128 Share(const btVector3& v) {
    return _mm_load_ps(v.m_floats);
}

#else

inline void RowVelocities(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c, btScalar& va,
                          btScalar& vb) {
    va = c.m_contactNormal1.dot(a.m_deltaLinearVelocity) + c.m_relpos1CrossNormal.dot(a.m_deltaAngularVelocity);
    vb = c.m_contactNormal2.dot(b.m_deltaLinearVelocity) + c.m_relpos2CrossNormal.dot(b.m_deltaAngularVelocity);
}

inline void ApplyLinearImpulse(btSolverBody& body, const btVector3& linear, const btVector3& angular,
                               btScalar impulse) {
    body.internalApplyImpulse(linear, angular, impulse);
}

inline void ApplyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
    body.internalApplyImpulse(normal * body.internalGetInvMass(), angular, impulse);
}

inline void ApplyFolded(btSolverBody& body, const btVector3& linear, const btVector3& angular, btScalar impulse) {
    if (!body.m_originalBody) return;
    body.m_deltaLinearVelocity += linear * impulse;
    body.m_deltaAngularVelocity += angular * impulse;
}

inline const btVector3& Load(const btVector3& v) {
    return v;
}

inline btVector3 Fold(const btVector3& v, const btVector3& factor) {
    return v * factor;
}

inline btVector3 LinearShare(const btVector3& normal, const btSolverBody& body) {
    return normal * body.internalGetInvMass();
}

inline void StoreShare(btVector3& to, const btVector3& v) {
    to = v;
}

inline const btVector3& Share(const btVector3& v) {
    return v;
}

#endif

// The row's new impulse within its limits; returns the change.
template <bool kUpperLimit>
inline btScalar Impulse(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    btScalar va, vb;
    RowVelocities(a, b, c, va, vb);
    const btScalar applied = c.m_appliedImpulse;
    btScalar delta = c.m_rhs - applied * c.m_cfm;
    delta -= va * c.m_jacDiagABInv;
    delta -= vb * c.m_jacDiagABInv;
    const btScalar sum = applied + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - applied;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (kUpperLimit && sum > c.m_upperLimit) {
        delta = c.m_upperLimit - applied;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    return delta;
}

// In double, as the library reports it.
inline btScalar Residual(btScalar delta, double scale) {
    return static_cast<btScalar>(static_cast<double>(delta) * scale);
}

template <bool kUpperLimit>
inline btScalar Row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const btScalar delta = Impulse<kUpperLimit>(a, b, c);
    ApplyImpulse(a, c.m_contactNormal1, c.m_angularComponentA, delta);
    ApplyImpulse(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    return Residual(delta, 1. / static_cast<double>(c.m_jacDiagABInv));
}

// Whether each of a body's factors is zero or one.
#ifdef HEROCITY_SOLVER_SSE
inline bool FactorsZeroOrOne(const btSolverBody& b) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.f);
    const __m128 lin = Load(b.m_linearFactor), ang = Load(b.m_angularFactor);
    const __m128 ok = _mm_and_ps(_mm_or_ps(_mm_cmpeq_ps(lin, zero), _mm_cmpeq_ps(lin, one)),
                                 _mm_or_ps(_mm_cmpeq_ps(ang, zero), _mm_cmpeq_ps(ang, one)));
    return (_mm_movemask_ps(ok) & 7) == 7;
}
#else
inline bool FactorsZeroOrOne(const btSolverBody& b) {
    for (int k = 0; k < 3; ++k)
        for (const btScalar f : {b.m_linearFactor[k], b.m_angularFactor[k]})
            if (f != btScalar(0) && f != btScalar(1)) return false;
    return true;
}
#endif

// `foldable` by body: whether each of its factors is zero or one.
inline Solver::RowRef Ref(btSolverConstraint& c, btSolverBody* pool, const uint8_t* foldable, int state) {
    Solver::RowRef r;
    r.row = &c;
    r.ia = c.m_solverBodyIdA;
    r.ib = c.m_solverBodyIdB;
    r.a = &pool[r.ia];
    r.b = &pool[r.ib];
    r.folded = foldable[r.ia] && foldable[r.ib];
    if (r.folded) {
        StoreShare(r.linearA, Fold(LinearShare(c.m_contactNormal1, *r.a), r.a->m_linearFactor));
        StoreShare(r.linearB, Fold(LinearShare(c.m_contactNormal2, *r.b), r.b->m_linearFactor));
        StoreShare(r.angularA, Fold(Load(c.m_angularComponentA), r.a->m_angularFactor));
        StoreShare(r.angularB, Fold(Load(c.m_angularComponentB), r.b->m_angularFactor));
    } else {
        StoreShare(r.linearA, LinearShare(c.m_contactNormal1, *r.a));
        StoreShare(r.linearB, LinearShare(c.m_contactNormal2, *r.b));
    }
    r.noteA = r.a->m_originalBody ? r.ia + 1 : 0;
    r.noteB = r.b->m_originalBody ? r.ib + 1 : 0;
    r.residualScale = 1. / static_cast<double>(c.m_jacDiagABInv);
    r.contact = nullptr;
    r.state = state;
    return r;
}

}  // namespace

// The counts and records are handed in from locals, which the passes keep in registers: stores to
// the records could otherwise be taken for stores to the members.
template <bool kUpperLimit, bool kKeepsRecord>
inline btScalar Solver::Take(const RowRef& r, uint32_t& taken, uint32_t* moved, uint32_t* resting) {
    const uint32_t now = ++taken;
    btSolverConstraint& c = *r.row;
    const btScalar delta = Impulse<kUpperLimit>(*r.a, *r.b, c);
    if (r.folded) {
        ApplyFolded(*r.a, Share(r.linearA), Share(r.angularA), delta);
        ApplyFolded(*r.b, Share(r.linearB), Share(r.angularB), delta);
    } else {
        ApplyLinearImpulse(*r.a, Share(r.linearA), c.m_angularComponentA, delta);
        ApplyLinearImpulse(*r.b, Share(r.linearB), c.m_angularComponentB, delta);
    }
    if (delta != btScalar(0)) {
        moved[r.noteA] = now;
        moved[r.noteB] = now;
    }
    if constexpr (kKeepsRecord) resting[r.state] = delta == btScalar(0) ? now : 0;
    return delta;
}

inline bool Solver::Resting(const RowRef& r, const uint32_t* moved, const uint32_t* resting) {
    const uint32_t since = resting[r.state];
    return since != 0 && moved[r.ia + 1] < since && moved[r.ib + 1] < since;
}

btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return Row<true>(a, b, c);
}

btScalar SolveLowerLimitRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return Row<false>(a, b, c);
}

void Solver::LayOut(const btContactSolverInfo& info) {
    btSolverBody* pool = m_tmpSolverBodyPool.size() > 0 ? &m_tmpSolverBodyPool[0] : nullptr;
    pool_ = pool;
    poolSize_ = m_tmpSolverBodyPool.size();
    foldable_.resize(static_cast<size_t>(poolSize_));
    // The fixed body takes no impulses: its factors are never read.
    for (int i = 0; i < poolSize_; ++i)
        foldable_[static_cast<size_t>(i)] = !pool[i].m_originalBody || FactorsZeroOrOne(pool[i]);
    const uint8_t* foldable = foldable_.data();
    joints_.clear();
    extra_.clear();
    contacts_.clear();
    frictions_.clear();
    const int joints = m_tmpSolverNonContactConstraintPool.size();
    for (int j = 0; j < joints; ++j) {
        const int at = m_orderNonContactConstraintPool[j];
        btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[at];
        joints_.push_back(Ref(c, pool, foldable, -1));
        if (c.m_overrideNumSolverIterations > info.m_numIterations) extra_.push_back(joints_.back());
    }
    const int contacts = m_tmpSolverContactConstraintPool.size();
    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    // Records outlive a lay-out again within a solve (the rows stay where they are).
    restingSince_.resize(static_cast<size_t>(contacts + frictions), 0);
    bodyMovedAt_.resize(static_cast<size_t>(poolSize_) + 1, 0);
    for (int j = 0; j < contacts; ++j) {
        const int at = m_orderTmpConstraintPool[j];
        contacts_.push_back(Ref(m_tmpSolverContactConstraintPool[at], pool, foldable, at));
    }
    for (int j = 0; j < frictions; ++j) {
        const int at = m_orderFrictionConstraintPool[j];
        btSolverConstraint& c = m_tmpSolverContactFrictionConstraintPool[at];
        // Without friction and without a kept impulse (people walking on their slippery soles)
        // its limits are zero and so is every change it makes: it would move nothing.
        if (c.m_friction == btScalar(0) && c.m_appliedImpulse == btScalar(0)) continue;
        frictions_.push_back(Ref(c, pool, foldable, contacts + at));
        frictions_.back().contact = &m_tmpSolverContactConstraintPool[c.m_frictionIndex];
    }
    // Joint rows run the most passes, on chains of bodies whose rows follow one another.
    Interleave(joints_);
    if (extra_.size() == joints_.size())
        extra_ = joints_;  // every joint row asks for more passes
    else
        Interleave(extra_);
}

void Solver::Interleave(std::vector<RowRef>& rows) {
    // Rows are placed in slots of two, each in the first slot with room after the last slot of
    // every row before it on one of its bodies; rows of a slot share no body. The fixed body
    // (no original body) takes no impulses, so rows on it alone are free of one another.
    constexpr int kWidth = 2;
    const size_t n = rows.size();
    if (n < 3) return;
    lastSlot_.assign(static_cast<size_t>(poolSize_), -1);
    fill_.assign(n, 0);
    nextFree_.resize(n + 1);
    for (size_t s = 0; s <= n; ++s) nextFree_[s] = static_cast<int>(s);
    slotOf_.resize(n);
    // The first slot with room at or after s (full slots point past themselves).
    auto freeFrom = [&](int s) {
        int root = s;
        while (nextFree_[static_cast<size_t>(root)] != root) root = nextFree_[static_cast<size_t>(root)];
        while (nextFree_[static_cast<size_t>(s)] != root) {
            const int up = nextFree_[static_cast<size_t>(s)];
            nextFree_[static_cast<size_t>(s)] = root;
            s = up;
        }
        return root;
    };
    int slots = 0;
    for (size_t j = 0; j < n; ++j) {
        const RowRef& r = rows[j];
        const size_t ia = static_cast<size_t>(r.a - pool_), ib = static_cast<size_t>(r.b - pool_);
        const bool movesA = r.a->m_originalBody != nullptr, movesB = r.b->m_originalBody != nullptr;
        int earliest = 0;
        if (movesA) earliest = std::max(earliest, lastSlot_[ia] + 1);
        if (movesB) earliest = std::max(earliest, lastSlot_[ib] + 1);
        const int s = freeFrom(earliest);
        slotOf_[j] = s;
        if (++fill_[static_cast<size_t>(s)] == kWidth) nextFree_[static_cast<size_t>(s)] = s + 1;
        slots = std::max(slots, s + 1);
        if (movesA) lastSlot_[ia] = s;
        if (movesB) lastSlot_[ib] = s;
    }
    if (static_cast<size_t>(slots) == n) return;  // a chain: nothing to interleave
    // Rows by slot, in their order within each.
    slotStart_.assign(static_cast<size_t>(slots) + 1, 0);
    for (size_t j = 0; j < n; ++j) ++slotStart_[static_cast<size_t>(slotOf_[j]) + 1];
    for (int s = 0; s < slots; ++s) slotStart_[static_cast<size_t>(s) + 1] += slotStart_[static_cast<size_t>(s)];
    scratch_.resize(n);
    for (size_t j = 0; j < n; ++j) scratch_[static_cast<size_t>(slotStart_[static_cast<size_t>(slotOf_[j])]++)] = rows[j];
    rows.swap(scratch_);
}

bool Solver::LaidOut() const {
    return m_tmpSolverBodyPool.size() == poolSize_ &&
           (poolSize_ == 0 || &m_tmpSolverBodyPool[0] == pool_);
}

btScalar Solver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                      btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                      int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    if ((info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) ||
        m_tmpSolverContactRollingFrictionConstraintPool.size() > 0)
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    // The rows, their order and their bodies hold through a solve's passes.
    if (iteration == 0) {
        restingSince_.clear();
        bodyMovedAt_.clear();
        taken_ = 0;
    }
    if (iteration == 0 || !LaidOut()) LayOut(info);
    btScalar residual = 0.f;
    // The caller reads a pass's residual only against the threshold below which it stops early
    // (the library's greatest squared residual of a row): once past it, no later row can bring
    // it back, so it is not worked out further.
    const btScalar decides = info.m_leastSquaresResidualThreshold;
    auto note = [&residual, decides](const RowRef& r, btScalar delta) {
        if (residual <= decides) {
            const btScalar d = Residual(delta, r.residualScale);
            residual = btMax(residual, d * d);
        }
    };
    uint32_t taken = taken_;
    uint32_t* moved = bodyMovedAt_.data();
    uint32_t* resting = restingSince_.data();
    // Joint rows run as many passes as their joint asks for; the rest only the world's.
    for (const RowRef& r : iteration < info.m_numIterations ? joints_ : extra_)
        if (iteration < r.row->m_overrideNumSolverIterations) {
            note(r, Take<true, false>(r, taken, moved, resting));
        }
    taken_ = taken;
    if (iteration >= info.m_numIterations) return residual;
    for (int j = 0; j < numConstraints; ++j) {
        btTypedConstraint* tc = constraints[j];
        if (!tc->isEnabled()) continue;
        const int ia = getOrInitSolverBody(tc->getRigidBodyA(), info.m_timeStep);
        const int ib = getOrInitSolverBody(tc->getRigidBodyB(), info.m_timeStep);
        tc->solveConstraintObsolete(m_tmpSolverBodyPool[ia], m_tmpSolverBodyPool[ib], info.m_timeStep);
    }
    // The pool may have grown above.
    if (!LaidOut()) LayOut(info);
    moved = bodyMovedAt_.data();
    resting = restingSince_.data();
    int64_t passedOver = 0;
    for (const RowRef& r : contacts_) {
        if (Resting(r, moved, resting)) {
            ++passedOver;
            continue;
        }
        note(r, Take<false, true>(r, taken, moved, resting));
    }
    // Friction after all contacts, bounded by its contact's impulse.
    for (const RowRef& r : frictions_) {
        // At rest it ran on a positive contact impulse, which has held since.
        if (Resting(r, moved, resting)) {
            ++passedOver;
            continue;
        }
        btSolverConstraint& c = *r.row;
        const btScalar total = r.contact->m_appliedImpulse;
        if (total > btScalar(0)) {
            c.m_lowerLimit = -(c.m_friction * total);
            c.m_upperLimit = c.m_friction * total;
            note(r, Take<true, true>(r, taken, moved, resting));
        }
    }
    taken_ = taken;
    passedOver_ += passedOver;
    return residual;
}

}  // namespace engine::detail
