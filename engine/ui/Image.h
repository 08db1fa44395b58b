#pragma once
// A coloured rectangle or sprite, optionally filled in part (horizontally, vertically or radially)
// and kept to the sprite's aspect ratio.
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRect.h"

#include <memory>

namespace engine {

class Image : public Graphic {
public:
    // Sliced and tiled images are drawn as simple ones (sprites carry no borders).
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins per method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
    // Radial90 BottomLeft 0 / TopLeft 1 / TopRight 2 / BottomRight 3;
    // Radial180 and Radial360 Bottom 0 / Left 1 / Top 2 / Right 3.

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);

    // The rectangle drawn in local space (the rect, or its aspect-kept part).
    UiRect DrawRect() const;
    void Populate(UiDrawList& list, const Vec4& finalColor) const override;
    std::optional<Vec2> PreferredSize() const override;
    const engine::Texture* Texture() const override { return sprite ? sprite->texture.get() : nullptr; }

private:
    void PopulateRadial(UiDrawList& list, const UiRect& r, const Vec4& uv, const Vec4& c) const;
    float fillAmount_ = 1.f;
};

}  // namespace engine
