/*
 * Keeps a renderer's registration with the render system in step with its enabled flag and its
 * object's active state, and reports changes of materials or batching flags. The enable, disable
 * and destructor paths all end in Register, while the setters end in NotifyChanged. Each material
 * slot has a flag in ownCopy_ at the same index, so the two vectors must keep equal lengths.
 */
#include "engine/render/Renderer.h"

#include "engine/render/BoundsMath.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Renderer::Renderer() : materials_{Material::Default()}, ownCopy_{false} {}

Renderer::~Renderer() { Register(false); }

void Renderer::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag is kept; OnEnable passes it to Register later.
    Register(enabled && gameObject().ActiveInHierarchy());
}

bool Renderer::IsVisible() const { return enabled_ && gameObject().ActiveInHierarchy(); }

void Renderer::OnEnable() { Register(enabled_); }
void Renderer::OnDisable() { Register(false); }

// Repeated calls do nothing, because registered_ holds the last state. Removal asks Find, not Get,
// so destroying a renderer doesn't create a render system.
void Renderer::Register(bool on) {
    if (on == registered_) return;
    if (on) {
        RenderSystem::Get().Add(this);
    } else if (auto* s = RenderSystem::Find()) {
        s->Remove(this);
    }
    registered_ = on;
}

void Renderer::NotifyChanged() {
    if (!registered_) return;
    if (auto* s = RenderSystem::Find()) s->Changed(this);
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const { return materials_.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    materials_.front() = m ? std::move(m) : Material::Default();
    ownCopy_.front() = false;
    NotifyChanged();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    if (m.empty()) m.push_back(Material::Default());
    for (auto& x : m)
        if (!x) x = Material::Default();
    materials_ = std::move(m);
    // Materials handed in count as shared, so the next materials() call clones them again.
    ownCopy_.assign(materials_.size(), false);
    NotifyChanged();
}

Material& Renderer::material() { return *materials().front(); }

// Clones only slots not yet owned, so a second call copies nothing and sends no notice.
std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    bool changed = false;
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!ownCopy_[i]) {
            materials_[i] = materials_[i]->Clone();
            ownCopy_[i] = true;
            changed = true;
        }
    if (changed) NotifyChanged();
    return materials_;
}

void Renderer::SetStatic(bool s) {
    if (static_ == s) return;
    static_ = s;
    NotifyChanged();
}

void Renderer::SetFadable(bool f) {
    if (fadable_ == f) return;
    fadable_ = f;
    NotifyChanged();
}

float Renderer::GetPropertyFloat(const std::string& key, float fallback) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? fallback : it->second;
}

Mat4 Renderer::DrawMatrix() const { return transform().LocalToWorldMatrix(); }

Bounds Renderer::WorldBounds() const {
    Bounds b;
    b.center = transform().Position();
    return b;
}

}  // namespace engine
