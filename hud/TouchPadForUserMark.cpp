#include "hud/TouchPadForUserMark.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/MiniMap.h"

namespace Game::MiniMap {

// The map camera looks straight down with world +z up the screen: its view spans twice its
// size across the picture's height, and as much across its width (the picture is as wide as tall).
engine::Vec3 TouchPadForUserMark::TapOffset(const engine::Vec2& pointer, const engine::Vec2& rectCenter,
                                            const engine::Vec2& rectSize, float cameraSize) {
    if (rectSize.x <= 0.f || rectSize.y <= 0.f) return engine::Vec3{0.f};
    return {(pointer.x - rectCenter.x) * 2.f * cameraSize / rectSize.x, 0.f,
            (pointer.y - rectCenter.y) * 2.f * cameraSize / rectSize.y};
}

engine::Vec2 TouchPadForUserMark::ScreenPoint(const engine::Vec3& offset, const engine::Vec2& rectCenter,
                                              const engine::Vec2& rectSize, float cameraSize) {
    if (cameraSize <= 0.f) return rectCenter;
    return {rectCenter.x + offset.x * rectSize.x / (2.f * cameraSize),
            rectCenter.y + offset.z * rectSize.y / (2.f * cameraSize)};
}

void TouchPadForUserMark::OnPointerDown(engine::PointerEventData&) { isDrag_ = false; }

void TouchPadForUserMark::OnDrag(engine::PointerEventData&) { isDrag_ = true; }

void TouchPadForUserMark::OnPointerUp(engine::PointerEventData& e) {
    MiniMap* map = MiniMap::Instance();
    engine::Camera* cam = map ? map->MiniMapCamera.Get() : nullptr;
    engine::RectTransform* rect = MainRect ? MainRect.Get() : &engine::RectTransform::Of(gameObject());
    if (!cam || !rect) return;
    const engine::UiRect r = rect->ScreenRect();
    const engine::Vec3 offset = TapOffset(e.position, r.Center(), r.size, cam->orthographicSize);
    if (!isDrag_) map->LocateUserMark(offset);
    map->MarkOnClick(offset);
    isDrag_ = false;
}

}  // namespace Game::MiniMap
