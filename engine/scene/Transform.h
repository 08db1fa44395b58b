#pragma once
// Position, rotation and scale of a game object in its parent's space, and the hierarchy.
// World values are cached and recomputed when the object or one of its parents moves.
#include "engine/math/Types.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class TransformWatch;

enum class Space { World, Self };

class Transform;

namespace detail {
// What marking a subtree stale touches, kept apart from the transforms in packed pages (slots
// are taken again when freed), so a mark walks small records near each other instead of whole
// transforms and their children lists scattered over the heap. The child links follow the
// order of the transform's children.
struct TransformNode {
    TransformNode* firstChild = nullptr;
    TransformNode* nextSibling = nullptr;
    TransformWatch* watches = nullptr;  // told when this goes stale
    Transform* transform = nullptr;
    // The transform's own flag, for the walk; reads test the transform's, so a clean read needs
    // no node, and a mark only stores into the transform.
    bool dirty = true;
    // World-to-local, kept until the next change: children re-parented under a still parent reuse it.
    bool inverseValid = false;
};
}  // namespace detail

class alignas(64) Transform {
public:
    explicit Transform(GameObject* owner);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // --- local ---
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const;  // degrees in [0, 360)
    void SetLocalEulerAngles(const Vec3& deg);
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

    // --- world ---
    Vec3 Position() const {
        Recompute();
        return Vec3(world_[3]);
    }
    Quat Rotation() const {
        Recompute();
        return worldRotation_;
    }
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& deg);

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    void SetForward(const Vec3& f);
    void SetUp(const Vec3& u);
    void SetRight(const Vec3& r);

    const Mat4& LocalToWorldMatrix() const {
        Recompute();
        return world_;
    }
    Mat4 WorldToLocalMatrix() const;

    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    // Directions ignore scale; vectors include it.
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDeg, Space space = Space::Self);
    void Rotate(const Vec3& axis, float angleDeg, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float angleDeg);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3{0.f, 1.f, 0.f});
    void LookAt(const Transform& target, const Vec3& worldUp = Vec3{0.f, 1.f, 0.f});

    // --- hierarchy ---
    Transform* Parent() const { return parent_; }
    // Keeps the world pose by default; false keeps the local values (UI boxes are parented so).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // SetParent, then SetPositionAndRotation (SetPosition when `rotation` is null), as one change.
    void SetParentAndPlace(Transform* parent, bool worldPositionStays, const Vec3& position,
                           const Quat* rotation = nullptr);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform& Root();
    // A direct or deeper child by name or by a path "a/b/c"; includes inactive children.
    Transform* Find(std::string_view path) const;
    // True when this is `ancestor` or lies anywhere below it.
    bool IsChildOf(const Transform& ancestor) const;
    // Hierarchy path from the root: "root/child/grandchild".
    std::string Path() const;

    // Bumped on every change of this transform or its parents' (for renderers and physics): the
    // latest change along the parent chain. Versions come from one rising counter, so a change
    // anywhere above gives every transform below a value it never had; any such change leaves
    // this one stale, so the value kept at its last recompute holds while it is clean.
    uint64_t Version() const {
        Recompute();
        return chainVersion_;
    }
    // The latest change of this transform and of its parents below `top` (`top` and what is above
    // it left out), kNotBelow when `top` is not above: a pose relative to `top` made of their local
    // values holds while it does. Reads no world values.
    static constexpr uint64_t kNotBelow = UINT64_MAX;
    uint64_t VersionBelow(const Transform& top) const {
        uint64_t v = 0;
        for (const Transform* t = this; t != &top; t = t->parent_) {
            if (!t) return kNotBelow;
            v = std::max(v, t->version_);
        }
        return v;
    }

private:
    friend class GameObject;
    friend class Scene;
    friend class TransformWatch;
    friend class World;
    // A change of this transform: a new version, and world values stale here and below.
    void MarkDirty();
    void MarkWorldStale();
    static void MarkStale(detail::TransformNode* n);
    void Recompute() const {
        if (dirty_) RecomputeStale();
    }
    void RecomputeStale() const;
    const Mat4& InverseMatrix() const;
    void DetachFromParent();
    // Drops the links to the parent and the children (the children are going away first).
    void DropLinks();
    // Clears the node's links alone: the whole scene is going away, in no order.
    void ForgetLinks();
    void Relink(Transform* parent);
    // Rebuilds the child links of this transform's node from its children list.
    void LinkChildren();

    // What a child's recompute reads of its parent sits in two cache lines: the first (with the
    // flag a clean read tests and the world rotation) and the world matrix. Local values and the
    // children list follow, then the inverse, which few read.
    GameObject* owner_;
    Transform* parent_ = nullptr;
    detail::TransformNode* node_;
    mutable bool dirty_ = true;  // the node's flag as well
    mutable uint64_t chainVersion_ = 1;  // Version, as of the last recompute
    mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    uint64_t version_ = 1;  // of the last change of this transform itself (see Version)
    mutable Mat4 world_{1.f};  // the world position is its last column

    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    std::vector<Transform*> children_;
    mutable Mat4 inverse_{1.f};
};

}  // namespace engine
