#pragma once
// Pointer events and the interfaces that receive them. A component implementing a handler
// interface gets the event when its object (or the nearest object above the hit that has such
// a handler) is under the pointer.
#include "engine/math/Types.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;  // of the canvas
    int depth = 0;         // draw order within the canvas
    Vec2 screenPosition{0.f};
};

struct PointerEventData {
    enum class InputButton { Left, Right, Middle };
    // The mouse's pointer id; touches use their finger ids (0 and up).
    static constexpr int kMouseId = -1;

    int pointerId = kMouseId;
    InputButton button = InputButton::Left;
    Vec2 position{0.f};
    Vec2 delta{0.f};
    Vec2 pressPosition{0.f};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Weak<GameObject> pointerEnter;
    Weak<GameObject> pointerPress;     // receives up and click
    Weak<GameObject> rawPointerPress;  // the object that was hit at the press
    Weak<GameObject> pointerDrag;
    bool pressed = false;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

}  // namespace engine
