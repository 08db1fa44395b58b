#pragma once
// Surface appearance: colour, alpha with blending, emission, a texture with offset and scale, and
// named float and colour parameters for special shaders ("_Progress" of the rope). Materials are
// shared between renderers; Renderer::material() makes a renderer its own copy.
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

enum class BlendMode { Opaque, Transparent, Additive };
enum class ShaderKind { Lit, Unlit };

class Material {
public:
    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
    static std::shared_ptr<Material> Create(const Color& color, ShaderKind shader = ShaderKind::Lit,
                                            const std::string& name = "Material");
    // The default grey lit material of primitives.
    static std::shared_ptr<Material> Default();
    std::shared_ptr<Material> Clone() const;

    std::string name;
    ShaderKind shader;
    Color color = Color::White();
    BlendMode blend = BlendMode::Opaque;
    Color emission = Color::Black();
    std::shared_ptr<Texture> mainTexture;
    Vec2 textureOffset{0.f};
    Vec2 textureScale{1.f};
    // Transparent objects draw after opaque ones, back to front; this orders them first.
    int renderQueue = 0;
    // Draw back faces too (leaves, sprites seen from behind).
    bool doubleSided = false;

    void SetFloat(const std::string& key, float value) { floats_[key] = value; }
    float GetFloat(const std::string& key, float fallback = 0) const;
    bool HasFloat(const std::string& key) const { return floats_.count(key) > 0; }
    // "_Color" and "_EmissionColor" map onto color and emission.
    void SetColor(const std::string& key, const Color& c);
    Color GetColor(const std::string& key) const;
    bool Transparent() const { return blend != BlendMode::Opaque; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

}  // namespace engine
