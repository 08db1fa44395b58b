#pragma once
// Base of everything drawn in the world: materials, the enabled flag, the static and fadable
// flags the batching reads, and a per-renderer tint and float parameters (drawn without copying
// the material).
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Camera;

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Color color;
};

// Camera-facing or per-frame geometry in world space (lines, particles).
struct DynamicGeometry {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() { vertices.clear(); indices.clear(); }
};

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsVisible() const;  // enabled on an active object

    // --- materials (one per submesh) ---
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // This renderer's own copy of its first material, made on first use; changes to it touch only
    // this renderer.
    Material& material();
    std::vector<std::shared_ptr<Material>>& materials();

    // --- drawing hints ---
    // Static objects never move; unless fadable, they are merged with others of their material.
    bool IsStatic() const { return static_; }
    void SetStatic(bool s);
    // Objects the camera may fade out are never merged.
    bool Fadable() const { return fadable_; }
    void SetFadable(bool f);
    // Transparent objects with a higher order draw later.
    int sortingOrder = 0;
    // Multiplies the material colour of this renderer only ("_Color" of a property block).
    Color tint = Color::White();
    void SetPropertyFloat(const std::string& key, float v) { floats_[key] = v; }
    float GetPropertyFloat(const std::string& key, float fallback) const;
    const std::map<std::string, float>& PropertyFloats() const { return floats_; }

    // --- what the render system draws ---
    // A mesh drawn with the object's matrix, or null for renderers that build their geometry.
    virtual const Mesh* DrawMesh() const { return nullptr; }
    virtual Mat4 DrawMatrix() const;
    // Fills world-space geometry for this frame; false when there is nothing to draw.
    virtual bool BuildGeometry(const Camera& camera, DynamicGeometry& out) { return false; }
    // World bounds (culling); an empty box for renderers with nothing to draw.
    virtual Bounds WorldBounds() const;
    // True when WorldBounds changes only with the transform's version and DrawMesh's version, so
    // the render system may keep it between those changes.
    virtual bool BoundsFollowTransform() const { return false; }

    void OnEnable() override;
    void OnDisable() override;

    // The render system's bookkeeping.
    int systemIndex = -1;

protected:
    // Tells the render system that merged geometry must be rebuilt.
    void NotifyChanged();

private:
    bool enabled_ = true;
    bool static_ = false;
    bool fadable_ = false;
    bool registered_ = false;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownCopy_;
    std::map<std::string, float> floats_;
    void Register(bool on);
};

}  // namespace engine
