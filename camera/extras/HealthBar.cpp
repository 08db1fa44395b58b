/*
 * Draws two textures each frame, the empty bar first so that the full one lies over it. Both
 * rectangles are computed from the top left and flipped only when drawn.
 */
#include "camera/extras/HealthBar.h"

#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"

#include <algorithm>

namespace Game::Character {

engine::Rect HealthBar::EmptyRect(float screenWidth, float screenHeight) const {
    return {PosX * screenWidth, PosY * screenHeight, 50, 200};
}

engine::Rect HealthBar::FullRect(float screenWidth, float screenHeight) const {
    // At 50 percent the top moves down by 100 and the height is 100 - 2.5 = 97.5. The cut is zero
    // at full health.
    const float f = health_ / 100;
    const float offset = 200 - 200 * f;
    const float cut = health_ > 0.1f ? std::clamp(1 - f, 0.f, 1.f) * 5 : 0;
    return {PosX * screenWidth, PosY * screenHeight + offset, 50, 200 * f - cut};
}

void HealthBar::LateUpdate() {
    const auto w = static_cast<float>(engine::Screen::Width());
    const auto h = static_cast<float>(engine::Screen::Height());
    // The overlay counts from the bottom left.
    auto draw = [&](const engine::Rect& r, const std::shared_ptr<engine::Texture>& t) {
        // The height can fall below zero: at 1 percent it is 2 - 4.95, and nothing is drawn.
        if (t && r.height > 0) engine::Overlay::DrawTexture({r.x, h - r.y - r.height, r.width, r.height}, *t);
    };
    draw(EmptyRect(w, h), HealthBarEmpty);
    draw(FullRect(w, h), HealthBarFull);
}

}  // namespace Game::Character
