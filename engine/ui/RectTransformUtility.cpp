/*
 * Takes screen points through a rectangle's inverse transform to convert them or to test whether
 * they lie inside it.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rt, const Vec2& p, Vec2& local) {
    const Vec3 s = rt.transform().LossyScale();
    // A scale near zero on either axis cannot be inverted, so this fails before writing local, and
    // the containment test then reports a miss.
    if (std::abs(s.x) < 1e-8f || std::abs(s.y) < 1e-8f) return false;
    local = Vec2(rt.transform().InverseTransformPoint(Vec3(p, 0.f)));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rt, const Vec2& p) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rt, p, local) && rt.Rect().Contains(local);
}

UiRect RectTransformUtility::ScreenRect(const RectTransform& rt) { return rt.ScreenRect(); }

}  // namespace engine
