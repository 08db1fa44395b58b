/*
 * Turns queued pointer changes into calls on the UI's handler interfaces. An update first queues
 * this frame's input and then drains the queue; for an entry, Deliver refreshes that pointer's
 * stored state, ray casts, and picks the hover, press, drag or release step by phase. These steps
 * talk to one another only through the PointerEventData kept in pointers_: Press chooses the
 * targets, Drag may withdraw the click, and Release uses what is left and clears it. Handlers run
 * synchronously in the middle of these steps, so the order of assignments around the calls decides
 * what they see.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"

#include <algorithm>

namespace engine {
namespace {

// The object and its ancestors, the object first.
std::vector<GameObject*> Chain(GameObject* go) {
    // A null object gives an empty chain, which is how entering from or leaving to empty space
    // works.
    std::vector<GameObject*> out;
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->Parent()) out.push_back(&t->gameObject());
    return out;
}

bool Contains(const std::vector<GameObject*>& v, const GameObject* go) {
    return std::find(v.begin(), v.end(), go) != v.end();
}

}  // namespace

EventSystem& EventSystem::Current() { return World::Get().GetOrAddSystem<EventSystem>(); }

void EventSystem::InjectPointer(int pointerId, const Vec2& screenPosition, Phase phase) {
    queue_.push_back({pointerId, screenPosition, phase});
}

void EventSystem::OnUpdate(double) {
    ReadInput();
    Process();
}

void EventSystem::ReadInput() {
    // Touches are pointers by finger id. The mouse hovers as its own pointer; its left button
    // arrives as finger 0 through the input module's mouse-as-touch emulation.
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        switch (t.phase) {
            case TouchPhase::Began: InjectPointer(t.fingerId, t.position, Phase::Began); break;
            case TouchPhase::Moved: InjectPointer(t.fingerId, t.position, Phase::Moved); break;
            // A resting finger queues nothing, so its hover state is not re-evaluated until it
            // moves or lifts.
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: InjectPointer(t.fingerId, t.position, Phase::Ended); break;
            case TouchPhase::Canceled: InjectPointer(t.fingerId, t.position, Phase::Canceled); break;
        }
    }
    const Vec2 mouse = Input::MousePosition();
    // The first reading only records the position; otherwise the jump from the initial zero would
    // count as movement.
    if (mouseSeen_ && mouse != lastMouse_) InjectPointer(PointerEventData::kMouseId, mouse, Phase::Moved);
    lastMouse_ = mouse;
    mouseSeen_ = true;
}

void EventSystem::Process() {
    // A handler may call Process itself; the running loop will reach whatever it injected, so the
    // nested call just returns.
    if (processing_) return;
    processing_ = true;
    // Pointers are hit-tested against this frame's layout; with none waiting the drawing lays out.
    if (!queue_.empty()) Canvas::ForceUpdateCanvases();
    // Handlers may inject more; they are delivered in this pass too.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Copied, and the loop goes by index, because a handler that injects can make the vector
        // reallocate.
        const PointerInput in = queue_[i];
        Deliver(in);
    }
    queue_.clear();
    processing_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vec2& screenPoint) const {
    std::vector<RaycastResult> hits;
    auto canvases = Canvas::RootCanvasesInDrawOrder();
    // The canvas drawn last lies on top, so walking backwards puts its hits first; callers take
    // the front entry as the target.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto h = (*it)->Raycast(screenPoint);
        hits.insert(hits.end(), h.begin(), h.end());
    }
    return hits;
}

// The result points into the map: a touch's entry is erased when it ends, so don't keep the
// pointer across frames.
const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

// Answers from the last delivered change, not from a new ray cast.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = Pointer(pointerId);
    return p && p->pointerEnter.Get() != nullptr;
}

void EventSystem::Deliver(const PointerInput& in) {
    const bool isMouse = in.id == PointerEventData::kMouseId;
    auto found = pointers_.find(in.id);
    if (found == pointers_.end()) {
        // A touch that never began (or already ended) has nothing to move or release.
        if (!isMouse && in.phase != Phase::Began) return;
        PointerEventData fresh;
        fresh.pointerId = in.id;
        // Starting at the incoming position makes the first delta zero.
        fresh.position = in.position;
        found = pointers_.emplace(in.id, fresh).first;
    }
    PointerEventData& p = found->second;
    // Must come before the position is overwritten. It is measured from the pointer's previous
    // delivered change: (10, 5) to (14, 5) gives (4, 0).
    p.delta = in.position - p.position;
    p.position = in.position;
    const auto hits = RaycastAll(in.position);
    p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    if (!hits.empty()) p.pointerCurrentRaycast.screenPosition = in.position;
    GameObject* current = p.pointerCurrentRaycast.gameObject;

    switch (in.phase) {
        case Phase::Began:
            HandleEnterExit(p, current);
            // A second Began on a pressed pointer updates the hover but leaves the targets of the
            // running press alone.
            if (!p.pressed) Press(p, current);
            break;
        case Phase::Moved:
            HandleEnterExit(p, current);
            Drag(p);
            break;
        case Phase::Ended:
        case Phase::Canceled:
            // A cancel releases over no object: up and end drag still go out, but neither a click
            // nor a drop can find a receiver.
            if (p.pressed) Release(p, in.phase == Phase::Canceled ? nullptr : current);
            // A lifted touch leaves everything it was over and is forgotten; p dangles after the
            // erase. The mouse goes on hovering.
            if (!isMouse) {
                HandleEnterExit(p, nullptr);
                pointers_.erase(in.id);
            } else {
                HandleEnterExit(p, current);
            }
            break;
    }
}

// Moves the hover between objects, ancestors included. Going from A/B/C to A/D exits C and B, then
// enters D; A, shared by both chains, hears nothing.
void EventSystem::HandleEnterExit(PointerEventData& p, GameObject* current) {
    GameObject* old = p.pointerEnter.Get();
    if (old == current) return;
    const auto oldChain = Chain(old);
    const auto newChain = Chain(current);
    // Exit from the old object up to (not including) the first object shared with the new chain.
    for (GameObject* go : oldChain) {
        if (Contains(newChain, go)) break;
        ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    }
    // Set between the two loops, so exit handlers still see the old object and enter handlers the
    // new one.
    p.pointerEnter = current;
    for (GameObject* go : newChain) {
        if (Contains(oldChain, go)) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
    }
}

// Starts a press and picks its targets. The flags are reset before any handler runs, so a handler
// can change them, for instance clear useDragThreshold to drag at once.
void EventSystem::Press(PointerEventData& p, GameObject* current) {
    p.pressed = true;
    p.eligibleForClick = true;
    p.delta = Vec2(0.f);
    p.dragging = false;
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // Without a down handler, the nearest click handler becomes the press target, so that Release
    // can still match it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);

    const double now = Time::UnscaledTime();
    if (pressed && pressed == p.pointerPress.Get() && now - p.clickTime < 0.3)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = pressed;
    p.rawPointerPress = current;

    // Looked up separately from the press target: a button inside a draggable panel takes the
    // press while the panel takes the drag.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    p.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

// Ends the press in a fixed order: up, then click or drop, then end drag. A click needs the
// nearest click handler under the release to be the pressed object itself, so letting go over a
// plain child of it still counts.
void EventSystem::Release(PointerEventData& p, GameObject* current) {
    GameObject* pressed = p.pointerPress.Get();
    // The target is null if Drag already sent the up; Execute then does nothing, so it isn't sent
    // twice.
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    if (pressed && pressed == clickHandler && p.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    } else if (p.pointerDrag.Get() && p.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(p); });
    }
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    // The drag fields are cleared only below, so drop and end-drag handlers can still read them.
    if (GameObject* drag = p.pointerDrag.Get(); drag && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.dragging = false;
    p.pointerDrag = nullptr;
    p.pressed = false;
}

void EventSystem::Drag(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.Get();
    if (!p.pressed || !drag) return;
    if (!p.dragging) {
        const Vec2 moved = p.position - p.pressPosition;
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squared lengths, measured from the press point so that slow movement adds up.
        // With a threshold of 10, a move of (6, 7) gives 85 and waits; (6, 8) gives 100 and starts
        // the drag.
        if (p.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    if (p.delta == Vec2(0.f)) return;
    // A press that turned into a drag of another object is no longer a click.
    if (GameObject* pressed = p.pointerPress.Get(); pressed && pressed != drag) {
        // The pressed object gets its up now, while the drag goes on; clearing the target keeps
        // this from repeating on the next move.
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

}  // namespace engine
