/*
 * Turns a sprite and its fill settings into triangles for the draw list. Populate takes the
 * rectangle from DrawRect, then adds a whole quad, a quad cut along one axis, or a triangle fan
 * from PopulateRadial. Positions and texture coordinates are cut by the same fractions, so a
 * partial fill uncovers the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from c (inside or on the unit square) in direction angle `deg` leaves the square.
Vec2 RayToUnitSquare(const Vec2& c, float deg) {
    const Vec2 d{std::cos(deg * kPi / 180.f), std::sin(deg * kPi / 180.f)};
    // Takes the nearest wall over both axes, skipping an axis the ray hardly moves along to avoid
    // dividing by almost zero. From (0.5, 0.5) at 45 degrees both give t = 0.707, the corner (1,
    // 1).
    float t = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 2; ++i) {
        if (d[i] > 1e-6f) t = std::min(t, (1.f - c[i]) / d[i]);
        if (d[i] < -1e-6f) t = std::min(t, -c[i] / d[i]);
    }
    // Removes rounding overshoot, which would sample outside the sprite.
    return glm::clamp(c + d * t, Vec2(0.f), Vec2(1.f));
}

}  // namespace

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const engine::Texture> texture, const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    // The size must be read before the pointer is moved away below.
    if (texture) s->size = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    s->texture = std::move(texture);
    return s;
}

void Image::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.f, 1.f); }

// Shrinks one side to the sprite's proportions and shares out the spare room by the pivot. A
// 200x100 sprite in a 100x100 rectangle gets height 50, and a pivot of 0.5 raises it by 25.
UiRect Image::DrawRect() const {
    UiRect r = rectTransform().Rect();
    // The size checks also guard the divisions below.
    if (!preserveAspect || !sprite || sprite->size.x <= 0.f || sprite->size.y <= 0.f || r.size.y <= 0.f) return r;
    const float spriteRatio = sprite->size.x / sprite->size.y;
    const float rectRatio = r.size.x / r.size.y;
    const Vec2 pivot = rectTransform().Pivot();
    if (spriteRatio > rectRatio) {
        const float h = r.size.x / spriteRatio;
        r.min.y += (r.size.y - h) * pivot.y;
        r.size.y = h;
    } else {
        const float w = r.size.y * spriteRatio;
        r.min.x += (r.size.x - w) * pivot.x;
        r.size.x = w;
    }
    return r;
}

std::optional<Vec2> Image::PreferredSize() const {
    if (!sprite) return std::nullopt;
    return sprite->size;
}

void Image::Populate(UiDrawList& list, const Vec4& c) const {
    const UiRect r = DrawRect();
    const Vec4 uv = sprite ? sprite->uv : Vec4(0.f, 0.f, 1.f, 1.f);
    // A full fill needs no cutting, so the code below sees only fractions under 1.
    if (type != Type::Filled || fillAmount_ >= 1.f) {
        list.AddQuad(r, uv, c);
        return;
    }
    if (fillAmount_ <= 0.f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // Fraction [lo, hi] of the rect along the axis.
        const float lo = fillOrigin == 1 ? 1.f - fillAmount_ : 0.f;
        // Origin 1 fills from the far end: an amount of 0.25 gives 0.75 to 1, and a u range of 0.2
        // to 0.6 is cut to 0.5 to 0.6.
        const float hi = lo + fillAmount_;
        UiRect part = r;
        part.min[axis] = r.min[axis] + r.size[axis] * lo;
        part.size[axis] = r.size[axis] * fillAmount_;
        Vec4 puv = uv;
        // uv holds u0, v0, u1, v1, so axis + 2 is the far edge on the same axis.
        const float u0 = uv[axis], u1 = uv[axis + 2];
        puv[axis] = u0 + (u1 - u0) * lo;
        puv[axis + 2] = u0 + (u1 - u0) * hi;
        list.AddQuad(part, puv, c);
        return;
    }
    PopulateRadial(list, r, uv, c);
}

void Image::PopulateRadial(UiDrawList& list, const UiRect& r, const Vec4& uv, const Vec4& c) const {
    // Centre (in unit rect space), the angle where a clockwise fill starts and the full sweep.
    Vec2 centre{0.5f};
    float start = 0.f, sweep = 360.f;
    // Wraps any origin into 0 to 3, negatives too: -1 becomes 3.
    const int o = ((fillOrigin % 4) + 4) % 4;
    if (fillMethod == FillMethod::Radial90) {
        // The centre is a corner; from there the rectangle spans just 90 degrees, and the start is
        // the upper end of that span.
        static const Vec2 kCentres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float kStarts[4] = {90.f, 0.f, -90.f, 180.f};
        centre = kCentres[o];
        start = kStarts[o];
        sweep = 90.f;
    } else if (fillMethod == FillMethod::Radial180) {
        static const Vec2 kCentres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float kStarts[4] = {180.f, 90.f, 0.f, -90.f};
        centre = kCentres[o];
        start = kStarts[o];
        sweep = 180.f;
    } else {
        static const float kStarts[4] = {-90.f, 180.f, 90.f, 0.f};
        start = kStarts[o];
    }
    // Sweep from a0 to a1 counter-clockwise (increasing angle).
    float a0, a1;
    // Angles grow counter-clockwise, so a clockwise fill ends at start. For Radial90 with origin 0
    // and half filled, that is 45 to 90; the other direction gives 0 to 45.
    if (fillClockwise) {
        a1 = start;
        a0 = start - sweep * fillAmount_;
    } else {
        a0 = start - sweep;
        a1 = a0 + sweep * fillAmount_;
    }
    std::vector<float> angles{a0};
    static const Vec2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The outline bends at the corners, so those inside the sweep need a vertex or the fan would
    // cut them off. A clockwise full-circle fill from origin 0 at one half sweeps -270 to -90 and
    // picks up -225 and -135, the two left corners.
    for (const Vec2& corner : kCorners) {
        const Vec2 d = corner - centre;
        // A centre lying on this corner has no direction to it.
        if (glm::length(d) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x) * 180.f / kPi;
        while (a < a0) a += 360.f;
        while (a >= a0 + 360.f) a -= 360.f;
        if (a > a0 && a < a1) angles.push_back(a);
    }
    // Corners were found in table order; the fan needs rising angles, with a0 kept first and a1
    // last.
    std::sort(angles.begin() + 1, angles.end());
    angles.push_back(a1);

    auto toLocal = [&](const Vec2& n) { return r.min + n * r.size; };
    auto toUv = [&](const Vec2& n) { return Vec2(uv.x + (uv.z - uv.x) * n.x, uv.y + (uv.w - uv.y) * n.y); };
    const uint32_t ci = list.AddVertex(toLocal(centre), toUv(centre), c);
    uint32_t prev = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        const Vec2 n = RayToUnitSquare(centre, angles[i]);
        const uint32_t vi = list.AddVertex(toLocal(n), toUv(n), c);
        // The first ray only sets prev; later ones close a triangle with the one before, so four
        // angles make three triangles.
        if (i > 0) list.AddTriangle(ci, prev, vi);
        prev = vi;
    }
}

}  // namespace engine
