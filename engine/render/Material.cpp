/*
 * Stores surface settings, with the two best-known colours as plain fields and other named
 * parameters in maps. SetColor and GetColor send those two names to the fields, so both ways of
 * access agree.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string n, ShaderKind s) : name(std::move(n)), shader(s) {}

std::shared_ptr<Material> Material::Create(const Color& c, ShaderKind s, const std::string& n) {
    auto m = std::make_shared<Material>(n, s);
    m->color = c;
    // An alpha below 1 would have no effect in an opaque material, so blending is switched on.
    if (c.a < 1) m->blend = BlendMode::Transparent;
    return m;
}

std::shared_ptr<Material> Material::Default() {
    // One shared instance: changing it changes its other users too; Clone first.
    static std::shared_ptr<Material> m = Create(Color(0.8f, 0.8f, 0.8f), ShaderKind::Lit, "Default-Material");
    return m;
}

std::shared_ptr<Material> Material::Clone() const {
    // Parameters are copied, but the texture pointer still refers to the same texture.
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

float Material::GetFloat(const std::string& key, float fallback) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetColor(const std::string& key, const Color& c) {
    if (key == "_Color") color = c;
    else if (key == "_EmissionColor") emission = c;
    else colors_[key] = c;
}

Color Material::GetColor(const std::string& key) const {
    if (key == "_Color") return color;
    if (key == "_EmissionColor") return emission;
    auto it = colors_.find(key);
    return it == colors_.end() ? Color::Black() : it->second;
}

}  // namespace engine
