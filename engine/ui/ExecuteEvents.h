#pragma once
// Delivery of an event to the handlers on an object, or on the nearest object above it that has
// one. Only handlers on active, enabled components receive events.
#include "engine/scene/GameObject.h"

namespace engine {

class ExecuteEvents {
public:
    template <typename H>
    static bool CanHandle(const GameObject& go) {
        for (H* h : go.GetComponents<H>())
            if (Receives(h)) return true;
        return false;
    }
    // Calls fn(handler) for each receiving handler on `go`; true when there was one.
    template <typename H, typename Fn>
    static bool Execute(GameObject* go, Fn&& fn) {
        if (!go) return false;
        bool any = false;
        for (H* h : go->GetComponents<H>()) {
            if (!Receives(h)) continue;
            any = true;
            fn(*h);
        }
        return any;
    }
    // The nearest object from `go` upward with a receiving handler of type H.
    template <typename H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? &go->transform() : nullptr; t; t = t->Parent())
            if (CanHandle<H>(t->gameObject())) return &t->gameObject();
        return nullptr;
    }
    // Delivers to the nearest handler upward; returns the object that handled it.
    template <typename H, typename Fn>
    static GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, fn);
        return target;
    }

private:
    template <typename H>
    static bool Receives(H* h) {
        auto* c = dynamic_cast<Component*>(h);
        return c && c->IsActiveAndEnabled();
    }
};

}  // namespace engine
