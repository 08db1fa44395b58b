#pragma once
// The full map's touch area: a tap (no drag) places or takes away the player's waypoint, and any
// tap reaches the mark whose icon it meets (the metro stations).
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class RectTransform;
}

namespace Game::MiniMap {

class TouchPadForUserMark : public engine::Behaviour,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler,
                            public engine::IDragHandler {
public:
    // The map's picture on screen; the map camera's view fills it.
    engine::Weak<engine::RectTransform> MainRect;

    // The world offset from the map camera of a screen point on the picture.
    static engine::Vec3 TapOffset(const engine::Vec2& pointer, const engine::Vec2& rectCenter,
                                  const engine::Vec2& rectSize, float cameraSize);
    // The screen point over a world position, the other way round.
    static engine::Vec2 ScreenPoint(const engine::Vec3& offset, const engine::Vec2& rectCenter,
                                    const engine::Vec2& rectSize, float cameraSize);

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;

private:
    bool isDrag_ = false;
};

}  // namespace Game::MiniMap
