#pragma once
// Routes pointers (the mouse and any number of touches) to the UI: each frame it lays out the
// canvases, ray casts every pointer that changed and delivers enter, exit, down, up, click and
// drag events to the top-most object that catches rays (or the nearest handler above it).
// Pointers come from the platform's input or are injected (tests, scripted players).
#include "engine/scene/System.h"
#include "engine/ui/EventHandlers.h"

#include <map>
#include <vector>

namespace engine {

class EventSystem : public System {
public:
    enum class Phase { Began, Moved, Ended, Canceled };

    // The world's event system (created on first use).
    static EventSystem& Current();

    // Queues a pointer change; the queue is delivered in order by the next Process().
    // Mouse moves without a press are hovers; a touch exists from Began to Ended.
    void InjectPointer(int pointerId, const Vec2& screenPosition, Phase phase);
    // Lays out the canvases and delivers the queued pointer changes.
    void Process();
    // Queues this frame's touches and mouse moves from the input module (done each frame).
    void ReadInput();

    // Whether the pointer (the mouse by default) is over a UI object catching rays.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseId) const;
    // Every UI object catching rays at a screen point, the top-most first.
    std::vector<RaycastResult> RaycastAll(const Vec2& screenPoint) const;
    // The state of a live pointer (nullptr when none).
    const PointerEventData* Pointer(int pointerId) const;

    // Movement in pixels before a press becomes a drag.
    int pixelDragThreshold = 10;

    int Order() const override { return 1000; }
    void OnUpdate(double dt) override;

private:
    struct PointerInput {
        int id;
        Vec2 position;
        Phase phase;
    };
    void Deliver(const PointerInput& in);
    void HandleEnterExit(PointerEventData& p, GameObject* current);
    void Press(PointerEventData& p, GameObject* current);
    void Release(PointerEventData& p, GameObject* current);
    void Drag(PointerEventData& p);

    std::vector<PointerInput> queue_;
    Vec2 lastMouse_{0.f};
    bool mouseSeen_ = false;
    std::map<int, PointerEventData> pointers_;
    bool processing_ = false;
};

}  // namespace engine
