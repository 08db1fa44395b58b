/*
 * Blends colours with t held to 0..1 and unpacks hex codes; a code without alpha moves up a byte
 * and becomes opaque, so 0xFF8000 is read as 0xFF8000FF.
 */
#include "engine/render/Color.h"

#include <algorithm>

namespace engine {

Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Color Color::FromHex(uint32_t hex, bool hasAlpha) {
    if (!hasAlpha) hex = (hex << 8) | 0xFFu;
    return {((hex >> 24) & 0xFF) / 255.f, ((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f,
            (hex & 0xFF) / 255.f};
}

}  // namespace engine
