#pragma once
// Base of all colliders. A collider joins the nearest active Rigidbody on its object or a parent
// (as one shape of that body); without one it is static and follows its Transform. Triggers
// report overlaps instead of colliding.
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <memory>

class btCollisionShape;

namespace engine {

class PhysicsWorld;
namespace detail {
struct ColliderState;
}

class Collider : public Component {
public:
    ~Collider() override;

    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Shared, so that one material can be swapped onto many colliders; null means the default.
    const std::shared_ptr<PhysicMaterial>& Material() const { return material_; }
    void SetMaterial(std::shared_ptr<PhysicMaterial> m) { material_ = std::move(m); }
    const PhysicMaterial& EffectiveMaterial() const {
        return material_ ? *material_ : PhysicMaterial::Default();
    }

    // World-space axis-aligned bounds.
    Bounds GetBounds() const;
    // The point of the collider closest to `p` (p itself when inside).
    Vec3 ClosestPoint(const Vec3& p) const;
    // The body this collider belongs to (null for static colliders).
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal: the shape in the collider's own space, centre offset and scale applied by the
    // caller. Returns a new shape owned by the caller.
    virtual btCollisionShape* BuildShape(const Vec3& scale) const = 0;
    virtual Vec3 ShapeCenter() const = 0;
    // Closest point in shape space (centred on the shape, rotated with the object, scaled).
    virtual Vec3 ClosestPointLocal(const Vec3& p, const Vec3& scale) const = 0;
    detail::ColliderState& State() { return *state_; }
    const detail::ColliderState& State() const { return *state_; }

protected:
    Collider();
    // A shape parameter changed: the shape is rebuilt before the next step or query.
    void ShapeChanged();

private:
    bool enabled_ = true;
    bool isTrigger_ = false;
    std::shared_ptr<PhysicMaterial> material_;
    std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace engine
