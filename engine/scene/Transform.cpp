/*
 * Keeps local position, rotation and scale as the source values and works out the world matrix,
 * world rotation and inverse from them only when they are read. Setters write the local values and
 * then call MarkDirty, which flags the whole subtree; a later read recomputes through
 * RecomputeStale, parent first. The hierarchy is held twice, as parent_ and children_ and as
 * linked TransformNode records that the flagging walk follows, so a change to one must be made in
 * the other. Relink also keeps the scene's root list and ownership in step.
 */
#include "engine/scene/Transform.h"

#include "engine/math/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransformWatch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
// Grows with each MarkDirty on any transform, so a higher version_ means a later change.
uint64_t g_version = 1;

// The local scale that gives world scale `ws` under a parent of world scale `ps`.
Vec3 ScaleUnder(const Vec3& ws, const Vec3& ps) {
    // World scale 6 under a parent scale of 2 gives 3. A zero parent axis gives 0 in place of a
    // division by zero.
    return Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
}

// Node pages are never freed or moved: nodes are reached by pointer from their transforms and
// their parents' nodes. The store outlives every transform, static ones included.
class NodeStore {
public:
    detail::TransformNode* Take() {
        if (free_.empty()) {
            // used_ counts the nodes handed out from the last page, so with none freed the 1025th
            // node opens a second page. The empty check covers the first call, when used_ is still
            // 0.
            if (used_ == kPage || pages_.empty()) {
                pages_.push_back(std::make_unique<detail::TransformNode[]>(kPage));
                used_ = 0;
            }
            return &pages_.back()[used_++];
        }
        detail::TransformNode* n = free_.back();
        free_.pop_back();
        *n = detail::TransformNode{};
        return n;
    }
    void Free(detail::TransformNode* n) { free_.push_back(n); }

private:
    static constexpr size_t kPage = 1024;
    std::vector<std::unique_ptr<detail::TransformNode[]>> pages_;
    size_t used_ = 0;
    std::vector<detail::TransformNode*> free_;
};
NodeStore& Nodes() {
    // Allocated and not deleted, so a transform destroyed during static teardown can still return
    // its node.
    static NodeStore* store = new NodeStore;
    return *store;
}
}  // namespace

TransformWatch::~TransformWatch() {
    Watch(nullptr);
}

// Moves this watcher from one transform's list to another's, or to none for null. The list is
// threaded through next_, and link points at the pointer to rewrite, so the head needs no special
// case. The walk relies on this watcher being in the list whenever transform_ is set, which
// ~Transform keeps true by clearing it.
void TransformWatch::Watch(Transform* t) {
    if (t == transform_) return;
    if (transform_) {
        TransformWatch** link = &transform_->node_->watches;
        while (*link != this) link = &(*link)->next_;
        *link = next_;
        next_ = nullptr;
    }
    transform_ = t;
    if (t) {
        next_ = t->node_->watches;
        t->node_->watches = this;
    }
}

Transform::Transform(GameObject* owner) : owner_(owner), node_(Nodes().Take()) {
    node_->transform = this;
}

// Watchers outliving the transform (owners are destroyed children first) just stop watching.
Transform::~Transform() {
    for (TransformWatch* w = node_->watches; w;) {
        TransformWatch* next = w->next_;
        w->transform_ = nullptr;
        w->next_ = nullptr;
        w = next;
    }
    Nodes().Free(node_);
}

// Called after the new local values are written. version_ rises even when the transform is dirty
// already, because chainVersion_ is built from it at the next recompute.
void Transform::MarkDirty() {
    version_ = ++g_version;
    MarkWorldStale();
}

// A dirty transform's subtree is dirty already: reading any of it would have recomputed this one.
void Transform::MarkWorldStale() {
    if (!dirty_) MarkStale(node_);
}

// The subtree under a clean node, in the order of the children lists.
void Transform::MarkStale(detail::TransformNode* n) {
    n->dirty = true;
    n->transform->dirty_ = true;
    n->inverseValid = false;
    // next_ is read after the callback, so OnTransformStale must not make its watcher watch
    // something else. This node is flagged by now, but its children may not be.
    for (TransformWatch* w = n->watches; w; w = w->next_) w->OnTransformStale();
    for (detail::TransformNode* c = n->firstChild; c; c = c->nextSibling)
        if (!c->dirty) MarkStale(c);
}

#if defined(__SSE2__)
namespace {
// Lanes x, y, z of `v` with w cleared.
inline __m128 Xyz(__m128 v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1))); }
template <int X, int Y, int Z, int W>
inline __m128 Lanes(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(W, Z, Y, X)); }

// p0 * c.x + p1 * c.y + p2 * c.z, added up in that order.
inline __m128 Combine(__m128 p0, __m128 p1, __m128 p2, const Vec3& c) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(p0, _mm_set1_ps(c.x)), _mm_mul_ps(p1, _mm_set1_ps(c.y))),
                      _mm_mul_ps(p2, _mm_set1_ps(c.z)));
}
inline __m128 Combine(__m128 p0, __m128 p1, __m128 p2, __m128 c) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(p0, Lanes<0, 0, 0, 0>(c)), _mm_mul_ps(p1, Lanes<1, 1, 1, 1>(c))),
                      _mm_mul_ps(p2, Lanes<2, 2, 2, 2>(c)));
}

// The columns of the rotation's matrix times the scale, term by term as the library's mat3_cast
// makes them (doubling is adding to itself, the same bits). Lane w holds nothing.
inline void LocalColumns(__m128 q, const Vec3& s, __m128& c0, __m128& c1, __m128& c2) {
    const __m128 negY = _mm_castsi128_ps(_mm_set_epi32(0, 0, INT32_MIN, 0));
    const __m128 negZ = _mm_castsi128_ps(_mm_set_epi32(0, INT32_MIN, 0, 0));
    // Built with the diagonal term, 1 - 2 * (a + b), in lane 0 and 2 * (c +- d) beside it.
    auto column = [](__m128 first, __m128 second) {
        const __m128 sum = _mm_add_ps(first, second);
        const __m128 d = _mm_add_ps(sum, sum);
        return _mm_move_ss(d, _mm_sub_ss(_mm_set_ss(1.f), d));
    };
    // [yy + zz, xy + wz, xz - wy]
    c0 = column(_mm_mul_ps(Lanes<1, 0, 0, 0>(q), Lanes<1, 1, 2, 0>(q)),
                _mm_xor_ps(_mm_mul_ps(Lanes<2, 3, 3, 0>(q), Lanes<2, 2, 1, 0>(q)), negZ));
    // [xx + zz, xy - wz, yz + wx], then ordered [r10, r11, r12]
    c1 = Lanes<1, 0, 2, 3>(column(_mm_mul_ps(Lanes<0, 0, 1, 0>(q), Lanes<0, 1, 2, 0>(q)),
                                  _mm_xor_ps(_mm_mul_ps(Lanes<2, 3, 3, 0>(q), Lanes<2, 2, 0, 0>(q)), negY)));
    // [xx + yy, xz + wy, yz - wx], then ordered [r20, r21, r22]
    c2 = Lanes<1, 2, 0, 3>(column(_mm_mul_ps(Lanes<0, 0, 1, 0>(q), Lanes<0, 2, 2, 0>(q)),
                                  _mm_xor_ps(_mm_mul_ps(Lanes<1, 3, 3, 0>(q), Lanes<1, 1, 0, 0>(q)), negZ)));
    // For a quarter turn about z, q is about (0, 0, 0.7071, 0.7071), so zz and wz are both 0.5.
    // That makes c0 (0, 1, 0) and c1 (-1, 0, 0) before scaling.
    c0 = _mm_mul_ps(c0, _mm_set1_ps(s.x));
    c1 = _mm_mul_ps(c1, _mm_set1_ps(s.y));
    c2 = _mm_mul_ps(c2, _mm_set1_ps(s.z));
}

// normalize(a * b) for quaternions, lane by lane with the scalar code's terms in its order.
inline __m128 NormalizedProduct(const Quat& qa, const Quat& qb) {
    const __m128 a = _mm_loadu_ps(&qa.x), b = _mm_loadu_ps(&qb.x);
    const __m128 negW = _mm_castsi128_ps(_mm_set_epi32(INT32_MIN, 0, 0, 0));
    const __m128 t1 = _mm_mul_ps(Lanes<3, 3, 3, 3>(a), b);
    const __m128 t2 = _mm_mul_ps(Lanes<0, 1, 2, 0>(a), Lanes<3, 3, 3, 0>(b));
    const __m128 t3 = _mm_mul_ps(Lanes<1, 2, 0, 1>(a), Lanes<2, 0, 1, 1>(b));
    const __m128 t4 = _mm_mul_ps(Lanes<2, 0, 1, 2>(a), Lanes<1, 2, 0, 2>(b));
    // In lane w three terms are subtracted: w = aw*bw - ax*bx - ay*by - az*bz. In the other lanes
    // only t4 is, as in x = aw*bx + ax*bw + ay*bz - az*by.
    const __m128 r = _mm_sub_ps(_mm_add_ps(_mm_add_ps(t1, _mm_xor_ps(t2, negW)), _mm_xor_ps(t3, negW)), t4);
    // (w*w + x*x) + (y*y + z*z), as the library's dot product adds them.
    const __m128 sq = _mm_mul_ps(r, r);
    const __m128 pairs = _mm_add_ps(sq, Lanes<3, 2, 2, 3>(sq));
    const float len = std::sqrt(_mm_cvtss_f32(_mm_add_ss(pairs, Lanes<1, 1, 1, 1>(pairs))));
    if (len <= 0.f) return _mm_set_ps(1.f, 0.f, 0.f, 0.f);
    return _mm_mul_ps(r, _mm_set1_ps(1.f / len));
}
}  // namespace
#endif

// The local matrix is T*R*S and a parent's world matrix is affine, so only the 3x4 part is worked
// out, in the order a 4x4 product would add it up (the same values, without the zero terms).
void Transform::RecomputeStale() const {
    // The parent comes first, because its world_, worldRotation_ and chainVersion_ are read below.
    // This can climb as far as the root, one call level per ancestor.
    if (parent_) parent_->Recompute();
#if defined(__SSE2__)
    // Four lanes at a time: the same products and sums, so the same bits.
    __m128 c0, c1, c2;
    LocalColumns(_mm_loadu_ps(&localRotation_.x), localScale_, c0, c1, c2);
    if (parent_) {
        const Mat4& pw = parent_->world_;
        const __m128 p0 = _mm_loadu_ps(&pw[0].x), p1 = _mm_loadu_ps(&pw[1].x), p2 = _mm_loadu_ps(&pw[2].x);
        _mm_storeu_ps(&world_[0].x, Xyz(Combine(p0, p1, p2, c0)));
        _mm_storeu_ps(&world_[1].x, Xyz(Combine(p0, p1, p2, c1)));
        _mm_storeu_ps(&world_[2].x, Xyz(Combine(p0, p1, p2, c2)));
        const __m128 t = _mm_add_ps(Combine(p0, p1, p2, localPosition_), _mm_loadu_ps(&pw[3].x));
        _mm_storeu_ps(&world_[3].x, _mm_or_ps(Xyz(t), _mm_set_ps(1.f, 0.f, 0.f, 0.f)));
        // World rotation is chained from rotations alone, not taken from the matrix, so scale
        // doesn't enter it. Normalising keeps rounding errors from building up down the hierarchy.
        _mm_storeu_ps(&worldRotation_.x, NormalizedProduct(parent_->worldRotation_, localRotation_));
    } else {
        // Lane w still holds leftovers from the shuffles here, so clearing it is what keeps the
        // matrix affine.
        _mm_storeu_ps(&world_[0].x, Xyz(c0));
        _mm_storeu_ps(&world_[1].x, Xyz(c1));
        _mm_storeu_ps(&world_[2].x, Xyz(c2));
        world_[3] = Vec4(localPosition_, 1.f);
        worldRotation_ = localRotation_;
    }
#else
    const Mat3 r = glm::mat3_cast(localRotation_);
    const Vec3 c0 = r[0] * localScale_.x, c1 = r[1] * localScale_.y, c2 = r[2] * localScale_.z;
    if (parent_) {
        const Mat4& pw = parent_->world_;
        const Vec3 p0(pw[0]), p1(pw[1]), p2(pw[2]), p3(pw[3]);
        const Vec3& t = localPosition_;
        world_[0] = Vec4(p0 * c0.x + p1 * c0.y + p2 * c0.z, 0.f);
        world_[1] = Vec4(p0 * c1.x + p1 * c1.y + p2 * c1.z, 0.f);
        world_[2] = Vec4(p0 * c2.x + p1 * c2.y + p2 * c2.z, 0.f);
        world_[3] = Vec4(p0 * t.x + p1 * t.y + p2 * t.z + p3, 1.f);
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
        world_[0] = Vec4(c0, 0.f);
        world_[1] = Vec4(c1, 0.f);
        world_[2] = Vec4(c2, 0.f);
        world_[3] = Vec4(localPosition_, 1.f);
        worldRotation_ = localRotation_;
    }
#endif
    // The newest version among this transform and its ancestors. With the parent at 5 and this one
    // at 7 it is 7; if moving the parent raises that to 8, this becomes 8 at the next recompute.
    // An unchanged value therefore means that no local value in the chain was set in between.
    chainVersion_ = parent_ ? std::max(version_, parent_->chainVersion_) : version_;
    // Both flags are cleared together: MarkWorldStale tests the transform's own, the walk in
    // MarkStale tests the node's.
    dirty_ = false;
    node_->dirty = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    // Normalised on the way in, since the matrix formula assumes unit length.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
Vec3 Transform::LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(math::Euler(deg)); }

// Multiplies the scales up the parent chain axis by axis and ignores rotation, so under a rotated
// parent with uneven scale it is only an approximation.
Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}
const Mat4& Transform::InverseMatrix() const {
    // The world matrix is brought up to date first, as the inverse is made from it. MarkStale
    // clears inverseValid, so the inverse is worked out at most once per change, and only if asked
    // for.
    const Mat4& world = LocalToWorldMatrix();
    if (!node_->inverseValid) {
        inverse_ = glm::inverse(world);
        node_->inverseValid = true;
    }
    return inverse_;
}
Mat4 Transform::WorldToLocalMatrix() const {
    return InverseMatrix();
}

void Transform::SetPosition(const Vec3& p) {
    // The parent's inverse matrix undoes its translation, rotation and scale. With an unrotated
    // parent at (10, 0, 0) and scale 2, world (14, 0, 0) is stored as local (2, 0, 0).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}
void Transform::SetRotation(const Quat& q) {
    // World rotation is parent times local, so local is the parent's inverse times q. Under a
    // parent turned 90 degrees about y, a world turn of 120 about y is stored as 30.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    MarkDirty();
}
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    MarkDirty();
}
Vec3 Transform::EulerAngles() const { return math::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(const Vec3& deg) { SetRotation(math::Euler(deg)); }

Vec3 Transform::Forward() const { return Rotation() * vec3::Forward; }
Vec3 Transform::Right() const { return Rotation() * vec3::Right; }
Vec3 Transform::Up() const { return Rotation() * vec3::Up; }
void Transform::SetForward(const Vec3& f) { SetRotation(math::LookRotation(f, vec3::Up)); }
void Transform::SetUp(const Vec3& u) { SetRotation(math::FromToRotation(vec3::Up, u)); }
void Transform::SetRight(const Vec3& r) { SetRotation(math::FromToRotation(vec3::Right, r)); }

Vec3 Transform::TransformPoint(const Vec3& p) const {
#if defined(__SSE2__)
    // (m0 * x + m1 * y) + (m2 * z + m3), as the library's matrix-vector product adds it up.
    const Mat4& m = LocalToWorldMatrix();
    const __m128 a = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[0].x), _mm_set1_ps(p.x)),
                                _mm_mul_ps(_mm_loadu_ps(&m[1].x), _mm_set1_ps(p.y)));
    const __m128 b = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[2].x), _mm_set1_ps(p.z)), _mm_loadu_ps(&m[3].x));
    alignas(16) float out[4];
    _mm_store_ps(out, _mm_add_ps(a, b));
    return Vec3(out[0], out[1], out[2]);
#else
    return Vec3(LocalToWorldMatrix() * Vec4(p, 1.f));
#endif
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(InverseMatrix() * Vec4(p, 1.f));
}
// Uses the rotation alone, so the length of d stays. TransformVector goes through the matrix with
// w = 0, which applies scale but leaves out translation.
Vec3 Transform::TransformDirection(const Vec3& d) const { return Rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(LocalToWorldMatrix() * Vec4(v, 0.f)); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return Vec3(InverseMatrix() * Vec4(v, 0.f));
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vec3& eulerDeg, Space space) {
    Quat r = math::Euler(eulerDeg);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * Rotation());
}
void Transform::Rotate(const Vec3& axis, float angleDeg, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * math::AngleAxis(angleDeg, axis));
    else
        SetRotation(math::AngleAxis(angleDeg, axis) * Rotation());
}
void Transform::RotateAround(const Vec3& point, const Vec3& axis, float angleDeg) {
    Quat r = math::AngleAxis(angleDeg, axis);
    Vec3 p = Position();
    // A transform at (3, 0, 0) turned 180 degrees about y around (1, 0, 0) has offset (2, 0, 0),
    // which becomes (-2, 0, 0), so it lands at (-1, 0, 0).
    SetPositionAndRotation(point + r * (p - point), r * Rotation());
}
void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 d = worldPoint - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it is.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, worldUp));
}
void Transform::LookAt(const Transform& target, const Vec3& worldUp) { LookAt(target.Position(), worldUp); }

void Transform::DetachFromParent() {
    if (!parent_) return;
    ++GameObject::structureChanges_;
    auto& sib = parent_->children_;
    auto it = std::find(sib.begin(), sib.end(), this);
    if (it != sib.end()) {
        // link is the pointer that leads to this node: the parent's firstChild or the previous
        // sibling's nextSibling. It has to be found before the erase, which shifts the list.
        // Taking B out of A, B, C makes A point to C.
        detail::TransformNode*& link = it == sib.begin() ? parent_->node_->firstChild : (*(it - 1))->node_->nextSibling;
        link = node_->nextSibling;
        sib.erase(it);
    }
    node_->nextSibling = nullptr;
    parent_ = nullptr;
}

void Transform::DropLinks() {
    DetachFromParent();
    if (!children_.empty()) ++GameObject::structureChanges_;
    for (Transform* c : children_) {
        c->parent_ = nullptr;
        c->node_->nextSibling = nullptr;
    }
    children_.clear();
    node_->firstChild = nullptr;
}

void Transform::ForgetLinks() {
    node_->firstChild = node_->nextSibling = nullptr;
}

void Transform::LinkChildren() {
    detail::TransformNode** link = &node_->firstChild;
    for (Transform* c : children_) {
        *link = c->node_;
        link = &c->node_->nextSibling;
    }
    *link = nullptr;
}

// Moves this transform under `parent` (or to the root), keeping the scene's books.
void Transform::Relink(Transform* parent) {
    ++GameObject::structureChanges_;
    Scene* oldScene = owner_->GetScene();
    if (parent_) {
        DetachFromParent();
    } else if (oldScene) {
        oldScene->RemoveRoot(owner_);
    }
    if (parent) {
        // parent_ is set before Adopt runs, so Adopt sees a child and doesn't list it as a root of
        // the new scene. The node is linked before push_back, while children_.back() is still the
        // previous last sibling.
        parent_ = parent;
        (parent->children_.empty() ? parent->node_->firstChild : parent->children_.back()->node_->nextSibling) = node_;
        parent->children_.push_back(this);
        Scene* ps = parent->gameObject().GetScene();
        if (ps && ps != oldScene) ps->Adopt(owner_);
    } else if (owner_->GetScene()) {
        owner_->GetScene()->AddRoot(owner_);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Without a parent the world pose is the local one; no need to rebuild the matrix for it.
    Vec3 wp = parent_ ? Position() : localPosition_;
    Quat wr = parent_ ? Rotation() : localRotation_;
    // Scale and pose are read before Relink, while the old parent chain is still in place.
    Vec3 ws = LossyScale();
    Relink(parent);
    if (worldPositionStays) {
        if (parent_) {
            Quat pr = parent_->Rotation();
            localRotation_ = glm::normalize(glm::inverse(pr) * wr);
            localPosition_ = parent_->InverseTransformPoint(wp);
            localScale_ = ScaleUnder(ws, parent_->LossyScale());
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    // Comes last, so hooks run by a change of activity see the final parent and pose.
    owner_->RefreshActiveState(parent_ ? parent_->gameObject().ActiveInHierarchy() : true);
}

void Transform::SetParentAndPlace(Transform* parent, bool worldPositionStays, const Vec3& position,
                                  const Quat* rotation) {
    const bool parentActive = parent ? parent->gameObject().ActiveInHierarchy() : true;
    const bool noMove = parent == parent_ || (parent && parent->IsChildOf(*this));
    // When the move changes the object's activity, its hooks see the pose between the two steps.
    if (noMove || owner_->ActiveInHierarchy() != (parentActive && owner_->ActiveSelf())) {
        // An active object going under an inactive parent comes this way: it is active now and
        // wouldn't be afterwards. If nothing moves, SetParent returns at once and only the placing
        // is left.
        SetParent(parent, worldPositionStays);
        if (rotation)
            SetPositionAndRotation(position, *rotation);
        else
            SetPosition(position);
        return;
    }
    // The same values as the two steps, without the world position the second step overwrites.
    const bool keepRotation = worldPositionStays && !rotation;
    Quat wr = keepRotation ? (parent_ ? Rotation() : localRotation_) : localRotation_;
    Vec3 ws = LossyScale();
    // Past the check above, the move can't change the object's activity, so this path doesn't call
    // RefreshActiveState.
    Relink(parent);
    if (worldPositionStays) {
        if (parent_) {
            if (keepRotation) localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * wr);
            localScale_ = ScaleUnder(ws, parent_->LossyScale());
        } else {
            if (keepRotation) localRotation_ = wr;
            localScale_ = ws;
        }
    }
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    if (rotation)
        localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * *rotation : *rotation);
    MarkDirty();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* sib = nullptr;
    std::vector<Transform*> roots;
    if (parent_) {
        sib = &parent_->children_;
    } else if (owner_->GetScene()) {
        for (GameObject* g : owner_->GetScene()->RootObjects()) roots.push_back(&g->transform());
        sib = &roots;
    }
    if (!sib) return 0;
    auto it = std::find(sib->begin(), sib->end(), this);
    return it == sib->end() ? 0 : static_cast<int>(it - sib->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the largest index is the number of other siblings: with three
    // children, 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    parent_->LinkChildren();
}

void Transform::SetAsLastSibling() {
    // The count is one too high for an index; SetSiblingIndex clamps it to the last place.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Goes down one name at a time among direct children: "arm/hand" looks for arm here, then for hand
// below it. The first child with a matching name is taken and there is no going back, so a second
// arm that holds the hand isn't tried. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        // Stops after the last name. npos + 1 wraps to 0, so remove_prefix would leave the path as
        // it was and the same name would be sought one level down.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// Starts at the transform itself, so a transform counts as its own child; SetParent relies on this
// to refuse itself as a parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::string Transform::Path() const {
    std::string p = owner_->Name();
    for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject().Name() + "/" + p;
    return p;
}

}  // namespace engine
