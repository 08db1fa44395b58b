#pragma once
// Something drawn in a canvas: a colour, whether it catches pointer ray casts, and the triangles
// it adds to the draw list in its own rectangle's space.
#include "engine/scene/Behaviour.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <optional>

namespace engine {

class Font;
class Texture;
class RectTransform;
class UiDrawList;

class Graphic : public Behaviour {
public:
    Vec4 color{1.f};
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // Multiplied into the colour when drawn: the state tint of a button or toggle.
    const Vec4& Tint() const { return tint_; }
    void SetTint(const Vec4& t) { tint_ = t; }

    // Adds this graphic's triangles with the final colour (colour, tint and group alpha).
    virtual void Populate(UiDrawList& list, const Vec4& finalColor) const = 0;
    // The size a layout gives it when it asks for its content's size (none: no preference).
    virtual std::optional<Vec2> PreferredSize() const { return std::nullopt; }
    // What the renderer samples: a texture (none: plain colour) or a font's glyph atlas.
    virtual const engine::Texture* Texture() const { return nullptr; }
    virtual const Font* GlyphFont() const { return nullptr; }

    void Awake() override;

private:
    Vec4 tint_{1.f};
};

}  // namespace engine
